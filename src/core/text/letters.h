// Letters, digits and words of glossary text, and the rules that derive a
// short form from a phrase and classify an expansion.
//
// Glossary text is Windows-1252: every byte is one character, taken as an
// unsigned value 0-255. Char_Class and Fold_Char give every module the same
// idea of what a letter, a digit and a word are, and the same way of folding
// case and accents away for comparison. Lower_Char and Is_Alpha are the code
// page's own lower-casing and alphabetic test, as tables, so that no locale is
// consulted.
//
// The rules read a text up to its first 0 byte, if it has one. They were
// defined on zero-terminated text, and a 0 byte keeps ending the text so that
// what follows it never changes a short form, a test or a classification.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zz {

// Limits of the text the program handles, in characters.
inline constexpr std::size_t Max_Line_Length = 32000;       // one input line
inline constexpr std::size_t Max_Expansion_Length = 31950;  // one expansion
inline constexpr std::size_t Max_Initials = 20;             // a derived short form
// Strip_Braced_Text looks at no more than this many characters of a line.
inline constexpr std::size_t Braced_Scan_Limit = 31949;

// The values of Char_Class. A word character is Accented_Letter, Ascii_Letter
// or Digit; a separator is any class above 3.
namespace Cc {
inline constexpr std::uint8_t Accented_Letter = 0;
inline constexpr std::uint8_t Ascii_Letter = 1;  // also the joiners " ' - _
inline constexpr std::uint8_t Digit = 2;
inline constexpr std::uint8_t Control = 4;        // control characters and unassigned bytes
inline constexpr std::uint8_t Sentence_Mark = 5;  // ! , . : ; ?
inline constexpr std::uint8_t Symbol = 6;
inline constexpr std::uint8_t Other_High = 7;    // high punctuation and symbols
inline constexpr std::uint8_t White_Space = 11;  // tab, LF, CR, space
}  // namespace Cc

namespace letters_detail {

using Byte_Table = std::array<std::uint8_t, 256>;

constexpr std::uint8_t Unset = 0xFF;

constexpr void Fill(Byte_Table& table, int first, int last, int value) {
  for (int b = first; b <= last; ++b) {
    table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value);
  }
}

// Fill for Char_Class, where every byte belongs to exactly one class: a byte
// given two classes stops the compilation.
constexpr void Classify(Byte_Table& table, int first, int last, std::uint8_t cls) {
  for (int b = first; b <= last; ++b) {
    if (table[static_cast<std::size_t>(b)] != Unset) throw "byte given two classes";
    table[static_cast<std::size_t>(b)] = cls;
  }
}

constexpr Byte_Table Make_Char_Class() {
  Byte_Table t{};
  Fill(t, 0, 255, Unset);  // every byte is classified below

  for (int b : {138, 140, 154, 156, 159}) Classify(t, b, b, Cc::Accented_Letter);
  Classify(t, 192, 214, Cc::Accented_Letter);
  Classify(t, 216, 246, Cc::Accented_Letter);
  Classify(t, 248, 255, Cc::Accented_Letter);

  for (int b : {'"', '\'', '-', '_'}) Classify(t, b, b, Cc::Ascii_Letter);
  Classify(t, 'A', 'Z', Cc::Ascii_Letter);
  Classify(t, 'a', 'z', Cc::Ascii_Letter);

  Classify(t, '0', '9', Cc::Digit);

  Classify(t, 0, 8, Cc::Control);
  Classify(t, 11, 12, Cc::Control);
  Classify(t, 14, 31, Cc::Control);
  Classify(t, 127, 129, Cc::Control);
  Classify(t, 141, 144, Cc::Control);
  Classify(t, 157, 158, Cc::Control);

  for (int b : {'!', ',', '.', ':', ';', '?'}) Classify(t, b, b, Cc::Sentence_Mark);

  Classify(t, 35, 38, Cc::Symbol);
  Classify(t, 40, 43, Cc::Symbol);
  for (int b : {47, 64, 96}) Classify(t, b, b, Cc::Symbol);
  Classify(t, 60, 62, Cc::Symbol);
  Classify(t, 91, 94, Cc::Symbol);
  Classify(t, 123, 126, Cc::Symbol);

  Classify(t, 130, 137, Cc::Other_High);
  for (int b : {139, 155, 215, 247}) Classify(t, b, b, Cc::Other_High);
  Classify(t, 145, 153, Cc::Other_High);
  Classify(t, 160, 191, Cc::Other_High);

  for (int b : {9, 10, 13, 32}) Classify(t, b, b, Cc::White_Space);
  return t;
}

constexpr Byte_Table Make_Fold_Char() {
  Byte_Table t{};
  for (int b = 0; b < 256; ++b) Fill(t, b, b, b);
  for (int b = 'A'; b <= 'Z'; ++b) Fill(t, b, b, b - 'A' + 'a');

  Fill(t, 192, 198, 'a');
  Fill(t, 224, 230, 'a');
  for (int b : {199, 231}) Fill(t, b, b, 'c');
  for (int b : {208, 240}) Fill(t, b, b, 'd');
  Fill(t, 200, 203, 'e');
  Fill(t, 232, 235, 'e');
  Fill(t, 204, 207, 'i');
  Fill(t, 236, 239, 'i');
  for (int b : {209, 241}) Fill(t, b, b, 'n');
  for (int b : {140, 156, 216, 248}) Fill(t, b, b, 'o');
  Fill(t, 210, 214, 'o');
  Fill(t, 242, 246, 'o');
  for (int b : {222, 254}) Fill(t, b, b, 'p');
  for (int b : {138, 154, 223}) Fill(t, b, b, 's');
  Fill(t, 217, 220, 'u');
  Fill(t, 249, 252, 'u');
  for (int b : {159, 221, 253, 255}) Fill(t, b, b, 'y');
  return t;
}

constexpr Byte_Table Make_Lower() {
  Byte_Table t{};
  for (int b = 0; b < 256; ++b) Fill(t, b, b, b);
  for (int b = 'A'; b <= 'Z'; ++b) Fill(t, b, b, b + 0x20);
  for (int b = 0xC0; b <= 0xDE; ++b) {
    if (b != 0xD7) Fill(t, b, b, b + 0x20);  // 0xD7 is the multiplication sign
  }
  Fill(t, 0x8A, 0x8A, 0x9A);  // S caron
  Fill(t, 0x8C, 0x8C, 0x9C);  // OE
  Fill(t, 0x8E, 0x8E, 0x9E);  // Z caron
  Fill(t, 0x9F, 0x9F, 0xFF);  // Y diaeresis
  return t;
}

constexpr Byte_Table Make_Alpha() {
  Byte_Table t{};
  Fill(t, 'A', 'Z', 1);
  Fill(t, 'a', 'z', 1);
  for (int b : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA}) {
    Fill(t, b, b, 1);
  }
  Fill(t, 0xC0, 0xD6, 1);
  Fill(t, 0xD8, 0xF6, 1);
  Fill(t, 0xF8, 0xFF, 1);
  return t;
}

inline constexpr Byte_Table Lower_Table = Make_Lower();
inline constexpr Byte_Table Alpha_Table = Make_Alpha();

}  // namespace letters_detail

// The class (a Cc value) of every byte.
inline constexpr std::array<std::uint8_t, 256> Char_Class = letters_detail::Make_Char_Class();

// Every byte folded for comparison: capitals to small letters, accented
// letters to their base letter a-z; all other bytes to themselves.
inline constexpr std::array<std::uint8_t, 256> Fold_Char = letters_detail::Make_Fold_Char();

// The Cc class of c.
constexpr std::uint8_t Class_Of(char c) { return Char_Class[static_cast<unsigned char>(c)]; }

// c folded by Fold_Char.
constexpr char Folded(char c) {
  return static_cast<char>(Fold_Char[static_cast<unsigned char>(c)]);
}

// True for letters (accented or not), the joiners " ' - _ and digits.
constexpr bool Is_Word_Char(char c) { return Class_Of(c) <= Cc::Digit; }

// True for the digits 0-9.
constexpr bool Is_Digit_Class(char c) { return Class_Of(c) == Cc::Digit; }

// True when c folds to a letter a-z or is a digit 0-9: the characters a short
// form is made of.
constexpr bool Folds_To_Alnum(char c) {
  const char f = Folded(c);
  return (f >= 'a' && f <= 'z') || (f >= '0' && f <= '9');
}

// c in lower case as the Windows-1252 code page has it: A-Z, the accented
// capitals 0xC0-0xDE (not 0xD7), and Š Œ Ž Ÿ get their small letter; the accent
// stays. Everything else, ß included, is returned unchanged.
constexpr char Lower_Char(char c) {
  return static_cast<char>(letters_detail::Lower_Table[static_cast<unsigned char>(c)]);
}

// True when the Windows-1252 code page counts c as alphabetic: A-Z, a-z, the
// accented letters, ƒ Š Œ Ž š œ ž Ÿ ª µ º. Digits and the joiners are not.
constexpr bool Is_Alpha(char c) {
  return letters_detail::Alpha_Table[static_cast<unsigned char>(c)] != 0;
}

// The short form of a phrase: the folded first letter or digit of each word,
// for at most Max_Initials characters. A word is a run of word characters; a
// joined word (rock-and-roll, don't, B2B) gives one initial, and a word that
// begins with a joiner or a mark ('tis) gives its first letter. When the first
// initial is a digit the short form starts with an n, which counts towards the
// Max_Initials characters. The result holds only a-z and 0-9; it is empty when
// no character of text folds to a letter or is a digit.
std::string Derive_Initials(std::string_view text);

// line without its braced parts: a "{" starts a part that the next "}" ends;
// neither brace is kept, a "}" outside a part is dropped too, and braces do not
// nest. An unclosed part runs to the end. Only the first Braced_Scan_Limit
// characters of line are looked at.
std::string Strip_Braced_Text(std::string_view line);

// True when every character of text is a word character; true for "".
bool Is_Single_Word(std::string_view text);

// Rewrites a short form that begins with a digit 0-9 so that it begins with a
// letter: whatever stands before the first Is_Alpha character moves to the end
// (2go becomes go2, 1st2 becomes st21); without such a character, an n is put
// in front (123 becomes n123). A short form with a 0 byte is first cut there.
// Other short forms are left as they are. Any length.
void Fix_Leading_Digit(std::string& short_form);

// True when text contains {COMMAND} in any mix of ASCII letter case.
bool Has_Command_Marker(std::string_view text);

// True when text contains the left guillemet « (0xAB), the mark of an
// expansion stored as rich text.
bool Has_Rich_Marker(std::string_view text);

// The kinds of expansion the handheld knows, with their numbers there.
enum class Expansion_Kind : std::uint8_t { Plain_Text = 3, Rich_Text = 4, Command = 5 };

// An expansion's kind and the part of it to keep: a view into the text given
// to Entry_Kind, valid as long as that text is.
struct Classified_Expansion {
  Expansion_Kind kind;
  std::string_view text;
};

// Classifies an expansion:
// - it begins with {Command} in any ASCII letter case: Command, and the text
//   after those 9 characters;
// - it begins with « (0xAB), contains » (0xBB), and "{\rtf1" occurs at or after
//   the first »: Rich_Text, and the text from that "{\rtf1" on;
// - otherwise Plain_Text, and the whole text.
Classified_Expansion Entry_Kind(std::string_view text);

}  // namespace zz
