#include "glossary/glossary_builder.h"

#include <absl/container/flat_hash_set.h>
#include <absl/hash/hash.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "glossary/condenser.h"
#include "glossary/glossary_format.h"
#include "text/letters.h"
#include "io/streams.h"

namespace zz {

namespace {

// String-table ids of the builder's messages.
constexpr int Caption_Open_Fails = 250;
constexpr int Text_Not_A_Glossary = 251;
constexpr int Text_Too_Many = 967;

// The word order looks at no more than this many characters of the folded words.
constexpr std::size_t Fold_Compare_Limit = 260;
// A short form is written with at most this many characters.
constexpr std::size_t Written_Short_Limit = 20;
// The shortest short form that is written.
constexpr std::size_t Min_Written_Short = 2;
// Room reserved for the output text per entry beside its key: the longest
// statistics prefix, the TAB, the line end and the blank line of a group.
constexpr std::size_t Bytes_Per_Entry = 32;

std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Appends text as one line of a glossary: every line break in it (CR LF, a
// lone CR or a lone LF) becomes the byte 182 (a pilcrow in Windows-1252), the
// program's mark for a line break inside an expansion. Texts from handheld
// databases may hold line breaks; written as they are, they would cut the
// entry's line and could even start a section of their own.
constexpr char Line_Break_Mark = '\xB6';

void Append_One_Line(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = text.find_first_of("\r\n"); i != std::string_view::npos;
       i = text.find_first_of("\r\n", start)) {
    out.append(text.substr(start, i - start));
    out += Line_Break_Mark;
    start = i + (text.substr(i, 2) == "\r\n" ? 2 : 1);
  }
  out.append(text.substr(start));
}

std::int32_t Saturating_Add(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

unsigned char Upper_Ascii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

constexpr std::string_view Line_End = "\r\n";

int Sign(bool less) { return less ? -1 : 1; }

// The word order in one pass over the words: the first difference of the
// folded words within Fold_Compare_Limit characters decides at once; failing
// that, the cut lengths, then the first difference with a-z taken as capitals
// and the full lengths, then the first byte difference.
int Compare_Words(unsigned char letter_a, std::string_view a, unsigned char letter_b,
                  std::string_view b) {
  if (letter_a != letter_b) return Sign(letter_a < letter_b);
  const std::size_t common = std::min(a.size(), b.size());
  int upper = 0;
  int exact = 0;
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    if (i < Fold_Compare_Limit && Fold_Char[ca] != Fold_Char[cb]) {
      return Sign(Fold_Char[ca] < Fold_Char[cb]);
    }
    if (upper == 0 && Upper_Ascii(ca) != Upper_Ascii(cb)) {
      upper = Sign(Upper_Ascii(ca) < Upper_Ascii(cb));
    }
    if (exact == 0) exact = Sign(ca < cb);
  }
  const std::size_t folded_a = std::min(a.size(), Fold_Compare_Limit);
  const std::size_t folded_b = std::min(b.size(), Fold_Compare_Limit);
  if (folded_a != folded_b) return Sign(folded_a < folded_b);
  if (upper != 0) return upper;
  if (a.size() != b.size()) return Sign(a.size() < b.size());
  return exact;
}

// The first eight bytes of a sort key, big-endian, padded with 0 bytes: when
// two of them differ, the keys compare as they do. Glossary texts have no 0
// byte, so a padded short text still comes before any longer one.
class Key_Prefix {
 public:
  void Add(unsigned char byte) {
    if (used_ < 8) value_ |= std::uint64_t{byte} << (8 * (7 - used_++));
  }
  void Add(std::string_view text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Add(i < text.size() ? text[i] : '\0');
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0;
  std::size_t used_ = 0;
};

// The numbers 0 to count - 1 sorted by a precomputed key prefix, and by less
// where two prefixes are equal. REQUIRES: prefix(a) < prefix(b) implies
// less(a, b); less is a strict total order.
template <typename Prefix, typename Less>
std::vector<std::uint32_t> Sort_By_Prefix(std::size_t count, Prefix prefix, Less less) {
  struct Keyed {
    std::uint64_t prefix;
    std::uint32_t item;
  };
  std::vector<Keyed> keyed(count);
  for (std::size_t i = 0; i < count; ++i) {
    keyed[i] = {prefix(i), static_cast<std::uint32_t>(i)};
  }
  std::sort(keyed.begin(), keyed.end(), [&less](const Keyed& a, const Keyed& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : less(a.item, b.item);
  });
  std::vector<std::uint32_t> items(count);
  for (std::size_t i = 0; i < count; ++i) items[i] = keyed[i].item;
  return items;
}

// Calls visit(entry) for the entries with the numbers in order, in that
// order. Sorted entries lie all over memory, so the entries and the keys of
// those a few places ahead are fetched into the cache early.
// progress learns the entries visited, counted on from done_before.
template <typename Entry, typename Visit>
void Visit_In_Order(const std::vector<std::uint32_t>& order, const std::vector<Entry>& entries,
                    const std::string& texts, Progress_Phase& progress, std::size_t done_before,
                    Visit visit) {
  constexpr std::size_t Ahead = 16;
  for (std::size_t i = 0; i < order.size(); ++i) {
    progress.Reached(done_before + i);
    if (i + 2 * Ahead < order.size()) __builtin_prefetch(&entries[order[i + 2 * Ahead]]);
    if (i + Ahead < order.size()) {
      __builtin_prefetch(texts.data() + entries[order[i + Ahead]].key.offset);
    }
    visit(entries[order[i]]);
  }
}

// A phrase entry as Write sees it: views into the builder's key.
struct Phrase_View {
  std::string_view short_form;
  std::string_view expansion;
  std::int32_t weight;
};

// The first two characters of a short form (fewer if it is shorter).
std::string_view Group_Of(std::string_view short_form) { return short_form.substr(0, 2); }

bool Phrase_Less(Phrase_Order order, const Phrase_View& a, const Phrase_View& b) {
  if (order == Phrase_Order::By_Group) {
    if (int c = Group_Of(a.short_form).compare(Group_Of(b.short_form)); c != 0) return c < 0;
    if (int c = a.expansion.compare(b.expansion); c != 0) return c < 0;
    return a.short_form < b.short_form;
  }
  if (int c = a.short_form.compare(b.short_form); c != 0) return c < 0;
  return a.expansion < b.expansion;
}

// The phrase group writer: collects the phrases of one group (same first two
// characters of the short form), in phrase order, and writes them shortest
// short form first when the group ends.
class Line_stack {
 public:
  explicit Line_stack(std::string& text) : text_(text) { slots_.reserve(64); }

  void Add(const Phrase_View& phrase) {
    const std::string_view key = Group_Of(phrase.short_form);
    if (key != current_) {
      Flush();
      current_ = key;
    }
    if (slots_.size() < TGlossary::Max_Group_Phrases) slots_.push_back(phrase);
  }

  void End() {
    if (!slots_.empty()) Flush();
  }

 private:
  // Writes the group's lines by ascending short-form length (as written), equal
  // lengths in phrase order, then a blank line; an empty group writes just the
  // blank line.
  void Flush() {
    auto written_length = [](const Phrase_View& p) {
      return std::min(p.short_form.size(), Written_Short_Limit);
    };
    std::stable_sort(slots_.begin(), slots_.end(), [&](const Phrase_View& a, const Phrase_View& b) {
      return written_length(a) < written_length(b);
    });
    for (const Phrase_View& p : slots_) {
      if (written_length(p) < Min_Written_Short) continue;
      const Phrase_Statistics stats = Compute_Savings(p.weight, p.expansion);
      text_ += Full_Phrase_Line(stats.weight, stats.savings,
                                p.short_form.substr(0, Written_Short_Limit), p.expansion);
      text_ += Line_End;
    }
    text_ += Line_End;
    slots_.clear();
  }

  std::string& text_;
  std::string_view current_;
  std::vector<Phrase_View> slots_;
};

}  // namespace

// The entries of one list by their keys: an open-addressing hash set of entry
// numbers, each kept with the hash of its key, so that the set grows without
// reading the keys again. A key is looked up as text; the set compares it with
// the keys of the entries in the builder's texts.
template <typename Entry>
class TGlossary::Entry_Index {
 public:
  // The number that Find gives for a key that no entry has.
  static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

  explicit Entry_Index(const TGlossary& glossary) : set_(0, Hash{}, Equal{&glossary}) {}

  // The number of the entry whose key is key, or None; remembers key's hash
  // for the Add that follows.
  std::uint32_t Find(std::string_view key) {
    last_hash_ = Hash{}(key);
    const auto found = set_.find(key, last_hash_);
    return found == set_.end() ? None : found->entry;
  }
  // Enters the entry just added to its list, whose key was the last one
  // looked up with Find.
  void Add(std::uint32_t entry) { set_.insert(Slot{entry, last_hash_}); }

 private:
  struct Slot {
    std::uint32_t entry;
    std::uint32_t hash;
  };
  struct Hash {
    using is_transparent = void;
    std::uint32_t operator()(std::string_view key) const {
      return static_cast<std::uint32_t>(absl::Hash<std::string_view>{}(key));
    }
    std::uint32_t operator()(const Slot& slot) const { return slot.hash; }
  };
  struct Equal {
    using is_transparent = void;
    const TGlossary* glossary;
    std::string_view Key(const Slot& slot) const {
      if constexpr (std::is_same_v<Entry, Word_Entry>) {
        return glossary->Key_Of(glossary->words_[slot.entry].key);
      } else {
        return glossary->Key_Of(glossary->phrases_[slot.entry].key);
      }
    }
    bool operator()(const Slot& a, const Slot& b) const { return a.entry == b.entry; }
    bool operator()(const Slot& a, std::string_view b) const { return Key(a) == b; }
    bool operator()(std::string_view a, const Slot& b) const { return a == Key(b); }
  };

  absl::flat_hash_set<Slot, Hash, Equal> set_;
  std::uint32_t last_hash_ = 0;
};

TGlossary::TGlossary(User_Interface& ui, std::string file_name, Phrase_Order order,
                     Write_Form form)
    : ui_(ui),
      file_name_(std::move(file_name)),
      order_(order),
      form_(form),
      word_index_(std::make_unique<Entry_Index<Word_Entry>>(*this)),
      phrase_index_(std::make_unique<Entry_Index<Phrase_Entry>>(*this)) {}

TGlossary::~TGlossary() = default;

void TGlossary::Show_Too_Many() const {
  Show_Name_Message(ui_, nullptr, file_name_, Text_Too_Many, Mb::Icon_Error, Caption_Open_Fails);
}

bool TGlossary::Add_Title(std::int32_t second, std::int32_t first, std::string_view title) {
  if (titles_.size() >= Max_Entries) {
    Show_Too_Many();
    return false;
  }
  titles_.push_back({std::string(Up_To_Nul(title)), first, second});
  return true;
}

bool TGlossary::Add_Include(std::string_view name) {
  if (includes_.size() >= Max_Entries) {
    Show_Too_Many();
    return false;
  }
  includes_.emplace_back(Up_To_Nul(name));
  return true;
}

// Both Add functions first append the new entry's key to texts_ and look it
// up there; when the entry exists already, or the list is full, the key is
// taken off again.

bool TGlossary::Add_Word(std::int32_t weight, std::string_view short_form, std::string_view word) {
  short_form = Up_To_Nul(short_form);
  word = Up_To_Nul(word);
  Text_Span key{texts_.size(), 0};
  // The index letter comes from the short form as it would be written: a line
  // break in front (a key or letter byte 10 or 13 of a handheld database)
  // becomes the line-break mark, so that the word's line cannot break.
  if (short_form.empty()) {
    texts_ += '\0';
  } else if (short_form.front() == '\r' || short_form.front() == '\n') {
    texts_ += Line_Break_Mark;
  } else {
    texts_ += Folded(short_form.front());
  }
  Append_One_Line(texts_, word);
  key.length = texts_.size() - key.offset;

  const std::uint32_t found = word_index_->Find(Key_Of(key));
  if (found != Entry_Index<Word_Entry>::None) {
    texts_.resize(key.offset);
    Word_Entry& entry = words_[found];
    entry.weight = Saturating_Add(entry.weight, weight);
    return true;
  }
  if (words_.size() >= Max_Entries) {
    texts_.resize(key.offset);
    Show_Too_Many();
    return false;
  }
  words_.push_back({key, weight});
  word_index_->Add(static_cast<std::uint32_t>(words_.size() - 1));
  return true;
}

bool TGlossary::Add_Phrase(std::int32_t savings, std::int32_t weight, std::string& short_form,
                           std::string_view expansion) {
  Fix_Leading_Digit(short_form);
  const std::string_view short_text = Up_To_Nul(short_form);
  expansion = Up_To_Nul(expansion);
  Text_Span key{texts_.size(), 0};
  Append_One_Line(texts_, short_text);
  const std::size_t short_size = texts_.size() - key.offset;
  texts_ += '\0';
  Append_One_Line(texts_, expansion);
  key.length = texts_.size() - key.offset;

  const std::uint32_t found = phrase_index_->Find(Key_Of(key));
  if (found != Entry_Index<Phrase_Entry>::None) {
    texts_.resize(key.offset);
    Phrase_Entry& entry = phrases_[found];
    entry.weight = Saturating_Add(entry.weight, weight);
    entry.savings = Saturating_Add(entry.savings, savings);
    return true;
  }
  if (phrases_.size() >= Max_Entries) {
    texts_.resize(key.offset);
    Show_Too_Many();
    return false;
  }
  phrases_.push_back({key, short_size, weight, savings});
  phrase_index_->Add(static_cast<std::uint32_t>(phrases_.size() - 1));
  return true;
}

std::vector<std::uint32_t> TGlossary::Sorted_Words() const {
  // The letter and the first seven folded characters of the word.
  auto prefix = [this](std::size_t entry) {
    const std::string_view key = Key_Of(words_[entry].key);
    Key_Prefix prefix;
    prefix.Add(static_cast<unsigned char>(key[0]));
    for (std::size_t i = 1; i < 8; ++i) {
      prefix.Add(i < key.size() ? Fold_Char[static_cast<unsigned char>(key[i])] : 0);
    }
    return prefix.Value();
  };
  auto less = [this](std::size_t a, std::size_t b) {
    const std::string_view key_a = Key_Of(words_[a].key);
    const std::string_view key_b = Key_Of(words_[b].key);
    return Compare_Words(static_cast<unsigned char>(key_a.front()), key_a.substr(1),
                         static_cast<unsigned char>(key_b.front()), key_b.substr(1)) < 0;
  };
  return Sort_By_Prefix(words_.size(), prefix, less);
}

std::vector<std::uint32_t> TGlossary::Sorted_Phrases() const {
  auto view = [this](const Phrase_Entry& entry) {
    const std::string_view key = Key_Of(entry.key);
    return Phrase_View{key.substr(0, entry.short_length), key.substr(entry.short_length + 1),
                       entry.weight};
  };
  const Phrase_Order order = order_;
  auto prefix = [this, order, &view](std::size_t entry) {
    const Phrase_View phrase = view(phrases_[entry]);
    Key_Prefix key;
    if (order == Phrase_Order::By_Group) {
      key.Add(phrase.short_form, 2);
      key.Add(phrase.expansion, 6);
    } else {
      key.Add(phrase.short_form, 8);
    }
    return key.Value();
  };
  auto less = [this, order, &view](std::size_t a, std::size_t b) {
    return Phrase_Less(order, view(phrases_[a]), view(phrases_[b]));
  };
  return Sort_By_Prefix(phrases_.size(), prefix, less);
}

void TGlossary::Write_Words(std::string& text, const std::vector<std::uint32_t>& order,
                            Progress_Phase& progress) const {
  Visit_In_Order(order, words_, texts_, progress, 0, [&](const Word_Entry& entry) {
    const std::string_view key = Key_Of(entry.key);
    text += Full_Word_Line(entry.weight, key.front(), key.substr(1));
    text += Line_End;
  });
}

void TGlossary::Write_Phrases(std::string& text, const std::vector<std::uint32_t>& order,
                              Progress_Phase& progress) const {
  auto view = [this](const Phrase_Entry& entry) {
    const std::string_view key = Key_Of(entry.key);
    return Phrase_View{key.substr(0, entry.short_length), key.substr(entry.short_length + 1),
                       entry.weight};
  };
  Line_stack groups(text);
  Visit_In_Order(order, phrases_, texts_, progress, words_.size(),
                 [&](const Phrase_Entry& entry) { groups.Add(view(entry)); });
  groups.End();
}

std::optional<std::string> TGlossary::Text() const {
  if (titles_.empty() && words_.empty() && phrases_.empty()) {
    Show_Name_Message(ui_, nullptr, file_name_, Text_Not_A_Glossary, Mb::Icon_Error,
                      Caption_Open_Fails);
    return std::nullopt;
  }
  const std::size_t entries = words_.size() + phrases_.size();
  std::vector<std::uint32_t> word_order;
  std::vector<std::uint32_t> phrase_order;
  {
    Progress_Phase sorting(ui_, "Sorting the glossary", entries, 1);
    word_order = Sorted_Words();
    sorting.Reached(words_.size());
    phrase_order = Sorted_Phrases();
  }
  std::optional<Progress_Phase> writing;
  writing.emplace(ui_, Progress_Text("Writing", file_name_), entries, Progress_Entries_Step);
  std::string text;
  text.reserve(texts_.size() + Bytes_Per_Entry * entries);

  for (const Title_Section& title : titles_) {
    text += Title_Line(title.title, title.first, title.second);
    text += Line_End;
  }
  text += Line_End;
  text += Line_End;
  text += "[Words]";
  text += Line_End;
  text += Line_End;
  Write_Words(text, word_order, *writing);
  word_order = {};
  text += Line_End;
  text += "[Phrases]";
  text += Line_End;
  Write_Phrases(text, phrase_order, *writing);
  phrase_order = {};
  text += Line_End;
  text += "[end]";
  text += Line_End;
  text += Line_End;
  text += Line_End;
  for (const std::string& name : includes_) {
    text += Include_Line(name);
    text += Line_End;
    text += Line_End;
  }

  writing.reset();

  if (form_ == Write_Form::Condensed) {
    // The scan takes a copy: should it stop, the full form is stored.
    if (std::optional<std::string> condensed = Condensed_Text(ui_, text, file_name_)) {
      text = std::move(*condensed);
    }
  }
  return text;
}

bool TGlossary::Write() {
  const std::optional<std::string> text = Text();
  if (!text) return false;
  // The read-only question may store the glossary under another name; the
  // builder takes it only once the file is stored.
  std::string path = file_name_;
  Save_To_File(ui_, *text, path);
  file_name_ = std::move(path);
  return true;
}

}  // namespace zz
