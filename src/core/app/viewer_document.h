// The glossary viewer's document, without the window: the display copy of a
// glossary (its entries as short form and expansion, sorted, duplicates
// dropped), the glossary's text as lines into which every add, edit and
// delete is written as a line change, the entry counters, the find rules, and
// the close sequence that saves the text and rebuilds the glossary.
//
// Texts are Windows-1252, as in the glossary file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_chooser.h"
#include "glossary/glossary_builder.h"
#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// The caption of the messages of a close sequence that could not store all
// of its work.
inline constexpr std::string_view Save_Failed_Caption = "Save the glossary";

// One row of the viewer's table: views into the document, valid until the
// document changes.
struct Display_Entry {
  std::string_view short_form;
  std::string_view expansion;
};

class Viewer_Document {
 public:
  // Reads the glossary at path: the display copy (the entries the glossary
  // scanner reads, as the viewer's word and phrase lines, sorted and without
  // duplicates by a case-insensitive comparison of whole lines — ICU
  // collation at secondary strength for locale, empty = the user's locale —
  // with the empty entry first) and the glossary text. Returns nullopt, after
  // the scanner's message (or, when the scanner stopped without one, the
  // " is not a glossary file or is empty." message), when the glossary cannot
  // be read as one; nothing is rewritten then.
  //
  // With prepare_close, the close is prepared while the document is open: on
  // another thread, the glossary as the close sequence would store it for the
  // text as opened (rebuilt by short form in that form; Rebuilt_Text), which
  // the close stores at once when nothing was changed (see Close).
  static std::optional<Viewer_Document> Open(User_Interface& ui, const std::string& path,
                                             const std::string& locale = {},
                                             std::optional<Write_Form> prepare_close = {});

  // The display copy: entry 0 is the empty entry.
  std::size_t Size() const { return entries_.size(); }
  // REQUIRES: index < Size().
  Display_Entry Entry(std::size_t index) const {
    const Entry_Span& span = entries_[index];
    const std::string_view text(texts_);
    return {text.substr(span.offset, span.short_length),
            text.substr(span.offset + span.expansion_offset, span.expansion_length)};
  }

  std::int32_t Word_Count() const { return word_count_; }
  std::int32_t Phrase_Count() const { return phrase_count_; }

  // The glossary text, line by line.
  const std::vector<std::string>& Glossary_Lines() const { return lines_; }

  // Adds an entry: into the display copy before the first entry whose short
  // form is greater byte for byte (never before entry 0), and into the text
  // as "[Words]" (single-word expansion) or "[Phrases]", an empty line and
  // "short TAB expansion", before the first "[end]" line — or, in a text
  // without one, at its end followed by "[end]". Returns the entry's index.
  std::size_t Add(const std::string& short_form, const std::string& expansion);
  // Replaces the entry's line in the text (the line that reads as this entry
  // in its section) and the entry. Entry 0 (the empty entry) is left alone.
  void Edit(std::size_t index, const std::string& short_form, const std::string& expansion);
  // Removes the entry's line from the text and the entry. Entry 0 is left alone.
  void Delete(std::size_t index);

  // 1-based position of the folded find text in the folded other text; 0 when
  // either is empty or it does not occur.
  static std::size_t Match_Position(std::string_view find, std::string_view other);
  // The find rules of the viewer, with their wrap-arounds. start is an entry
  // index or -1 (before the first) or Size() (after the last); direction is
  // +1 or -1. Return the entry found, or nullopt.
  std::optional<std::size_t> Find_Short(std::int64_t start, int direction,
                                        std::string_view text) const;
  std::optional<std::size_t> Find_Expansion(std::int64_t start, int direction,
                                            std::string_view text) const;
  // F3 / Shift+F3 from the entry in the table's top row.
  std::optional<std::size_t> Find_Next(std::size_t top, int direction, std::string_view text) const;

  // The close sequence: saves the text over path (read-only question; path
  // may change), then rebuilds the glossary with phrases by short form in the
  // form the post-import step leaves (Post_Import_Form), in one store.
  // Returns true when the text was stored; path then names the file.
  //
  // When the text cannot be stored (the file or its folder is not writable,
  // the disk is full), the file is left as it was and nothing is lost: the
  // person is told the file and the system's reason (Save_Failed_Caption,
  // warning icon) and asked for another name through chooser, which
  // proposes the glossary's file name; the sequence then runs on that name,
  // asking again while it fails. Returns false, path unchanged, when the
  // person cancels the chooser: the document still holds every change, and
  // the viewer is to come back.
  //
  // When the text was stored but the rebuild cannot store its result, the file holds the text with
  // every change; the person is told the file and the reason, and the result is true.
  //
  // A close prepared by Open, for a document that was not changed (no add,
  // edit or delete) and closed in the prepared form, stores the prepared
  // glossary once instead: the same bytes, the same read-only question,
  // the same name. It waits for the preparation when it is still running. It
  // is not taken when making it showed a message (the full sequence then
  // shows the messages as it always did) or failed; and should its store
  // fail where the text's might not (a disk with room for the text only),
  // the full sequence goes on at the same name.
  bool Close(User_Interface& ui, const Settings_File& settings, Base_File& chooser,
             std::string& path) const;

  // Whether the close that Open prepares is still being made.
  bool Preparing_Close() const { return preparation_.Running(); }

 private:
  // Where an entry's texts lie in texts_.
  struct Entry_Span {
    std::size_t offset = 0;
    std::size_t short_length = 0;
    std::size_t expansion_offset = 0;  // from offset
    std::size_t expansion_length = 0;
  };
  // The display copy of the viewer lines of texts (line i from starts[i] to
  // the next start): sorted by collation (ICU sort keys compared byte for
  // byte, equal keys in line order), one line of each collation-equal run
  // (the first in file order), split at the first TAB, the empty entry in
  // front. A line that collates equal to the empty line is a duplicate of
  // the empty entry.
  void Make_Display_Copy(std::string texts, const std::vector<std::size_t>& starts,
                         const std::string& locale);
  // Counts a change of lines_ and stops the close's preparation.
  void Changed();
  // Appends an entry's texts to texts_; returns where they lie.
  Entry_Span Store(std::string_view short_form, std::string_view expansion);

  // The close prepared on another thread. Moving it moves the work; it is
  // stopped and waited for when it is destroyed or replaced, so no work
  // outlives its document.
  class Close_Preparation {
   public:
    Close_Preparation() = default;
    Close_Preparation(Close_Preparation&& other) noexcept = default;
    Close_Preparation& operator=(Close_Preparation&& other) noexcept;
    ~Close_Preparation() { Stop_And_Wait(); }

    // Starts making the rebuilt glossary of text (the file path's bytes) in
    // form. Without a thread to run it on, nothing is prepared.
    void Start(std::string text, const std::string& path, Write_Form form);
    // Asks the work to stop at its next progress report; it is then not
    // prepared.
    void Stop();
    bool Running() const;
    // The prepared glossary for a close in form, waiting for the work to end;
    // nullptr when there is none (never started, stopped, another form, a
    // message shown or a failure while making it). Valid for the
    // preparation's life.
    const std::string* Text(Write_Form form);

   private:
    void Stop_And_Wait() noexcept;

    Write_Form form_ = Write_Form::Full;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<std::optional<std::string>> work_;
    std::optional<std::string> text_;
  };

  // The texts of the display copy in one block (the viewer lines of the
  // scan, each entry's short form and expansion side by side in its line,
  // and the texts of added and edited entries after them), so that a large
  // glossary is not a million small strings.
  std::string texts_;
  std::vector<Entry_Span> entries_;
  std::vector<std::string> lines_;
  std::int32_t word_count_ = 0;
  std::int32_t phrase_count_ = 0;
  // Changes of lines_ since Open (adds, edits and deletes).
  std::uint64_t changes_ = 0;
  // Taken by the const Close, and waited for, only once.
  mutable Close_Preparation preparation_;
};

// The entry editor's logic. The short-form suggestion: the first 6 initials
// of the expansion (its first 31,950 characters).
std::string Suggest_Short_Form(std::string_view expansion);
// The expansion as the editor returns it: every line break (CR LF, and a lone
// LF or CR as a text box gives them) becomes the byte 182.
std::string Expansion_From_Memo(std::string_view memo);

}  // namespace zz
