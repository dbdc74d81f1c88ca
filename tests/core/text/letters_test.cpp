/*
 * Checks the byte-level text helpers of the single-byte code page: the character class and folding
 * tables, lower-casing and letter tests, deriving initials from a phrase, removing braced parts,
 * moving the leading digits of a short form, and the markers that classify an expansion. Several
 * tests count how many of the 256 byte values pass a helper, so a change to any table entry shows
 * as a changed total. Many cases put a zero byte inside a std::string literal (the s suffix) to
 * show that each helper stops at the first zero, as it would with a C string.
 */
#include "text/letters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zz {
namespace {

using namespace std::string_literals;

// Failing cases are named by the byte's number, because the raw character may be unprintable.
std::string Byte_Name(int b) { return "byte " + std::to_string(b); }

// The edges of every range of the two tables, and the bytes that are easy to
// get wrong (the high letters outside 0xC0-0xFF, the multiplication and
// division signs, Ž and ž, which have no class of a letter).
TEST(LettersTables, RangeEdgesHaveTheirClassAndFolding) {
  // byte is an int so that character literals and plain numbers can be mixed in the table; cls is
  // the expected Char_Class entry and fold the expected result of Folded.
  struct Case {
    int byte;
    std::uint8_t cls;
    char fold;
  };
  // The table shows that the double quote, apostrophe, hyphen and underscore are classed as ASCII
  // letters, so they stay inside a word. Folding leaves non-letters unchanged and maps letters to
  // a lower-case base letter, for example 'A' to 'a' and 192 to 'a'.
  const Case cases[] = {
      {0, Cc::Control, '\0'},          {8, Cc::Control, '\x08'},
      {9, Cc::White_Space, '\t'},      {10, Cc::White_Space, '\n'},
      {11, Cc::Control, '\x0B'},       {13, Cc::White_Space, '\r'},
      {31, Cc::Control, '\x1F'},       {32, Cc::White_Space, ' '},
      {'!', Cc::Sentence_Mark, '!'},   {'"', Cc::Ascii_Letter, '"'},
      {'#', Cc::Symbol, '#'},          {'&', Cc::Symbol, '&'},
      {'\'', Cc::Ascii_Letter, '\''},  {'(', Cc::Symbol, '('},
      {'+', Cc::Symbol, '+'},          {',', Cc::Sentence_Mark, ','},
      {'-', Cc::Ascii_Letter, '-'},    {'.', Cc::Sentence_Mark, '.'},
      {'/', Cc::Symbol, '/'},          {'0', Cc::Digit, '0'},
      {'9', Cc::Digit, '9'},           {':', Cc::Sentence_Mark, ':'},
      {';', Cc::Sentence_Mark, ';'},   {'<', Cc::Symbol, '<'},
      {'>', Cc::Symbol, '>'},          {'?', Cc::Sentence_Mark, '?'},
      {'@', Cc::Symbol, '@'},          {'A', Cc::Ascii_Letter, 'a'},
      {'Z', Cc::Ascii_Letter, 'z'},    {'[', Cc::Symbol, '['},
      {'^', Cc::Symbol, '^'},          {'_', Cc::Ascii_Letter, '_'},
      {'`', Cc::Symbol, '`'},          {'a', Cc::Ascii_Letter, 'a'},
      {'z', Cc::Ascii_Letter, 'z'},    {'{', Cc::Symbol, '{'},
      {'~', Cc::Symbol, '~'},          {127, Cc::Control, '\x7F'},
      {129, Cc::Control, '\x81'},      {130, Cc::Other_High, '\x82'},
      {131, Cc::Other_High, '\x83'},   {137, Cc::Other_High, '\x89'},
      {138, Cc::Accented_Letter, 's'}, {139, Cc::Other_High, '\x8B'},
      {140, Cc::Accented_Letter, 'o'}, {141, Cc::Control, '\x8D'},
      {142, Cc::Control, '\x8E'},      {144, Cc::Control, '\x90'},
      {145, Cc::Other_High, '\x91'},   {153, Cc::Other_High, '\x99'},
      {154, Cc::Accented_Letter, 's'}, {155, Cc::Other_High, '\x9B'},
      {156, Cc::Accented_Letter, 'o'}, {157, Cc::Control, '\x9D'},
      {158, Cc::Control, '\x9E'},      {159, Cc::Accented_Letter, 'y'},
      {160, Cc::Other_High, '\xA0'},   {191, Cc::Other_High, '\xBF'},
      {192, Cc::Accented_Letter, 'a'}, {198, Cc::Accented_Letter, 'a'},
      {199, Cc::Accented_Letter, 'c'}, {200, Cc::Accented_Letter, 'e'},
      {203, Cc::Accented_Letter, 'e'}, {204, Cc::Accented_Letter, 'i'},
      {207, Cc::Accented_Letter, 'i'}, {208, Cc::Accented_Letter, 'd'},
      {209, Cc::Accented_Letter, 'n'}, {210, Cc::Accented_Letter, 'o'},
      {214, Cc::Accented_Letter, 'o'}, {215, Cc::Other_High, '\xD7'},
      {216, Cc::Accented_Letter, 'o'}, {217, Cc::Accented_Letter, 'u'},
      {220, Cc::Accented_Letter, 'u'}, {221, Cc::Accented_Letter, 'y'},
      {222, Cc::Accented_Letter, 'p'}, {223, Cc::Accented_Letter, 's'},
      {224, Cc::Accented_Letter, 'a'}, {230, Cc::Accented_Letter, 'a'},
      {231, Cc::Accented_Letter, 'c'}, {232, Cc::Accented_Letter, 'e'},
      {235, Cc::Accented_Letter, 'e'}, {236, Cc::Accented_Letter, 'i'},
      {239, Cc::Accented_Letter, 'i'}, {240, Cc::Accented_Letter, 'd'},
      {241, Cc::Accented_Letter, 'n'}, {242, Cc::Accented_Letter, 'o'},
      {246, Cc::Accented_Letter, 'o'}, {247, Cc::Other_High, '\xF7'},
      {248, Cc::Accented_Letter, 'o'}, {249, Cc::Accented_Letter, 'u'},
      {252, Cc::Accented_Letter, 'u'}, {253, Cc::Accented_Letter, 'y'},
      {254, Cc::Accented_Letter, 'p'}, {255, Cc::Accented_Letter, 'y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Byte_Name(c.byte));
    // The table is indexed with an unsigned value; a char above 127 may be negative where char is
    // signed.
    EXPECT_EQ(Char_Class[static_cast<std::size_t>(c.byte)], c.cls);
    // Bytes from 128 to 255 go through char here, the same way callers pass them.
    EXPECT_EQ(Folded(static_cast<char>(c.byte)), c.fold);
  }
}

// Each byte here is above 0x7F and so negative where char is signed. A helper that indexed its
// table with such a char unconverted would read before the table.
TEST(LettersTables, HelpersReadBytesAboveTheAsciiRangeAsUnsigned) {
  EXPECT_TRUE(Is_Word_Char('\xE9'));
  EXPECT_FALSE(Is_Word_Char('\xD7'));
  EXPECT_FALSE(Is_Word_Char('\x8E'));
  EXPECT_TRUE(Folds_To_Alnum('\xC9'));
  EXPECT_FALSE(Folds_To_Alnum('\x83'));
  EXPECT_TRUE(Is_Digit_Class('7'));
  EXPECT_FALSE(Is_Digit_Class('\xB2'));  // superscript two
}

// Takes a plain function pointer, which the captureless lambdas below convert to. It tries every
// byte value from 0 to 255.
int Count_Bytes(bool (*test)(int)) {
  int count = 0;
  for (int b = 0; b < 256; ++b) count += test(b) ? 1 : 0;
  return count;
}

TEST(LettersLowerChar, LowersTheCapitalsOfTheCodePageOnly) {
  const struct {
    char in;
    char out;
  } cases[] = {
      {'A', 'a'},       {'Z', 'z'},       {'a', 'a'},       {'@', '@'},       {'[', '['},
      {'1', '1'},       {'\xC0', '\xE0'}, {'\xC9', '\xE9'}, {'\xD6', '\xF6'}, {'\xD7', '\xD7'},
      {'\xD8', '\xF8'}, {'\xDE', '\xFE'}, {'\xDF', '\xDF'}, {'\xE9', '\xE9'}, {'\xFF', '\xFF'},
      {'\x8A', '\x9A'}, {'\x8C', '\x9C'}, {'\x8E', '\x9E'}, {'\x9F', '\xFF'}, {'\x83', '\x83'},
      {'\xAA', '\xAA'}, {'\xB5', '\xB5'}, {'\x80', '\x80'}, {'\0', '\0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Byte_Name(static_cast<unsigned char>(c.in)));
    EXPECT_EQ(Lower_Char(c.in), c.out);
  }
  // 26 ASCII capitals, 30 in 0xC0-0xDE, and S caron, OE, Z caron, Y diaeresis.
  EXPECT_EQ(Count_Bytes([](int b) {
              // b runs from 0 to 255, so the result is compared as unsigned char to match it.
              return static_cast<unsigned char>(Lower_Char(static_cast<char>(b))) != b;
            }),
            60);
}

TEST(LettersIsAlpha, FollowsTheCodePage) {
  // The s suffix makes a std::string, so the loop does not also visit the array's closing zero,
  // which Is_Alpha must reject.
  for (char c : "AZaz\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA\xC0\xD6\xD8\xDF\xF6\xF8\xFF"s) {
    SCOPED_TRACE(Byte_Name(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Is_Alpha(c));
  }
  // Here the s suffix keeps the leading zero byte as the first element tested.
  for (char c : "\0 09'-_\"@[`{\x80\x81\x8B\x9B\xA9\xAB\xB2\xB9\xBF\xD7\xF7"s) {
    SCOPED_TRACE(Byte_Name(static_cast<unsigned char>(c)));
    EXPECT_FALSE(Is_Alpha(c));
  }
  // 52 ASCII letters, 11 in 0x80-0xBF, 62 in 0xC0-0xFF.
  EXPECT_EQ(Count_Bytes([](int b) { return Is_Alpha(static_cast<char>(b)); }), 125);
}

struct Text_Case {
  std::string in;
  std::string out;
};

// Each word gives its first letter or digit, folded. When the first initial is a digit, an n goes
// in front of it: "(555) 123" skips the parenthesis, takes 5 and then 1, and gives "n51". Marks
// such as "!" give nothing, and hyphens and apostrophes stay inside a word.
TEST(LettersDeriveInitials, TakesTheFoldedFirstLetterOrDigitOfEachWord) {
  const Text_Case cases[] = {
      {"New York City", "nyc"},
      {"3 little pigs", "n3lp"},
      {"Hello !", "h"},
      {"", ""},
      {"!!! ... ???", ""},
      {"\xC9lan vital", "ev"},
      {"\xC6sop's fables", "af"},
      {"caf\xE9 au lait", "cal"},
      {"rock-and-roll music", "rm"},
      {"don't stop", "ds"},
      {"B2B sales", "bs"},
      {"'tis the season", "tts"},
      {"\"quoted\" words", "qw"},
      {"  leading and trailing  ", "lat"},
      {"one\ttwo\r\nthree", "ott"},
      {"a,b;c.d", "abcd"},     // the separator right after a word
      {"a, ,b", "ab"},         // a run of separators
      {"x 42 y", "x4y"},       // a digit that is not first gets no n
      {"42", "n4"},            // one word led by a digit
      {"(555) 123", "n51"},    // the first initial is a digit after a mark
      {"\x8Elezo kom", "lk"},  // Z caron is not a letter of the class table
      {"ab\0cd ef"s, "a"},     // a 0 byte ends the text
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Derive_Initials(c.in), c.out);
  }
}

// Words_From('a', 3) gives "aword bword cword ", so each word's initial is the next letter.
std::string Words_From(char first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += static_cast<char>(first + i);
    text += "word ";
  }
  return text;
}

// With 25 words only the first 20 initials, a to t, are kept; at 19 the limit is not reached.
TEST(LettersDeriveInitials, StopsAtTwentyCharacters) {
  EXPECT_EQ(Derive_Initials(Words_From('a', 25)), "abcdefghijklmnopqrst");
  EXPECT_EQ(Derive_Initials(Words_From('a', 20)), "abcdefghijklmnopqrst");
  EXPECT_EQ(Derive_Initials(Words_From('a', 19)), "abcdefghijklmnopqrs");
  // The n in front of a leading digit is one of the twenty.
  EXPECT_EQ(Derive_Initials("1 " + Words_From('a', 24)), "n1abcdefghijklmnopqr");
}

TEST(LettersStripBracedText, DropsBracedPartsAndStrayBraces) {
  const Text_Case cases[] = {
      {"{b}Bold {i}text", "Bold text"},
      {"a}b{c}d", "abd"},
      {"no braces at all", "no braces at all"},
      {"", ""},
      {"{}", ""},
      {"open {never closed", "open "},
      {"{a{b}c}d", "cd"},  // no nesting: the first } ends the part
      {"x}}y", "xy"},
      {"x{y}z\0{w}v"s, "xz"},
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Strip_Braced_Text(c.in), c.out);
  }
}

TEST(LettersStripBracedText, LooksAtTheScanLimitOnly) {
  // head fills all but the last scanned position, so 'b' is the last byte scanned and "cd" falls
  // past the limit and is dropped.
  const std::string head(Braced_Scan_Limit - 1, 'a');
  EXPECT_EQ(Strip_Braced_Text(head + "bcd"), head + "b");
  // An input as long as the longest line comes back cut to exactly Braced_Scan_Limit bytes.
  EXPECT_EQ(Strip_Braced_Text(std::string(Max_Line_Length, 'z')).size(), Braced_Scan_Limit);
  // A brace beyond the limit neither opens nor closes anything.
  EXPECT_EQ(Strip_Braced_Text(head + "{x}"), head);
  // The brace that would close the part lies past the scan, so the part opened at the first byte
  // runs to the limit and nothing is left.
  EXPECT_EQ(Strip_Braced_Text("{" + head + "}tail"), "");
}

// Quotes, hyphens, apostrophes, digits and underscores count as word characters. The empty text
// counts as one word, and bytes after a zero are not examined.
TEST(LettersIsSingleWord, TrueOnlyForWordCharacters) {
  const struct {
    std::string text;
    bool single;
  } cases[] = {
      {"e-mail", true},    {"don't", true},      {"Zo\xEB", true},     {"", true},
      {"B2B", true},       {"snake_case", true}, {"\"quoted\"", true}, {"ab\0 cd"s, true},
      {"New York", false}, {"word,", false},     {"tab\there", false}, {"end.", false},
      {"x\xD7y", false},   {"\x8Elezo", false},  {"\xA0nbsp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Is_Single_Word(c.text), c.single);
  }
}

// When the form starts with a digit, everything before its first alphabetic byte moves to the end:
// "7_x" gives "x7_". With no alphabetic byte at all, an n is put in front instead, as in "123" to
// "n123". A zero byte ends the form, so "2\0go" is treated as "2" and comes back as "n2".
TEST(LettersFixLeadingDigit, MovesTheDigitsBeforeTheFirstLetterToTheEnd) {
  const Text_Case cases[] = {
      {"2go", "go2"},
      {"10x", "x10"},
      {"1st2", "st21"},
      {"123", "n123"},
      {"0", "n0"},
      {"abc", "abc"},
      {"n3lp", "n3lp"},
      {"", ""},
      {"-2x", "-2x"},              // not led by a digit
      {"9\xE9tage", "\xE9tage9"},  // accented letters are alphabetic
      {"5\x83x", "\x83x5"},        // so is the florin sign
      {"7_x", "x7_"},              // the joiner is not
      {"1\xD7", "n1\xD7"},         // nor the multiplication sign
      {"2\0go"s, "n2"},            // a 0 byte ends the short form
      {"ab\0cd"s, "ab\0cd"s},      // and is no reason to touch another one
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string short_form = c.in;
    Fix_Leading_Digit(short_form);
    EXPECT_EQ(short_form, c.out);
  }
}

TEST(LettersFixLeadingDigit, HandlesShortFormsOfAnyLength) {
  // The moved part can be much longer than the rest: 59 digits in front of a single letter.
  std::string digits_then_letter = std::string(59, '7') + "k";
  Fix_Leading_Digit(digits_then_letter);
  EXPECT_EQ(digits_then_letter, "k" + std::string(59, '7'));

  std::string all_digits(60, '4');
  Fix_Leading_Digit(all_digits);
  EXPECT_EQ(all_digits, "n" + std::string(60, '4'));

  std::string mixed = std::string(50, '1') + "ab" + std::string(50, '2');
  Fix_Leading_Digit(mixed);
  // Only the 50 ones before the first letter move; the 50 twos after "ab" stay where they are.
  EXPECT_EQ(mixed, "ab" + std::string(50, '2') + std::string(50, '1'));
}

// "{command}" is matched in any case anywhere before the first zero byte. The closing brace must
// follow at once, so "{commando}" fails. In "{{command}}" the inner part matches.
TEST(LettersMarkers, CommandMarkerIsFoundAnywhereInAnyCase) {
  const struct {
    std::string text;
    bool found;
  } cases[] = {
      {"{Command}", true},   {"{command}", true},         {"open {COMMAND}", true},
      {"x{cOmMaNd}y", true}, {"{{command}}", true},       {"", false},
      {"{command", false},   {"command}", false},         {"{comm and}", false},
      {"{commando}", false}, {"text\0{command}"s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Has_Command_Marker(c.text), c.found);
  }
}

TEST(LettersMarkers, RichMarkerIsTheLeftGuillemet) {
  // Only the left guillemet, 0xAB, counts; its right-hand partner 0xBB alone does not.
  EXPECT_TRUE(Has_Rich_Marker("\xAB"));
  EXPECT_TRUE(Has_Rich_Marker("text \xAB more"));
  EXPECT_FALSE(Has_Rich_Marker("\xBB only the right one"));
  EXPECT_FALSE(Has_Rich_Marker(""));
  EXPECT_FALSE(Has_Rich_Marker("a\0\xAB"s));
}

// A command must begin the text, and only that first marker is removed (9 bytes). Rich text must
// begin with 0xAB, have a 0xBB after it, and a "{\rtf1" somewhere after that, with rtf1 in lower
// case; the kept text starts at that "{\rtf1". In the third rich case the 0xBB sits at index 10
// and is followed by " gap ", so the kept text starts at index 16. Everything else is plain and
// kept whole.
TEST(LettersEntryKind, ClassifiesAndKeepsThePartThatMatters) {
  const struct {
    std::string text;
    Expansion_Kind kind;
    std::size_t kept_from;  // the kept text runs from here to the end
  } cases[] = {
      {"{command}Open", Expansion_Kind::Command, 9},
      {"{COMMAND}", Expansion_Kind::Command, 9},
      {"{CoMmAnD}{command}x", Expansion_Kind::Command, 9},
      {" {command}Open", Expansion_Kind::Plain_Text, 0},
      {"{comman", Expansion_Kind::Plain_Text, 0},
      {"\xABTitle\xBB{\\rtf1\\ansi x}", Expansion_Kind::Rich_Text, 7},
      {"\xAB\xBB{\\rtf1 a}{\\rtf1 b}", Expansion_Kind::Rich_Text, 2},
      {"\xAB{\\rtf1 a}\xBB gap {\\rtf1 b}", Expansion_Kind::Rich_Text, 16},
      {"\xABTitle{\\rtf1 x}", Expansion_Kind::Plain_Text, 0},  // no right guillemet
      {"\xAB{\\rtf1 x}\xBB", Expansion_Kind::Plain_Text, 0},   // rtf only before it
      {"\xABT\xBB{\\RTF1 x}", Expansion_Kind::Plain_Text, 0},  // rtf1 is case-sensitive
      {"x\xAB\xBB{\\rtf1 x}", Expansion_Kind::Plain_Text, 0},  // must begin with it
      {"", Expansion_Kind::Plain_Text, 0},
      {"plain words", Expansion_Kind::Plain_Text, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Classified_Expansion result = Entry_Kind(c.text);
    EXPECT_EQ(result.kind, c.kind);
    // The kept text must equal the tail of the caller's string and point into the same bytes.
    EXPECT_EQ(result.text, std::string_view(c.text).substr(c.kept_from));
    // A view into the caller's text, not a copy.
    EXPECT_EQ(result.text.data(), c.text.data() + c.kept_from);
  }
}

// The zero byte ends the text: the kept rich part stops before it, and a 0xBB after a zero is not
// seen.
TEST(LettersEntryKind, StopsAtAZeroByte) {
  const std::string rich = "\xAB\xBB{\\rtf1 a}\0tail"s;
  EXPECT_EQ(Entry_Kind(rich).text, "{\\rtf1 a}");
  EXPECT_EQ(Entry_Kind("\xAB\0\xBB{\\rtf1 a}"s).kind, Expansion_Kind::Plain_Text);
  EXPECT_EQ(Entry_Kind("plain\0tail"s).text, "plain");
}

}  // namespace
}  // namespace zz
