// The glossary builder: collects the titles, includes, word entries and phrase
// entries of one glossary in memory, merges repeated entries by adding their
// statistics, and writes the whole glossary to its file in full form, sorted
// and with the phrases in groups. Every importer writes its output through it,
// and the glossary loader re-sorts an existing glossary with it.
//
// Texts given to the builder are Windows-1252 bytes, taken up to their first
// 0 byte (the builder's texts end there, as every glossary text does). The
// builder copies what it keeps; the only text of a caller it changes is the
// short form given to Add_Phrase.
//
// Order of the word entries: by index letter; then by the words folded with
// Fold_Char and cut to 260 characters; then by the words with a-z taken as
// capitals; then byte for byte. Apple comes before apple, apple before Äpple.
// Order of the phrase entries: see Phrase_Order. Two entries are the same entry
// when their letter and word, or their short form and expansion, are the same
// bytes. Weights (and savings) that add up stop at the ends of the signed
// 32-bit range.
//
// The builder's messages name its file: the file name followed by "The word
// sections of the glossary contain too many words." (the too-many message) or
// " is not a glossary file or is empty." (the empty-glossary message), under
// the caption "Attempt to open Glossary fails", with the error icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"
#include "io/streams.h"

namespace zz {

// How the phrase entries of a glossary are ordered.
enum class Phrase_Order {
  By_Group,  // by the first two characters of the short form, then expansion, then short form
  By_Short,  // by short form, then expansion
};

// The form in which a builder stores its glossary.
enum class Write_Form {
  Full,       // every entry line with its statistics
  Condensed,  // as the condenser leaves it: the glossary condensed before the one store
};

class TGlossary {
 public:
  // The most elements each of the four lists (words, phrases, titles,
  // includes) holds.
  inline static constexpr std::size_t Max_Entries = 2'000'000;
  // A group of phrases (same first two characters of the short form) writes at
  // most this many phrases; further ones are dropped.
  inline static constexpr std::size_t Max_Group_Phrases = 20'000;

  // An empty builder for the glossary file file_name (the file is not read).
  // The phrase order and the write form hold for the builder's whole life.
  TGlossary(User_Interface& ui, std::string file_name, Phrase_Order order = Phrase_Order::By_Group,
            Write_Form form = Write_Form::Full);
  TGlossary(const TGlossary&) = delete;
  TGlossary& operator=(const TGlossary&) = delete;
  ~TGlossary();

  // Adds a title section: the title line with first (N1, the default weight)
  // and second (N2). Returns false, after the too-many message, when the
  // builder already holds Max_Entries titles.
  bool Add_Title(std::int32_t second, std::int32_t first, std::string_view title);

  // Adds an include line naming the glossary name. Returns false, after the
  // too-many message, when the builder already holds Max_Entries includes.
  bool Add_Include(std::string_view name);

  // Adds the word under the index letter that the first character of
  // short_form folds to (none for an empty short form), or adds weight to the
  // same entry added before. Line breaks in texts become the byte 182 (the
  // line-break mark), in the word and in front of short_form alike, so that no
  // written line breaks: a short form that begins with CR or LF files the word
  // under 182, which the condenser drops as no letter a-z. Returns false,
  // after the too-many message, when a new entry would be the
  // (Max_Entries + 1)th word; a merge never fails.
  bool Add_Word(std::int32_t weight, std::string_view short_form, std::string_view word);

  // Rewrites short_form in place with Fix_Leading_Digit (2go becomes go2), then
  // adds the phrase, or adds weight and savings to the same entry added before.
  // Returns false, after the too-many message, when a new entry would be the
  // (Max_Entries + 1)th phrase; a merge never fails.
  bool Add_Phrase(std::int32_t savings, std::int32_t weight, std::string& short_form,
                  std::string_view expansion);

  // Writes the glossary to File_Name(), through the read-only question, in
  // full form, or in condensed form when the builder was made for it: the
  // full text is condensed in memory and the file is stored once, so a
  // failure leaves the old file whole (should the condensing scan stop at an
  // error, after its message, the full form is stored). Returns false, after
  // the empty-glossary message and without writing, when the builder holds no
  // title, no word and no phrase (includes do not count). Throws EInOutError
  // when the file cannot be stored; the builder stays as it was. Reports its
  // progress as the phases "Sorting the glossary", "Writing NAME" and, for the
  // condensed form, "Condensing NAME" (NAME: the file name without folder).
  bool Write();

  // The bytes Write stores, in the builder's form, with Write's messages and
  // progress phases; nothing is stored. Returns nullopt, after the
  // empty-glossary message, when the builder holds no title, no word and no
  // phrase.
  std::optional<std::string> Text() const;

  // The glossary file; after Write, the name the file was stored under (the
  // read-only question may have chosen another name).
  const std::string& File_Name() const { return file_name_; }

  // The number of distinct words and phrases held.
  std::size_t Word_Count() const { return words_.size(); }
  std::size_t Phrase_Count() const { return phrases_.size(); }

 private:
  struct Title_Section {
    std::string title;
    std::int32_t first;
    std::int32_t second;
  };
  // Where an entry's key lies in texts_.
  struct Text_Span {
    std::size_t offset;
    std::size_t length;
  };
  // A word entry; its key is its index letter (0 for none) followed by the word.
  struct Word_Entry {
    Text_Span key;
    std::int32_t weight;
  };
  // A phrase entry; its key is its short form, a 0 byte and its expansion.
  struct Phrase_Entry {
    Text_Span key;
    std::size_t short_length;
    std::int32_t weight;
    std::int32_t savings;  // held and summed, never written: Write computes its own
  };
  // Finds the entry of a list by its key (defined in the source file).
  template <typename Entry>
  class Entry_Index;

  std::string_view Key_Of(const Text_Span& key) const {
    return std::string_view(texts_).substr(key.offset, key.length);
  }
  void Show_Too_Many() const;
  // The entries' numbers in written order.
  std::vector<std::uint32_t> Sorted_Words() const;
  std::vector<std::uint32_t> Sorted_Phrases() const;
  // Appends the lines of the entries in order; progress counts the entries.
  void Write_Words(std::string& text, const std::vector<std::uint32_t>& order,
                   Progress_Phase& progress) const;
  void Write_Phrases(std::string& text, const std::vector<std::uint32_t>& order,
                     Progress_Phase& progress) const;

  User_Interface& ui_;
  std::string file_name_;
  Phrase_Order order_;
  Write_Form form_;
  std::vector<Title_Section> titles_;
  std::vector<std::string> includes_;
  // The keys of all entries, one after another; an entry's key is the
  // identity of the entry. The entries are kept in the order first added;
  // Write sorts them.
  std::string texts_;
  std::vector<Word_Entry> words_;
  std::vector<Phrase_Entry> phrases_;
  std::unique_ptr<Entry_Index<Word_Entry>> word_index_;
  std::unique_ptr<Entry_Index<Phrase_Entry>> phrase_index_;
};

}  // namespace zz
