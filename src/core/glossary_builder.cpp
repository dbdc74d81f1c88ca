#include "core/glossary_builder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/glossary_format.h"
#include "core/letters.h"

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
// Room reserved for the output text per entry.
constexpr std::size_t Bytes_Per_Word = 7;
constexpr std::size_t Bytes_Per_Phrase = 25;

std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::int32_t Saturating_Add(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

unsigned char Upper_Ascii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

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

// Sorts items by a precomputed key prefix, and by less where two prefixes are
// equal. REQUIRES: prefix(a) < prefix(b) implies less(a, b).
template <typename Item, typename Prefix, typename Less>
void Sort_By_Prefix(std::vector<Item>& items, Prefix prefix, Less less) {
  struct Keyed {
    std::uint64_t prefix;
    Item item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (const Item& item : items) keyed.push_back({prefix(item), item});
  std::sort(keyed.begin(), keyed.end(), [&less](const Keyed& a, const Keyed& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : less(a.item, b.item);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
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
  explicit Line_stack(Buffered_Text& text) : text_(text) { slots_.reserve(64); }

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
      text_.Put(Full_Phrase_Line(stats.weight, stats.savings,
                                 p.short_form.substr(0, Written_Short_Limit), p.expansion));
      text_.New_Line();
    }
    text_.New_Line();
    slots_.clear();
  }

  Buffered_Text& text_;
  std::string_view current_;
  std::vector<Phrase_View> slots_;
};

}  // namespace

TGlossary::TGlossary(User_Interface& ui, std::string file_name, Phrase_Order order)
    : ui_(ui), file_name_(std::move(file_name)), order_(order) {}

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

bool TGlossary::Add_Word(std::int32_t weight, std::string_view short_form, std::string_view word) {
  short_form = Up_To_Nul(short_form);
  word = Up_To_Nul(word);
  std::string key;
  key.reserve(1 + word.size());
  key += short_form.empty() ? '\0' : Folded(short_form.front());
  key += word;

  if (words_.size() < Max_Entries) {
    auto [entry, added] = words_.try_emplace(std::move(key), weight);
    if (!added) entry->second = Saturating_Add(entry->second, weight);
    return true;
  }
  auto entry = words_.find(key);
  if (entry == words_.end()) {
    Show_Too_Many();
    return false;
  }
  entry->second = Saturating_Add(entry->second, weight);
  return true;
}

bool TGlossary::Add_Phrase(std::int32_t savings, std::int32_t weight, std::string& short_form,
                           std::string_view expansion) {
  Fix_Leading_Digit(short_form);
  const std::string_view short_text = Up_To_Nul(short_form);
  expansion = Up_To_Nul(expansion);
  std::string key;
  key.reserve(short_text.size() + 1 + expansion.size());
  key += short_text;
  key += '\0';
  key += expansion;

  auto merge = [&](Phrase_Sums& sums) {
    sums.weight = Saturating_Add(sums.weight, weight);
    sums.savings = Saturating_Add(sums.savings, savings);
  };
  if (phrases_.size() < Max_Entries) {
    auto [entry, added] = phrases_.try_emplace(
        std::move(key),
        Phrase_Sums{weight, savings, static_cast<std::uint32_t>(short_text.size())});
    if (!added) merge(entry->second);
    return true;
  }
  auto entry = phrases_.find(key);
  if (entry == phrases_.end()) {
    Show_Too_Many();
    return false;
  }
  merge(entry->second);
  return true;
}

void TGlossary::Write_Words(Buffered_Text& text) const {
  using Word = std::pair<const std::string, std::int32_t>;
  std::vector<const Word*> sorted;
  sorted.reserve(words_.size());
  for (const Word& word : words_) sorted.push_back(&word);
  // The letter and the first seven folded characters of the word.
  auto prefix = [](const Word* word) {
    const std::string& key = word->first;
    Key_Prefix prefix;
    prefix.Add(static_cast<unsigned char>(key[0]));
    for (std::size_t i = 1; i < 8; ++i) {
      prefix.Add(i < key.size() ? Fold_Char[static_cast<unsigned char>(key[i])] : 0);
    }
    return prefix.Value();
  };
  Sort_By_Prefix(sorted, prefix, [](const Word* a, const Word* b) {
    return Compare_Words(static_cast<unsigned char>(a->first.front()),
                         std::string_view(a->first).substr(1),
                         static_cast<unsigned char>(b->first.front()),
                         std::string_view(b->first).substr(1)) < 0;
  });
  for (const Word* word : sorted) {
    text.Put(Full_Word_Line(word->second, word->first.front(),
                            std::string_view(word->first).substr(1)));
    text.New_Line();
  }
}

void TGlossary::Write_Phrases(Buffered_Text& text) const {
  std::vector<Phrase_View> sorted;
  sorted.reserve(phrases_.size());
  for (const auto& [key, sums] : phrases_) {
    const std::string_view whole(key);
    sorted.push_back(
        {whole.substr(0, sums.short_length), whole.substr(sums.short_length + 1), sums.weight});
  }
  const Phrase_Order order = order_;
  auto prefix = [order](const Phrase_View& phrase) {
    Key_Prefix key;
    if (order == Phrase_Order::By_Group) {
      key.Add(phrase.short_form, 2);
      key.Add(phrase.expansion, 6);
    } else {
      key.Add(phrase.short_form, 8);
    }
    return key.Value();
  };
  Sort_By_Prefix(sorted, prefix, [order](const Phrase_View& a, const Phrase_View& b) {
    return Phrase_Less(order, a, b);
  });
  Line_stack groups(text);
  for (const Phrase_View& phrase : sorted) groups.Add(phrase);
  groups.End();
}

bool TGlossary::Write() {
  if (titles_.empty() && words_.empty() && phrases_.empty()) {
    Show_Name_Message(ui_, nullptr, file_name_, Text_Not_A_Glossary, Mb::Icon_Error,
                      Caption_Open_Fails);
    return false;
  }
  Buffered_Text text(file_name_);
  text.Reserve(Bytes_Per_Word * words_.size() + Bytes_Per_Phrase * phrases_.size());

  for (const Title_Section& title : titles_) {
    text.Put(Title_Line(title.title, title.first, title.second));
    text.New_Line();
  }
  text.New_Line();
  text.New_Line();
  text.Put("[Words]");
  text.New_Line();
  text.New_Line();
  Write_Words(text);
  text.New_Line();
  text.Put("[Phrases]");
  text.New_Line();
  Write_Phrases(text);
  text.New_Line();
  text.Put("[end]");
  text.New_Line();
  text.New_Line();
  text.New_Line();
  for (const std::string& name : includes_) {
    text.Put(Include_Line(name));
    text.New_Line();
    text.New_Line();
  }

  text.Store(ui_);
  file_name_ = text.File_Name();
  return true;
}

}  // namespace zz
