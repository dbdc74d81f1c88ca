#include "glossary/glossary_format.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "text/cp1252.h"
#include "text/letters.h"
#include "io/paths.h"
#include "io/streams.h"

namespace zz {

namespace {

constexpr std::int64_t Int32_Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32_Min = std::numeric_limits<std::int32_t>::min();

// Header lines fold the ASCII letters A-Z only, not the accented capitals.
constexpr char Ascii_Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// text and pattern (small letters) equal, ASCII case ignored.
bool Equals_Folded(std::string_view text, std::string_view pattern) {
  return text.size() == pattern.size() &&
         std::equal(text.begin(), text.end(), pattern.begin(),
                    [](char a, char b) { return Ascii_Lower(a) == b; });
}

bool Starts_Folded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Equals_Folded(text.substr(0, prefix.size()), prefix);
}

constexpr bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

// A decimal number gathered digit by digit, any number of digits, without
// overflow: beyond the range of a signed 32-bit integer only the digit count
// goes on.
class Digit_Run {
 public:
  void Add(char digit) {
    ++count_;
    if (too_large_) return;
    value_ = value_ * 10 + (digit - '0');
    if (value_ > Int32_Max) too_large_ = true;
  }
  // The value; nullopt without digits, with more than limit digits, or beyond
  // the signed 32-bit range.
  std::optional<std::int32_t> Value(std::size_t limit) const {
    if (count_ == 0 || count_ > limit || too_large_) return std::nullopt;
    return static_cast<std::int32_t>(value_);
  }

 private:
  std::size_t count_ = 0;
  std::int64_t value_ = 0;
  bool too_large_ = false;
};

// A cursor on one line. The end of the line reads as a 0 byte, which is a
// separator; the cursor never moves past the end. bad() is the bad-line mark,
// which is never cleared: a reader gives up as soon as it is set.
class Line_Cursor {
 public:
  explicit Line_Cursor(std::string_view line) : line_(line) {}

  bool At_End() const { return pos_ >= line_.size(); }
  char Current() const { return At_End() ? '\0' : line_[pos_]; }
  std::size_t Position() const { return pos_; }
  bool Bad() const { return bad_; }
  void Mark_Bad() { bad_ = true; }

  void Advance() {
    if (!At_End()) ++pos_;
  }
  // Moves one character on and over any blanks; reaching the end of the line
  // sets the bad-line mark. Returns false when it did.
  bool Advance_Skip_Blanks() {
    Advance();
    Skip_Blanks();
    if (At_End()) bad_ = true;
    return !bad_;
  }
  void Skip_Blanks() {
    while (!At_End() && Is_Blank(line_[pos_])) ++pos_;
  }
  std::string_view Rest() const { return line_.substr(std::min(pos_, line_.size())); }
  std::string_view Slice(std::size_t from, std::size_t to) const {
    return line_.substr(from, to - from);
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
  bool bad_ = false;
};

// The weight of an entry line, the cursor on the first character. Leaves the
// cursor on what follows the statistics prefix's weight: for words on the
// character after the closing "}" and its blanks, for phrases on the character
// after the first "}" or space and its blanks. Returns false on a bad line.
bool Read_Weight(Line_Cursor& cursor, bool phrase, std::size_t limit, std::int32_t& weight) {
  if (cursor.Current() != '{') return true;
  if (!cursor.Advance_Skip_Blanks()) return false;
  Digit_Run digits;
  while (cursor.Current() != '}' && cursor.Current() != ' ') {
    if (cursor.At_End()) {
      cursor.Mark_Bad();
      return false;
    }
    if (Is_Digit_Class(cursor.Current())) digits.Add(cursor.Current());
    cursor.Advance();
  }
  if (std::optional<std::int32_t> value = digits.Value(limit)) weight = *value;
  if (!phrase) {
    while (cursor.Current() != '}') {
      if (cursor.At_End()) {
        cursor.Mark_Bad();
        return false;
      }
      cursor.Advance();
    }
  }
  return cursor.Advance_Skip_Blanks();
}

// The savings of a phrase line: digits up to a "}" when the cursor is on a
// digit, else 0 and the cursor stays. Returns false on a bad line.
bool Read_Savings(Line_Cursor& cursor, std::size_t limit, std::int32_t& savings) {
  savings = 0;
  if (!Is_Digit_Class(cursor.Current())) return true;
  Digit_Run digits;
  while (cursor.Current() != '}') {
    if (!Is_Digit_Class(cursor.Current())) {  // the end of the line included
      cursor.Mark_Bad();
      return false;
    }
    digits.Add(cursor.Current());
    cursor.Advance();
  }
  savings = digits.Value(limit).value_or(0);
  return cursor.Advance_Skip_Blanks();
}

// The short form and the text after it, the cursor on the short form.
std::optional<Entry_Line> Read_Short_And_Text(Line_Cursor& cursor, std::int32_t weight,
                                              std::int32_t savings) {
  if (!Is_Word_Char(cursor.Current())) return std::nullopt;
  const std::size_t start = cursor.Position();
  while (Is_Word_Char(cursor.Current())) cursor.Advance();
  if (cursor.At_End()) return std::nullopt;  // the run needs a character that ends it
  const std::size_t end = cursor.Position();
  // Whatever ends the run is consumed with it: "a,apple" is a and apple.
  if (!cursor.Advance_Skip_Blanks()) return std::nullopt;
  return Entry_Line{weight, savings, cursor.Slice(start, std::min(end, start + Max_Short_Form)),
                    cursor.Rest()};
}

// A run of digits of a title line, the cursor on it: taken when it ends in
// some other character of the line and has at most Title_Digit_Limit digits;
// 0 otherwise. Leaves the cursor past the run and the blanks after it.
std::int32_t Read_Title_Number(Line_Cursor& cursor) {
  if (!Is_Digit_Class(cursor.Current())) return 0;
  Digit_Run digits;
  while (Is_Digit_Class(cursor.Current())) {
    digits.Add(cursor.Current());
    cursor.Advance();
  }
  const bool ended = !cursor.At_End();
  cursor.Advance_Skip_Blanks();
  return ended ? digits.Value(Title_Digit_Limit).value_or(0) : 0;
}

// a * b, held at the bounds of a signed 64-bit integer.
std::int64_t Saturating_Product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

// The index letter of a short form: its first character folded, when that is
// a letter a-z.
std::optional<char> Index_Letter(std::string_view short_form) {
  if (short_form.empty()) return std::nullopt;
  const char c = Folded(short_form.front());
  if (c < 'a' || c > 'z') return std::nullopt;
  return c;
}

}  // namespace

Line_Kind Classify_Line(std::string_view line) {
  if (Starts_Folded(line, "[glossary")) return Line_Kind::Title;
  if (Equals_Folded(line, "[words]") || Equals_Folded(line, "[fullwords]")) {
    return Line_Kind::Words_Header;
  }
  if (Equals_Folded(line, "[phrases]") || Equals_Folded(line, "[tuples]")) {
    return Line_Kind::Phrases_Header;
  }
  if (Starts_Folded(line, "[include ")) return Line_Kind::Include;
  if (Equals_Folded(line, "[end]")) return Line_Kind::End;
  return Line_Kind::Other;
}

std::optional<Entry_Line> Read_Word_Entry(std::string_view line, std::int32_t default_weight,
                                          const Digit_Limits& limits) {
  Line_Cursor cursor(line);
  std::int32_t weight = default_weight;
  if (!Read_Weight(cursor, false, limits.word_weight, weight)) return std::nullopt;
  return Read_Short_And_Text(cursor, weight, 0);
}

std::optional<Entry_Line> Read_Phrase_Entry(std::string_view line, std::int32_t default_weight,
                                            const Digit_Limits& limits) {
  Line_Cursor cursor(line);
  std::int32_t weight = default_weight;
  if (!Read_Weight(cursor, true, limits.phrase_weight, weight)) return std::nullopt;
  std::int32_t savings = 0;
  if (!Read_Savings(cursor, limits.savings, savings)) return std::nullopt;
  return Read_Short_And_Text(cursor, weight, savings);
}

std::optional<Title_Fields> Read_Title(std::string_view line) {
  const std::size_t word = line.find("Glossary");
  if (word == std::string_view::npos) return std::nullopt;
  const std::size_t blank = line.find(' ', word + 8);
  if (blank == std::string_view::npos) return std::nullopt;

  Line_Cursor cursor(line.substr(blank));
  Title_Fields fields{"", Default_Weight, Default_Second};
  if (!cursor.Advance_Skip_Blanks()) return fields;
  const std::size_t start = cursor.Position();
  cursor.Advance();  // the first character belongs to the title, whatever it is
  while (!cursor.At_End() && cursor.Current() != ' ' && cursor.Current() != ']') cursor.Advance();
  fields.title = cursor.Slice(start, cursor.Position());
  cursor.Advance_Skip_Blanks();

  if (const std::int32_t first = Read_Title_Number(cursor); first != 0) fields.first = first;
  if (const std::int32_t second = Read_Title_Number(cursor); second != 0) fields.second = second;
  return fields;
}

std::string_view Read_Include_Name(std::string_view line) {
  const std::string_view rest = line.substr(std::min<std::size_t>(9, line.size()));
  return rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
}

Phrase_Statistics Compute_Savings(std::int32_t weight, std::string_view expansion) {
  const auto n =
      static_cast<std::int64_t>(expansion.size() - static_cast<std::size_t>(std::count(
                                                       expansion.begin(), expansion.end(), ' ')));
  const bool one_word = expansion.find(' ') == std::string_view::npos;
  std::int32_t c = weight;
  if (n > 5) {
    if (c == 0 && one_word) c = 1;
    return {c, Saturating_Product(c, n - 5)};
  }
  if (c > 0) return {c, c * n};
  if (one_word) c = 1;
  return {c, n};
}

namespace {

// A number right-aligned in a field of width characters, as printf writes it
// with "%<width>i" (Int a signed 32-bit integer) or "%<width>u" (unsigned).
class Number_Field {
 public:
  template <typename Int>
  Number_Field(Int value, std::size_t width) {
    char digits[16];
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    const std::size_t padding = width > length ? width - length : 0;
    std::fill_n(text_, padding, ' ');
    std::copy_n(digits, length, text_ + padding);
    length_ = padding + length;
  }
  std::string_view Text() const { return {text_, length_}; }

 private:
  char text_[32];  // the widest field is 7 characters
  std::size_t length_;
};

// Appends a right-aligned number field. A number that fills its field would
// run into the text or number before it and read back as one with it, so it
// gets a blank in front.
void Append_Separated(std::string& line, const Number_Field& number) {
  const std::string_view field = number.Text();
  if (!field.empty() && field.front() != ' ' && !line.empty() && line.back() != ' ') line += ' ';
  line += field;
}

// Room for a line's statistics prefix beside its texts.
constexpr std::size_t Prefix_Room = 32;

}  // namespace

std::string File_Title(const std::string& path) {
  std::string title;
  for (const char c : Utf8_To_Cp1252(Split_Path(path).base)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ']') continue;
    const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D ||
                         byte == 0x8F || byte == 0x90 || byte == 0x9D;
    title += control ? ' ' : c;
  }
  return title;
}

std::string Title_Line(std::string_view title, std::int32_t first, std::int32_t second) {
  std::string line;
  line.reserve(Prefix_Room + title.size());
  line += "[Glossary ";
  line += title;
  Append_Separated(line, Number_Field(static_cast<std::uint32_t>(first), 4));
  Append_Separated(line, Number_Field(static_cast<std::uint32_t>(second), 4));
  line += ']';
  return line;
}

std::string Include_Line(std::string_view name) {
  std::string line = "[include ";
  line += name;
  line += ']';
  return line;
}

std::string Full_Word_Line(std::int32_t weight, char letter, std::string_view word) {
  std::string line;
  line.reserve(Prefix_Room + word.size());
  line += '{';
  line += Number_Field(static_cast<std::uint32_t>(weight), 6).Text();
  line += "} ";
  if (letter != '\0') line += letter;
  line += '\t';
  line += word;
  return line;
}

std::string Full_Phrase_Line(std::int32_t weight, std::int64_t savings, std::string_view short_form,
                             std::string_view expansion) {
  std::string line;
  line.reserve(Prefix_Room + short_form.size() + expansion.size());
  line += '{';
  line += Number_Field(weight, weight >= 10000 ? 6 : 4).Text();
  Append_Separated(line, Number_Field(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                          savings, Int32_Min, 999999)),
                                      weight >= 100000 ? 7 : 6));
  line += "} ";
  line += short_form;
  line += '\t';
  line += expansion;
  return line;
}

std::optional<std::string> Condensed_Word_Line(std::string_view short_form, std::string_view word) {
  const std::optional<char> letter = Index_Letter(short_form);
  if (!letter) return std::nullopt;
  std::string line{*letter, '\t', ' '};
  line += word.substr(0, Condensed_Field_Limit);
  return line;
}

std::optional<std::string> Viewer_Word_Line(std::string_view short_form, std::string_view word) {
  const std::optional<char> letter = Index_Letter(short_form);
  if (!letter) return std::nullopt;
  std::string line{*letter, '\t'};
  line += word.substr(0, Condensed_Field_Limit);
  return line;
}

std::string Condensed_Phrase_Line(std::string_view short_form, std::string_view expansion) {
  std::string line(short_form.substr(0, Condensed_Field_Limit));
  line += '\t';
  line += expansion;
  return line;
}

}  // namespace zz
