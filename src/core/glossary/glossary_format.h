// The glossary text format: what each line of a .glo file is, how an entry
// line is read, and the exact layout of every line the program writes.
//
// A glossary is Windows-1252 text with CR LF line ends (readers take any line
// end, see TTextStream::Read_Line). Its lines are a title line, section headers
// ("[Words]" or "[fullwords]", "[Phrases]" or "[tuples]"), entry lines inside
// those sections, an end line, include lines and other lines. The grammar is
// written up in docs/formats/glossary.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zz {

// What a line is, as far as it can be told from the line alone. Entry lines
// are told from other lines only inside a section, by reading them.
enum class Line_Kind {
  Title,           // begins with "[Glossary", ASCII case ignored
  Words_Header,    // is "[Words]" or "[fullwords]", ASCII case ignored
  Phrases_Header,  // is "[Phrases]" or "[tuples]", ASCII case ignored
  Include,         // begins with "[include " (with the blank), ASCII case ignored
  End,             // is "[end]", ASCII case ignored
  Other,
};

// Checks in the order title, words, phrases, include, end.
Line_Kind Classify_Line(std::string_view line);

// A line beginning with "[" ends a words or phrases section.
inline bool Ends_Section(std::string_view line) { return !line.empty() && line.front() == '['; }

// The default weight of entries without one, and of a title without N1.
inline constexpr std::int32_t Default_Weight = 5;
// N2 of a title without one.
inline constexpr std::int32_t Default_Second = 7;
// The longest short form a reader keeps; a longer run of word characters is
// read whole but cut to this length.
inline constexpr std::size_t Max_Short_Form = 511;

// How many digits a reader collects for each number of an entry line. A
// number with more digits than its limit, or one that does not fit a signed
// 32-bit integer, counts as absent.
struct Digit_Limits {
  std::size_t word_weight;
  std::size_t phrase_weight;
  std::size_t savings;
};
inline constexpr Digit_Limits Condenser_Digit_Limits{200, 200, 200};
inline constexpr Digit_Limits Loader_Digit_Limits{40, 10, 10};
// The digit limit of N1 and N2 in a title line read by the loader.
inline constexpr std::size_t Title_Digit_Limit = 92;

// An entry line as read. short_form and text point into the line read, and are
// valid only as long as it is; short_form is cut to Max_Short_Form characters.
struct Entry_Line {
  std::int32_t weight;
  std::int32_t savings;  // 0 for word lines and for phrase lines without savings
  std::string_view short_form;
  std::string_view text;  // the word or the expansion, never empty
};

// Reads line as a word entry line: an optional "{weight}" prefix, the short
// form (a run of word characters and the one character that ends it, whatever
// it is), blanks, and the word. nullopt when it is not one (a bad line). An
// absent weight, or one with more digits than limits.word_weight or beyond the
// signed 32-bit range, is default_weight. Any line and any length.
std::optional<Entry_Line> Read_Word_Entry(std::string_view line, std::int32_t default_weight,
                                          const Digit_Limits& limits);
// Reads line as a phrase entry line: an optional "{weight savings}" prefix
// (the weight ends at the first space or "}"), the short form, blanks, and the
// expansion. nullopt when it is not one (a bad line): among others a line whose
// savings digits run into anything but "}", and so every line that begins with
// a digit. Numbers beyond their limit or range count as absent: the weight is
// then default_weight, the savings 0. Any line and any length.
std::optional<Entry_Line> Read_Phrase_Entry(std::string_view line, std::int32_t default_weight,
                                            const Digit_Limits& limits);

// The fields of a title line as the loader reads them.
struct Title_Fields {
  std::string title;
  std::int32_t first;   // N1, the default weight of later entry lines; 5 when 0 or absent
  std::int32_t second;  // N2, carried through; 7 when 0 or absent
};
// The title is read after the first space that follows the first "Glossary"
// of line, up to the next space or "]"; when only blanks follow that space it
// is empty. N1 and N2 are the digit runs that stand right after the title and
// its blanks, and after N1 and its blanks; a run that reaches the end of the
// line, has more than Title_Digit_Limit digits or does not fit a signed 32-bit
// integer counts as absent. nullopt when the line gives no title (no
// "Glossary" in exactly this case, or no space after it).
std::optional<Title_Fields> Read_Title(std::string_view line);

// The name of an include line: what follows "[include " without the last
// character. REQUIRES: Classify_Line(line) == Line_Kind::Include.
std::string_view Read_Include_Name(std::string_view line);

// The weight and savings written for a phrase, computed from its weight c and
// its expansion when the glossary is written. With n the number of characters
// of the expansion other than the space (TABs count) and a one-word expansion
// one without a space: for n > 5, c becomes 1 when it is 0 and the expansion
// is one word, and the savings are c * (n - 5); for n <= 5 the savings are
// c * n when c > 0, else n, c becoming 1 when the expansion is one word.
// Never fails; a product beyond the 64-bit range is held at its bound.
struct Phrase_Statistics {
  std::int32_t weight;
  std::int64_t savings;
};
Phrase_Statistics Compute_Savings(std::int32_t weight, std::string_view expansion);

// The title of a glossary named after the file at path (a UTF-8 path): the
// file's base name (no folder, up to the first dot of the file name) in
// Windows-1252, "?" for a character the code page lacks, every control
// character (bytes 0-31 and 127, and the C1 controls 0x81, 0x8D, 0x8F, 0x90
// and 0x9D) a blank, and without "]", so that a name cannot break or close the
// title line. Never fails.
std::string File_Title(const std::string& path);

// Lines of the full form, without line end.
std::string Title_Line(std::string_view title, std::int32_t first, std::int32_t second);
std::string Include_Line(std::string_view name);
// letter is the index letter, or '\0' for a word without one (nothing is then
// written between the prefix and the TAB).
std::string Full_Word_Line(std::int32_t weight, char letter, std::string_view word);
// Savings above 999,999 are written as 999,999 (and below the signed 32-bit
// range as its minimum). Weight and savings are separated by a blank where
// their fields would otherwise touch, so that the line reads back as written.
std::string Full_Phrase_Line(std::int32_t weight, std::int64_t savings, std::string_view short_form,
                             std::string_view expansion);

// Lines of the condensed form and of the viewer, without line end. The word
// lines are nullopt when the short form does not begin with a character that
// folds to a letter a to z; words and short forms are cut to 255 characters.
inline constexpr std::size_t Condensed_Field_Limit = 255;
std::optional<std::string> Condensed_Word_Line(std::string_view short_form, std::string_view word);
std::optional<std::string> Viewer_Word_Line(std::string_view short_form, std::string_view word);
std::string Condensed_Phrase_Line(std::string_view short_form, std::string_view expansion);

}  // namespace zz
