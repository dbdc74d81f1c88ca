#include "core/viewer_document.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

#include "core/collation.h"
#include "core/condenser.h"
#include "core/file_io.h"
#include "core/glossary_format.h"
#include "core/glossary_loader.h"
#include "core/glossary_scanner.h"
#include "core/letters.h"
#include "core/paths.h"
#include "core/streams.h"

namespace zz {

namespace {

// String-table ids of the viewer's messages.
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Not_A_Glossary = 251;      // " is not a glossary file or is empty."
constexpr int Cannot_Find_File = 252;    // "Cannot find file: "

// The part of an expansion the short-form suggestion looks at.
constexpr std::size_t Suggestion_Scan_Limit = 31950;
constexpr std::size_t Suggestion_Length = 6;
// What a line break of the editor's memo becomes in an expansion.
constexpr char Line_Break_Mark = '\xB6';

// Passes everything on to ui and counts the message boxes, so that a caller
// learns whether a scan that failed said why.
class Counting_UI : public User_Interface {
 public:
  explicit Counting_UI(User_Interface& ui) : ui_(ui) {}

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    ++messages_;
    return ui_.Message_Box(owner, text, caption, flags);
  }
  void Busy_Cursor() override { ui_.Busy_Cursor(); }
  void Arrow_Cursor() override { ui_.Arrow_Cursor(); }
  std::optional<File_Choice> Choose_File(const File_Dialog& dialog) override {
    return ui_.Choose_File(dialog);
  }
  void Update_Windows() override { ui_.Update_Windows(); }
  void Progress(std::string_view phase, double fraction) override { ui_.Progress(phase, fraction); }

  int Messages() const { return messages_; }

 private:
  User_Interface& ui_;
  int messages_ = 0;
};

// The message of a close sequence whose text could not be stored.
std::string Unsaved_Text(const EInOutError& error) {
  return "The glossary cannot be saved as " + error.Path() + ":\r\n" + error.Reason() +
         "\r\n\r\nYour changes are kept. Choose another name to save the glossary under, "
         "or cancel to return to the viewer.";
}

// The message of a close sequence whose text was stored, but not the
// rebuilt glossary.
std::string Unsorted_Text(const EInOutError& error) {
  return "The glossary " + error.Path() +
         " was saved with your changes, but could not be rebuilt:\r\n" + error.Reason();
}

// The viewer's handler set: every entry is counted and appended as the line
// the display copy is made of; all other lines are passed over.
class Viewer_Handlers : public Scan_Handlers {
 public:
  void On_Word(Scan_Context& context, const Entry_Line& entry) override {
    ++words;
    if (std::optional<std::string> line = Viewer_Word_Line(entry.short_form, entry.text)) {
      context.output.push_back(std::move(*line));
    }
  }
  void On_Phrase(Scan_Context& context, const Entry_Line& entry) override {
    ++phrases;
    context.output.push_back(Condensed_Phrase_Line(entry.short_form, entry.text));
  }

  std::int32_t words = 0;
  std::int32_t phrases = 0;
};

// The lines of bytes: a line ends at CR LF, at a lone CR or at a lone LF. The
// line end of the last line makes no empty line after it, so that the lines,
// each followed by CR LF, give the bytes of a CR LF file back.
std::vector<std::string> Split_Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

// The display copy of the viewer lines: sorted by collation, one line of each
// collation-equal run (the first in file order), split at the first TAB, and
// the empty entry in front. A line that collates equal to the empty line is a
// duplicate of the empty entry.
std::vector<Display_Entry> Make_Display_Copy(std::vector<std::string> lines,
                                             const std::string& locale) {
  const Text_Collator collator(locale);
  std::vector<std::string> keys;
  keys.reserve(lines.size());
  for (const std::string& line : lines) keys.push_back(collator.Sort_Key(line));
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

  std::vector<Display_Entry> entries;
  entries.reserve(lines.size() + 1);
  entries.emplace_back();
  const std::string* previous_key = nullptr;
  for (const std::size_t index : order) {
    const std::string& key = keys[index];
    if (key.empty() || (previous_key != nullptr && *previous_key == key)) continue;
    previous_key = &key;
    std::string& line = lines[index];
    const std::size_t tab = line.find('\t');
    Display_Entry entry;
    if (tab == std::string::npos) {
      entry.short_form = std::move(line);
    } else {
      entry.expansion = line.substr(tab + 1);
      line.resize(tab);
      entry.short_form = std::move(line);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Whether the line of a words (words) or phrases section is the displayed
// entry: the entry it reads as (the scanner reads lines whole) has the entry's
// short form and text, or its viewer line is the entry's line; or the line is
// the one the viewer wrote for the entry.
bool Is_Entry_Line(std::string_view line, bool words, const Display_Entry& entry) {
  const std::optional<Entry_Line> read =
      words ? Read_Word_Entry(line, Default_Weight, Condenser_Digit_Limits)
            : Read_Phrase_Entry(line, Default_Weight, Condenser_Digit_Limits);
  const std::size_t length = entry.short_form.size() + 1 + entry.expansion.size();
  auto is_displayed = [&entry, length](std::string_view text) {
    return text.size() == length && text.starts_with(entry.short_form) &&
           text[entry.short_form.size()] == '\t' && text.ends_with(entry.expansion);
  };
  if (read) {
    if (read->short_form == entry.short_form && read->text == entry.expansion) return true;
    const std::optional<std::string> viewer_line =
        words ? Viewer_Word_Line(read->short_form, read->text)
              : Condensed_Phrase_Line(read->short_form, read->text);
    if (viewer_line && is_displayed(*viewer_line)) return true;
  }
  return is_displayed(line);
}

// The index of the entry's line in lines: the first line that reads as the
// entry in the words or phrases section it stands in (sections as the scanner
// sees them: a header opens one, any other line that begins with "[" ends it).
// nullopt when no line does.
std::optional<std::size_t> Find_Entry_Line(const std::vector<std::string>& lines,
                                           const Display_Entry& entry) {
  enum class Section { None, Words, Phrases };
  Section section = Section::None;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    switch (Classify_Line(line)) {
      case Line_Kind::Words_Header:
        section = Section::Words;
        continue;
      case Line_Kind::Phrases_Header:
        section = Section::Phrases;
        continue;
      default:
        if (Ends_Section(line)) section = Section::None;
    }
    if (section != Section::None && Is_Entry_Line(line, section == Section::Words, entry)) {
      return i;
    }
  }
  return std::nullopt;
}

// The folded find text, and where it stands in other texts.
class Folded_Finder {
 public:
  explicit Folded_Finder(std::string_view find) : find_(Fold(find)), searcher_(Make_Searcher()) {}
  // The searcher points into find_.
  Folded_Finder(const Folded_Finder&) = delete;
  Folded_Finder& operator=(const Folded_Finder&) = delete;

  // Whether folded other begins with the find text; never for an empty one.
  bool Begins(std::string_view other) const {
    if (find_.empty() || other.size() < find_.size()) return false;
    return std::equal(find_.begin(), find_.end(), other.begin(),
                      [](char f, char o) { return f == Folded(o); });
  }

  // The 1-based position of the find text in folded other; 0 when either is
  // empty or it does not occur.
  std::size_t Position(std::string_view other) const {
    if (find_.empty() || other.empty()) return 0;
    const auto found = std::search(other.begin(), other.end(), searcher_);
    return found == other.end() ? 0 : static_cast<std::size_t>(found - other.begin()) + 1;
  }

 private:
  struct Folded_Hash {
    std::size_t operator()(char c) const { return static_cast<unsigned char>(Folded(c)); }
  };
  struct Folded_Equal {
    bool operator()(char a, char b) const { return Folded(a) == Folded(b); }
  };
  using Searcher =
      std::boyer_moore_horspool_searcher<std::string::const_iterator, Folded_Hash, Folded_Equal>;

  static std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = Folded(c);
    return folded;
  }
  Searcher Make_Searcher() const { return Searcher(find_.begin(), find_.end()); }

  std::string find_;
  Searcher searcher_;
};

}  // namespace

std::optional<Viewer_Document> Viewer_Document::Open(User_Interface& ui, const std::string& path,
                                                     const std::string& locale) {
  Busy_Scope busy(ui);
  std::string bytes;
  try {
    bytes = Load_File(path);
  } catch (const EInOutError&) {
    Show_Message_Name(ui, nullptr, Cannot_Find_File, path, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return std::nullopt;
  }
  Viewer_Document document;
  document.lines_ = Split_Lines(bytes);

  Counting_UI counting(ui);
  Viewer_Handlers handlers;
  Scan_Context context;
  const bool scanned =
      Scan_Glossary(counting, std::move(bytes), path, handlers, Condenser_Digit_Limits, context);
  if (!scanned) {
    if (counting.Messages() == 0) {
      Show_Name_Message(ui, nullptr, path, Not_A_Glossary, Mb::Icon_Error | Mb::Ok,
                        Open_Fails_Caption);
    }
    return std::nullopt;
  }
  document.word_count_ = handlers.words;
  document.phrase_count_ = handlers.phrases;
  {
    const Progress_Phase sorting(ui, "Sorting the entries", 1, 1);
    document.entries_ = Make_Display_Copy(std::move(context.output), locale);
  }
  return document;
}

std::size_t Viewer_Document::Add(const std::string& short_form, const std::string& expansion) {
  const auto greater = std::find_if(
      entries_.begin(), entries_.end(),
      [&short_form](const Display_Entry& entry) { return entry.short_form > short_form; });
  const std::size_t position =
      std::max<std::size_t>(static_cast<std::size_t>(greater - entries_.begin()), 1);

  const bool word = Is_Single_Word(expansion);
  std::vector<std::string> added{word ? "[Words]" : "[Phrases]", "", short_form + '\t' + expansion};
  const auto end = std::find_if(lines_.begin(), lines_.end(), [](const std::string& line) {
    return Classify_Line(line) == Line_Kind::End;
  });
  if (end == lines_.end()) added.emplace_back("[end]");
  lines_.insert(end, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  ++(word ? word_count_ : phrase_count_);

  // With every entry deleted, the empty entry included, position 1 does not
  // exist; the entry then goes at the end.
  const std::size_t at = std::min(position, entries_.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  Display_Entry{short_form, expansion});
  return at;
}

void Viewer_Document::Edit(std::size_t index, const std::string& short_form,
                           const std::string& expansion) {
  if (index == 0 || index >= entries_.size()) return;
  if (const std::optional<std::size_t> line = Find_Entry_Line(lines_, entries_[index])) {
    lines_[*line] = short_form + '\t' + expansion;
  }
  entries_[index] = Display_Entry{short_form, expansion};
}

void Viewer_Document::Delete(std::size_t index) {
  if (index == 0 || index >= entries_.size()) return;
  if (const std::optional<std::size_t> line = Find_Entry_Line(lines_, entries_[index])) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    --(Is_Single_Word(entries_[index].expansion) ? word_count_ : phrase_count_);
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t Viewer_Document::Match_Position(std::string_view find, std::string_view other) {
  return Folded_Finder(find).Position(other);
}

namespace {

// The index after start in direction, or after the end of the list.
struct Walk {
  std::int64_t next;
  std::int64_t step;
  bool Inside(std::size_t size) const {
    return next >= 0 && next < static_cast<std::int64_t>(size);
  }
};

// start is held to -1 .. size.
Walk Start_Walk(std::int64_t start, int direction, std::size_t size) {
  const std::int64_t step = direction < 0 ? -1 : 1;
  return {std::clamp<std::int64_t>(start, -1, static_cast<std::int64_t>(size)) + step, step};
}

}  // namespace

std::optional<std::size_t> Viewer_Document::Find_Short(std::int64_t start, int direction,
                                                       std::string_view text) const {
  const Folded_Finder finder(text);
  Walk walk = Start_Walk(start, direction, entries_.size());
  for (; walk.Inside(entries_.size()); walk.next += walk.step) {
    const auto index = static_cast<std::size_t>(walk.next);
    if (finder.Begins(entries_[index].short_form)) return index;
  }
  if (walk.step < 0) return std::nullopt;
  return Find_Expansion(-1, 1, text);
}

std::optional<std::size_t> Viewer_Document::Find_Expansion(std::int64_t start, int direction,
                                                           std::string_view text) const {
  const Folded_Finder finder(text);
  Walk walk = Start_Walk(start, direction, entries_.size());
  for (; walk.Inside(entries_.size()); walk.next += walk.step) {
    const auto index = static_cast<std::size_t>(walk.next);
    if (finder.Position(entries_[index].expansion) != 0) return index;
  }
  if (walk.step < 0) return Find_Short(static_cast<std::int64_t>(entries_.size()), -1, text);
  if (start <= -1) return std::nullopt;
  return Find_Short(-1, 1, text);
}

std::optional<std::size_t> Viewer_Document::Find_Next(std::size_t top, int direction,
                                                      std::string_view text) const {
  const auto start = static_cast<std::int64_t>(top);
  if (top < entries_.size() && entries_[top].short_form.starts_with(text)) {
    return Find_Short(start, direction, text);
  }
  return Find_Expansion(start, direction, text);
}

bool Viewer_Document::Close(User_Interface& ui, const Settings_File& settings, Base_File& chooser,
                            std::string& path) const {
  ui.Update_Windows();
  std::string name = path;
  for (;;) {
    std::string target = name;  // the read-only question may change it
    try {
      const Progress_Phase saving(ui, Progress_Text("Saving", target), 1, 1);
      Save_Lines(ui, lines_, target);
      path = target;
      break;
    } catch (const EInOutError& error) {
      // A failed store leaves the old file as it was: the changes live only
      // in this document.
      Show_Message(ui, nullptr, Unsaved_Text(error), Save_Failed_Caption,
                   Mb::Icon_Warning | Mb::Ok);
      const Path_Parts parts = Split_Path(name);
      if (!chooser.Ask_Save_Name(parts.base + parts.extension)) return false;
      name = chooser.Current_Name();
    }
  }
  try {
    // Rebuilt and, as the settings say, condensed in one store.
    std::string written;
    Rebuild_Glossary(ui, path, true, &written, Post_Import_Form(settings));
    if (!written.empty()) path = written;
  } catch (const EInOutError& error) {
    Show_Message(ui, nullptr, Unsorted_Text(error), Save_Failed_Caption, Mb::Icon_Warning | Mb::Ok);
  }
  return true;
}

std::string Suggest_Short_Form(std::string_view expansion) {
  std::string initials = Derive_Initials(expansion.substr(0, Suggestion_Scan_Limit));
  initials.resize(std::min(initials.size(), Suggestion_Length));
  return initials;
}

std::string Expansion_From_Memo(std::string_view memo) {
  std::string expansion;
  expansion.reserve(memo.size());
  for (std::size_t i = 0; i < memo.size(); ++i) {
    const char c = memo[i];
    if (c == '\r' || c == '\n') {
      expansion += Line_Break_Mark;
      if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
    } else {
      expansion += c;
    }
  }
  return expansion;
}

}  // namespace zz
