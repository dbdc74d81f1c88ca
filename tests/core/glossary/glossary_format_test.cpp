/*
 * Tests the glossary line format: how lines are classified, how word, phrase, title and include
 * lines are read, and how the writers build full, condensed and viewer lines. Most tests run a
 * table of cases through one function. Readers take a default weight and a Digit_Limits value, and
 * each case has a SCOPED_TRACE so a failing row can be found. Several tests feed a writer's output
 * back into a reader to check the round trip, using the "fruit" glossary as the shared example.
 */
#include "glossary/glossary_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zz {
namespace {

using namespace std::literals;

// The largest value a weight or savings field reads back as itself; one more overflows and is read
// as absent.
constexpr std::int32_t Int32_Max = std::numeric_limits<std::int32_t>::max();

// How an entry line reads: nullopt for a bad line.
struct Reading {
  // The four Entry_Line fields that Expect_Reading compares. Savings stays 0 in every word-line
  // case.
  std::int32_t weight;
  std::int32_t savings;
  std::string short_form;
  std::string text;
};

// The presence check is an ASSERT, so the fields are only dereferenced when both sides hold a
// value. A failed ASSERT returns from this helper only, and the calling loop goes on to the next
// case.
void Expect_Reading(const std::optional<Entry_Line>& got, const std::optional<Reading>& want) {
  ASSERT_EQ(got.has_value(), want.has_value()) << "entry line read as good or bad";
  if (!want) return;
  EXPECT_EQ(got->weight, want->weight);
  EXPECT_EQ(got->savings, want->savings);
  EXPECT_EQ(got->short_form, want->short_form);
  EXPECT_EQ(got->text, want->text);
}

// Writes each TAB as the two characters \t, so a trace shows where TABs and blanks sit. Every
// other byte is copied unchanged.
std::string Visible(std::string_view line) {
  std::string shown;
  for (char c : line) shown += c == '\t' ? "\\t"s : std::string(1, c);
  return "line \"" + shown + "\"";
}

// Header lines match only as a whole line, with case folded. Title and include lines match on
// their first nine characters: "[Glossary" or "[include " with its trailing space. So
// "[include\tcommon]" is Other because its ninth character is a TAB, and "[Glossar" is too short.
TEST(GlossaryFormatClassify, HeadersByWholeLineAndPrefixesByNineCharacters) {
  const struct {
    std::string line;
    Line_Kind kind;
  } cases[] = {
      {"[Glossary fruit   5   6]", Line_Kind::Title},
      {"[GLOSSARY", Line_Kind::Title},
      {"[GlossaryBook", Line_Kind::Title},
      {"[Glossar", Line_Kind::Other},
      {"[Words]", Line_Kind::Words_Header},
      {"[WORDS]", Line_Kind::Words_Header},
      {"[Fullwords]", Line_Kind::Words_Header},
      {"[Words] ", Line_Kind::Other},
      {" [Words]", Line_Kind::Other},
      {"[Words]x", Line_Kind::Other},
      {"[Phrases]", Line_Kind::Phrases_Header},
      {"[TUPLES]", Line_Kind::Phrases_Header},
      {"[tuples]x", Line_Kind::Other},
      {"[include common]", Line_Kind::Include},
      {"[INCLUDE ", Line_Kind::Include},
      {"[include", Line_Kind::Other},
      {"[include\tcommon]", Line_Kind::Other},
      {"[end]", Line_Kind::End},
      {"[END]", Line_Kind::End},
      {"[end] ", Line_Kind::Other},
      // Only A-Z fold: an accented capital that folds to e is no "e".
      {"[\xC9nd]", Line_Kind::Other},
      {"[Note]", Line_Kind::Other},
      {"", Line_Kind::Other},
  };
  // Each row is checked on its own, so one wrong kind does not hide the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.line));
    EXPECT_EQ(Classify_Line(c.line), c.kind);
  }
  // Any line that starts with "[" ends a section, even an unknown header or a lone bracket. Empty
  // lines and indented lines do not.
  EXPECT_TRUE(Ends_Section("[Note]"));
  EXPECT_TRUE(Ends_Section("["));
  EXPECT_FALSE(Ends_Section(""));
  EXPECT_FALSE(Ends_Section(" [Words]"));
}

// The "{1 2}b\tx" row: digit 1 is read, the space ends the weight, the reader skips to "}", "b"
// becomes the short form, the TAB is taken as the separator, and "x" is the text. Without a "}"
// after the space, as in "{5 a\tx", the line is bad.
TEST(GlossaryFormatEntry, WordLinesReadWithTheLoaderLimits) {
  const struct {
    std::string line;
    std::optional<Reading> reading;
  } cases[] = {
      {"{     5} a\tapple", Reading{5, 0, "a", "apple"}},
      {"{    10} b\tbanana", Reading{10, 0, "b", "banana"}},
      {"a\t apple", Reading{9, 0, "a", "apple"}},  // condensed: the default weight
      {"{7}apple pie", Reading{7, 0, "apple", "pie"}},
      {"{x} a\tapple", Reading{9, 0, "a", "apple"}},
      {"{0} a\tapple", Reading{0, 0, "a", "apple"}},
      {"{}a\tx", Reading{9, 0, "a", "x"}},
      {"{1x2} a\tx", Reading{12, 0, "a", "x"}},   // other characters ignored
      {"{\t 7}a\tx", Reading{7, 0, "a", "x"}},    // blanks after "{" skipped
      {"{7\t8} a\tx", Reading{78, 0, "a", "x"}},  // a TAB does not end the weight
      {"{1 2}b\tx", Reading{1, 0, "b", "x"}},     // a space does; on to the "}"
      {"{1 junk} b\tx", Reading{1, 0, "b", "x"}},
      {"{5}\t\tb\tx", Reading{5, 0, "b", "x"}},
      {"a,apple", Reading{9, 0, "a", "apple"}},  // any character ends the short form
      {"a}apple", Reading{9, 0, "a", "apple"}},
      {"a\t\t apple pie\t ", Reading{9, 0, "a", "apple pie\t "}},
      {"{5} 1st\tfirst", Reading{5, 0, "1st", "first"}},
      {"-x'_\"\tjoined", Reading{9, 0, "-x'_\"", "joined"}},
      {"\xC9t\xE9\tsummer", Reading{9, 0, "\xC9t\xE9", "summer"}},
      {"a\t", std::nullopt},  // one letter and a TAB
      {"a\t \t", std::nullopt},
      {"apple", std::nullopt},    // a single word
      {"", std::nullopt},         // a blank line
      {"   a\tx", std::nullopt},  // no blanks skipped before the short form
      {".a\tx", std::nullopt},
      {"{", std::nullopt},
      {"{  ", std::nullopt},
      {"{5", std::nullopt},
      {"{5 a\tx", std::nullopt},  // no "}" after the space
      {"{5}", std::nullopt},
      {"{5}  ", std::nullopt},
      {"{5}.\tx", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.line));
    // The default weight passed is 9, not the loader's usual 5, so every row that falls back to
    // the default shows up plainly as 9.
    Expect_Reading(Read_Word_Entry(c.line, 9, Loader_Digit_Limits), c.reading);
  }
}

// Phrase lines add a savings number after the weight. Unlike the weight, savings must be digits
// followed directly by "}". Both "{5 12x}" and "{5 12 }" therefore fail, while a weight with no
// digits ("{abc 30}") still falls back to 9.
TEST(GlossaryFormatEntry, PhraseLinesReadWithTheLoaderLimits) {
  const struct {
    std::string line;
    std::optional<Reading> reading;
  } cases[] = {
      {"{   5    30} gm\tgood morning", Reading{5, 30, "gm", "good morning"}},
      {"{   5    55} tyvm\tthank you very much", Reading{5, 55, "tyvm", "thank you very much"}},
      {"{200000 999999} ab\tx", Reading{200000, 999999, "ab", "x"}},
      {"{5} ty\tthank you", Reading{5, 0, "ty", "thank you"}},
      {"ty\tthank you", Reading{9, 0, "ty", "thank you"}},
      {"{abc 30} gm\tx", Reading{9, 30, "gm", "x"}},
      {"{1 2}b\tx", Reading{1, 2, "b", "x"}},  // the word reader skips the 2
      {"{5 0}ab\tx", Reading{5, 0, "ab", "x"}},
      {"{7\t8 3} ab\tx", Reading{78, 3, "ab", "x"}},
      {"gm,good", Reading{9, 0, "gm", "good"}},
      {"{5 12x} ty\tthank you", std::nullopt},
      {"{5 12 } ty\tthank you", std::nullopt},
      {"{5 12", std::nullopt},
      {"{5 12}", std::nullopt},
      {"{5 12}  ", std::nullopt},
      {"{5 }  ty\tthank you", std::nullopt},  // "}" stands where the short form should
      {"2go\tto go", std::nullopt},           // a leading digit is taken for savings
      {"{5}", std::nullopt},
      {"{5 ", std::nullopt},
      {"ty\t", std::nullopt},
      {"ty", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.line));
    // The word rows above and these phrase rows use the same default weight of 9, so defaulted
    // weights compare the same way.
    Expect_Reading(Read_Phrase_Entry(c.line, 9, Loader_Digit_Limits), c.reading);
  }
}

// A number with more digits than the reader's limit, or beyond the signed
// 32-bit range, counts as absent: the default weight, or savings 0.
TEST(GlossaryFormatEntry, NumbersBeyondTheDigitLimitOrRangeAreAbsent) {
  // Thirty zeros and three hundred nines are enough to pass the condenser's digit limit and to
  // overflow 32 bits.
  const std::string zeros30(30, '0');
  const std::string nines300(300, '9');
  const struct {
    std::string line;
    bool phrase;
    Digit_Limits limits;
    std::int32_t weight;
    std::int32_t savings;
  } cases[] = {
      {"{" + std::string(39, '0') + "7} a\tx", false, Loader_Digit_Limits, 7, 0},
      {"{" + std::string(40, '0') + "7} a\tx", false, Loader_Digit_Limits, 9, 0},
      {"{" + zeros30 + "7} a\tx", false, Condenser_Digit_Limits, 7, 0},
      {"{2147483647} a\tx", false, Loader_Digit_Limits, Int32_Max, 0},
      {"{2147483648} a\tx", false, Loader_Digit_Limits, 9, 0},
      {"{" + nines300 + "} a\tx", false, Condenser_Digit_Limits, 9, 0},
      {"{2147483647 2147483647} ab\tx", true, Loader_Digit_Limits, Int32_Max, Int32_Max},
      {"{2147483648 2147483648} ab\tx", true, Loader_Digit_Limits, 9, 0},
      {"{00000000005 00000000003} ab\tx", true, Loader_Digit_Limits, 9, 0},
      {"{00000000005 00000000003} ab\tx", true, Condenser_Digit_Limits, 5, 3},
      {"{" + nines300 + " " + nines300 + "} ab\tx", true, Condenser_Digit_Limits, 9, 0},
  };
  // Under loader limits a word weight may have 40 digits: 39 zeros plus "7" reads 7, and one more
  // zero gives the default 9. Under the same limits an 11-digit phrase weight ("00000000005") is
  // already too long and its savings fall to 0. The condenser limits read that same line as 5 and
  // 3.
  for (const auto& c : cases) {
    // The trace shows only the first 60 characters, so the 300-digit rows stay readable.
    SCOPED_TRACE(c.line.substr(0, 60));
    // One table covers both readers; the phrase flag picks which one reads the line.
    const std::optional<Entry_Line> entry =
        c.phrase ? Read_Phrase_Entry(c.line, 9, c.limits) : Read_Word_Entry(c.line, 9, c.limits);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->weight, c.weight);
    EXPECT_EQ(entry->savings, c.savings);
    EXPECT_EQ(entry->text, "x");
  }
}

// Lengths at, one past, and far past Max_Short_Form. Both readers keep only the first
// Max_Short_Form characters but still find the text after the TAB, so the whole run is read past
// before the separator.
TEST(GlossaryFormatEntry, LongShortFormIsReadWholeAndCut) {
  for (std::size_t length : {Max_Short_Form, Max_Short_Form + 1, std::size_t{100000}}) {
    SCOPED_TRACE(length);
    const std::string run(length, 'q');
    const std::string line = "{5} " + run + "\texpansion";
    for (const std::optional<Entry_Line>& entry :
         {Read_Word_Entry(line, 5, Loader_Digit_Limits),
          Read_Phrase_Entry(line, 5, Loader_Digit_Limits)}) {
      ASSERT_TRUE(entry.has_value());
      EXPECT_EQ(entry->short_form, run.substr(0, Max_Short_Form));
      EXPECT_EQ(entry->text, "expansion");
    }
    // With no text after the long run, the word reader rejects the line just as it rejects
    // "apple".
    EXPECT_FALSE(Read_Word_Entry("{5} " + run, 5, Loader_Digit_Limits));
  }
}

// Read_Title looks for "Glossary" with exact case anywhere in the line and starts at the first
// space after it. It skips blanks, always takes the next character, and runs to a space. Digit
// runs then give the two numbers, each run ended by a non-digit. Zero, overflow or more than 92
// digits count as absent (5 and 7), and a word with no digit stops the reading. Example:
// "[Glossary fruit 9 3" takes 9, but the 3 has nothing after it, so second stays 7.
TEST(GlossaryFormatTitle, TheLoaderReadsTitleAndNumbers) {
  const std::string zeros91(91, '0');
  const struct {
    std::string line;
    std::optional<Title_Fields> fields;
  } cases[] = {
      {"[Glossary fruit 9 3]", Title_Fields{"fruit", 9, 3}},
      {"[Glossary fruit   5   6]", Title_Fields{"fruit", 5, 6}},
      {"[Glossary fruit]", Title_Fields{"fruit", 5, 7}},
      {"[Glossary my fruit 9 3]", Title_Fields{"my", 5, 7}},
      {"[Glossary fruit 0 0]", Title_Fields{"fruit", 5, 7}},
      {"[Glossary fruit 9x3]", Title_Fields{"fruit", 9, 3}},
      {"[Glossary fruit x 3]", Title_Fields{"fruit", 5, 7}},  // no digit, no step
      {"[Glossary fruit 9 3", Title_Fields{"fruit", 9, 7}},   // a run at the line end is lost
      {"[Glossary fruit 9", Title_Fields{"fruit", 5, 7}},
      {"[Glossary fruit", Title_Fields{"fruit", 5, 7}},
      {"[Glossary    fruit\tsalad  2]", Title_Fields{"fruit\tsalad", 2, 7}},
      {"[Glossary ", Title_Fields{"", 5, 7}},
      {"[Glossary \t ", Title_Fields{"", 5, 7}},
      {"[Glossary ]", Title_Fields{"]", 5, 7}},  // the first character is always taken
      {"[GlossaryBook fruit 2 3]", Title_Fields{"fruit", 2, 3}},
      {"[Glossary\tfruit 2 3]", Title_Fields{"2", 3, 7}},  // only a space follows "Glossary"
      {"[GLOSSARY x] Glossary fruit 4]", Title_Fields{"fruit", 4, 7}},
      {"[Glossary fruit 2147483647 1]", Title_Fields{"fruit", Int32_Max, 1}},
      {"[Glossary fruit 2147483648 1]", Title_Fields{"fruit", 5, 1}},
      {"[Glossary fruit " + zeros91 + "8 1]", Title_Fields{"fruit", 8, 1}},
      {"[Glossary fruit " + zeros91 + "08 1]", Title_Fields{"fruit", 5, 1}},
      {"[glossary fruit 9 3]", std::nullopt},
      {"[Glossary]", std::nullopt},
      {"[Glossary]x y", Title_Fields{"y", 5, 7}},  // the first space after "Glossary"
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.line));
    const std::optional<Title_Fields> got = Read_Title(c.line);
    // Presence is asserted first, so the fields below are only read when a title was expected and
    // found.
    ASSERT_EQ(got.has_value(), c.fields.has_value());
    if (!got) continue;
    EXPECT_EQ(got->title, c.fields->title);
    EXPECT_EQ(got->first, c.fields->first);
    EXPECT_EQ(got->second, c.fields->second);
  }
}

// The first two lines show the widths: each number takes a blank and at least three columns, so 5
// becomes "   5" and 1000 becomes " 1000". The loops check that every pair of short and wide
// numbers reads back exactly.
TEST(GlossaryFormatTitle, WrittenNumbersReadBackAsWritten) {
  EXPECT_EQ(Title_Line("fruit", 5, 6), "[Glossary fruit   5   6]");
  EXPECT_EQ(Title_Line("fruit", 1000, 2000), "[Glossary fruit 1000 2000]")
      << "numbers that fill their fields are kept apart";
  for (std::int32_t first : {1, 999, 1000, 123456}) {
    for (std::int32_t second : {1, 999, 1000, 123456}) {
      SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
      const std::optional<Title_Fields> got = Read_Title(Title_Line("fruit", first, second));
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->title, "fruit");
      EXPECT_EQ(got->first, first);
      EXPECT_EQ(got->second, second);
    }
  }
}

// The name is everything after "[include " with the final character dropped, whatever that
// character is. So "[include common" loses its last "n", and "[include " gives an empty name.
TEST(GlossaryFormatInclude, NameIsTheRestWithoutItsLastCharacter) {
  const struct {
    std::string line;
    std::string name;
  } cases[] = {
      {"[include common]", "common"},
      {"[INCLUDE my list]", "my list"},
      {"[include common", "commo"},
      {"[include ]", ""},
      {"[include ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(Classify_Line(c.line), Line_Kind::Include);
    EXPECT_EQ(Read_Include_Name(c.line), c.name);
  }
  // Include_Line adds the closing bracket that Read_Include_Name drops, so a name with spaces
  // round-trips.
  EXPECT_EQ(Include_Line("common"), "[include common]");
  EXPECT_EQ(Read_Include_Name(Include_Line("my list")), "my list");
}

// Here n counts characters other than spaces, and TABs count. A weight of 0 is written as 1 only
// when the expansion has no space ("hello", "elephant", "").
TEST(GlossaryFormatSavings, WeightAndSavingsFromTheExpansion) {
  const struct {
    std::int32_t weight;
    std::string expansion;
    std::int32_t weight_written;
    std::int64_t savings;
  } cases[] = {
      {5, "good morning", 5, 30},  // n = 11
      {5, "thank you", 5, 15},     // n = 8
      {5, "thank you very much", 5, 55},
      {0, "hello", 1, 5},   // n = 5, one word
      {0, "hi you", 0, 5},  // n = 5, two words
      {3, "hi", 3, 6},
      {0, "elephant", 1, 3},
      {0, "big cats", 0, 0},    // n = 7, two words: c stays 0
      {2, "a\t\t\tb", 2, 10},   // TABs count, n = 5
      {2, "a\t\t\t\tb", 2, 2},  // n = 6
      {0, "", 1, 0},
      {0, "     ", 0, 0},
      {Int32_Max, std::string(20005, 'x'), Int32_Max, std::int64_t{Int32_Max} * 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expansion.substr(0, 20) + " weight " + std::to_string(c.weight));
    // For the rows with n of six or more, savings are the written weight times (n − 5): 5 × (11 −
    // 5) = 30 for "good morning", 1 × 3 = 3 for "elephant". The last row gives Int32_Max × 20000,
    // which needs the 64-bit expected field.
    const Phrase_Statistics got = Compute_Savings(c.weight, c.expansion);
    EXPECT_EQ(got.weight, c.weight_written);
    EXPECT_EQ(got.savings, c.savings);
  }
}

// The example glossary "fruit" in full form, line by line, and condensed.
TEST(GlossaryFormatWriters, AFileNameBecomesATitleThatCannotBreakItsLine) {
  struct Case {
    const char* path;
    std::string title;
  } cases[] = {
      {"/g/fruit.list.glo", "fruit"},
      {"/g/Zo\xC3\xAB\xE2\x86\x92.glo", "Zo\xEB?"},
      {"/g/two\r\nlines.glo", "two  lines"},
      {"/g/a]b[c].glo", "ab[c"},
      {"/g/tab\tdel\x7F"
       "c1\xC2\x81.glo",
       "tab del c1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(File_Title(c.path), c.title);
    const std::string line = Title_Line(File_Title(c.path), 5, 6);
    // Whatever the name holds, the title line stays one line and its only "]" is the closing one.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(line.find(']'), line.size() - 1);
  }
}

TEST(GlossaryFormatWriters, FruitExampleLines) {
  // Each phrase line gets the weight and savings that Compute_Savings derives for weight 5, as a
  // loader would write them.
  const auto phrase = [](std::string_view short_form, std::string_view expansion) {
    const Phrase_Statistics s = Compute_Savings(5, expansion);
    return Full_Phrase_Line(s.weight, s.savings, short_form, expansion);
  };
  const std::vector<std::string> lines = {
      Title_Line("fruit", 5, 6),
      "",
      "",
      "[Words]",
      "",
      Full_Word_Line(5, 'a', "apple"),
      Full_Word_Line(10, 'b', "banana"),
      "",
      "[Phrases]",
      "",
      phrase("gm", "good morning"),
      "",
      phrase("ty", "thank you"),
      phrase("tyvm", "thank you very much"),
      "",
      "",
      "[end]",
      "",
      "",
  };
  std::string file;
  // Every line ends with CR LF, including the last blank ones, so the file ends in three line
  // breaks after "[end]".
  for (const std::string& line : lines) file += line + "\r\n";
  EXPECT_EQ(file,
            "[Glossary fruit   5   6]\r\n\r\n\r\n[Words]\r\n\r\n"
            "{     5} a\tapple\r\n{    10} b\tbanana\r\n\r\n[Phrases]\r\n\r\n"
            "{   5    30} gm\tgood morning\r\n\r\n"
            "{   5    15} ty\tthank you\r\n{   5    55} tyvm\tthank you very much\r\n"
            "\r\n\r\n[end]\r\n\r\n\r\n");

  const std::optional<Title_Fields> title = Read_Title(lines[0]);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->title, "fruit");
  EXPECT_EQ(title->first, 5);
  EXPECT_EQ(title->second, 6);

  // Condensing turns the five entry lines into their condensed form.
  const std::optional<Entry_Line> apple = Read_Word_Entry(lines[5], 5, Condenser_Digit_Limits);
  const std::optional<Entry_Line> banana = Read_Word_Entry(lines[6], 5, Condenser_Digit_Limits);
  ASSERT_TRUE(apple && banana);
  EXPECT_EQ(Condensed_Word_Line(apple->short_form, apple->text), "a\t apple");
  EXPECT_EQ(Condensed_Word_Line(banana->short_form, banana->text), "b\t banana");
  // Indices into lines of the three phrase entries; the blank lines between them are skipped.
  const std::pair<std::size_t, std::string> condensed_phrases[] = {
      {10, "gm\tgood morning"}, {12, "ty\tthank you"}, {13, "tyvm\tthank you very much"}};
  for (const auto& [index, want] : condensed_phrases) {
    const std::optional<Entry_Line> entry =
        Read_Phrase_Entry(lines[index], 5, Condenser_Digit_Limits);
    ASSERT_TRUE(entry.has_value()) << lines[index];
    EXPECT_EQ(Condensed_Phrase_Line(entry->short_form, entry->text), want);
  }
}

// A weight of 10000 or more widens its field (" 10000", "100000"). Savings above 999999 are
// written as 999999, even for 2^40.
TEST(GlossaryFormatWriters, FullLinesKeepTheirColumns) {
  const struct {
    std::string line;
    std::string want;
  } cases[] = {
      {Title_Line("fruit", 5, 6), "[Glossary fruit   5   6]"},
      {Title_Line("big", 123, 7), "[Glossary big 123   7]"},
      {Full_Word_Line(5, 'a', "apple"), "{     5} a\tapple"},
      {Full_Word_Line(999999, 'z', "zoo"), "{999999} z\tzoo"},
      {Full_Word_Line(1000000, 'a', "apple"), "{1000000} a\tapple"},
      {Full_Word_Line(0, 'a', "an apple \t"), "{     0} a\tan apple \t"},
      {Full_Phrase_Line(5, 30, "gm", "good morning"), "{   5    30} gm\tgood morning"},
      {Full_Phrase_Line(9999, 99999, "ab", "x"), "{9999 99999} ab\tx"},
      {Full_Phrase_Line(10000, 5, "ab", "x"), "{ 10000     5} ab\tx"},
      {Full_Phrase_Line(99999, 0, "ab", "x"), "{ 99999     0} ab\tx"},
      {Full_Phrase_Line(100000, 7, "ab", "x"), "{100000      7} ab\tx"},
      {Full_Phrase_Line(200000, 5000000, "ab", "x"), "{200000 999999} ab\tx"},
      {Full_Phrase_Line(12345678, 5, "ab", "x"), "{12345678      5} ab\tx"},
      // Savings that fill their field get a blank of their own.
      {Full_Phrase_Line(1000, 100000, "ab", "x"), "{1000 100000} ab\tx"},
      {Full_Phrase_Line(10000, 350000, "ab", "x"), "{ 10000 350000} ab\tx"},
      {Full_Phrase_Line(5, 999999, "ab", "x"), "{   5 999999} ab\tx"},
      {Full_Phrase_Line(5, std::int64_t{1} << 40, "ab", "x"), "{   5 999999} ab\tx"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, c.want);
}

// Whatever a writer puts in a full phrase line, the loader reads back: the
// weight, and the savings as written (capped at 999,999).
TEST(GlossaryFormatWriters, FullPhraseLinesReadBackAsWritten) {
  // Weights run up to Int32_Max, past every column width, so each width change is read back.
  // Savings include 5000000, which is written capped.
  for (std::int32_t weight : {0, 5, 9999, 10000, 99999, 100000, 999999, 1000000, Int32_Max}) {
    for (std::int64_t savings : {0LL, 99999LL, 100000LL, 999999LL, 5000000LL}) {
      const std::string line = Full_Phrase_Line(weight, savings, "tyvm", "thank you very much");
      SCOPED_TRACE(line);
      const std::optional<Entry_Line> entry = Read_Phrase_Entry(line, 5, Loader_Digit_Limits);
      ASSERT_TRUE(entry.has_value());
      EXPECT_EQ(entry->weight, weight);
      // The reader returns the capped 999999, not the savings passed to the writer.
      EXPECT_EQ(entry->savings, std::min<std::int64_t>(savings, 999999));
      EXPECT_EQ(entry->short_form, "tyvm");
      EXPECT_EQ(entry->text, "thank you very much");
    }
  }
}

// A condensed word line indexes by the short form's first character, folded to lowercase. A short
// form that gives no letter — a digit, "-", an apostrophe, \xD7 or empty — makes no line. The text
// is cut to 255 characters, and the viewer form has no blank after the TAB.
TEST(GlossaryFormatWriters, CondensedAndViewerLines) {
  const std::string long_word(300, 'w');
  EXPECT_EQ(Condensed_Word_Line("apple", "apple pie"), "a\t apple pie");
  EXPECT_EQ(Viewer_Word_Line("apple", "apple pie"), "a\tapple pie");
  EXPECT_EQ(Condensed_Word_Line("Apple", "Apple"), "a\t Apple");
  EXPECT_EQ(Condensed_Word_Line("\xC9t\xE9", "\xC9t\xE9"), "e\t \xC9t\xE9");
  EXPECT_EQ(Viewer_Word_Line("\x8Aki", "ski"), "s\tski");
  EXPECT_EQ(Condensed_Word_Line("a", long_word), "a\t " + long_word.substr(0, 255));
  EXPECT_EQ(Viewer_Word_Line("a", long_word), "a\t" + long_word.substr(0, 255));
  for (std::string_view short_form : {"1st"sv, "-x"sv, "'tis"sv, "\xD7"sv, ""sv}) {
    SCOPED_TRACE(short_form);
    EXPECT_FALSE(Condensed_Word_Line(short_form, "word"));
    EXPECT_FALSE(Viewer_Word_Line(short_form, "word"));
  }

  // Phrase lines cut only the short form to 255 characters; the 20000-character expansion is
  // written whole.
  const std::string long_expansion(20000, 'e');
  EXPECT_EQ(Condensed_Phrase_Line("gm", "good morning"), "gm\tgood morning");
  EXPECT_EQ(Condensed_Phrase_Line(long_word, long_expansion),
            long_word.substr(0, 255) + "\t" + long_expansion);

  // Condensed lines read back as the same entries, with the default weight.
  const std::string word_line = *Condensed_Word_Line("apple", "apple pie");
  const std::optional<Entry_Line> word = Read_Word_Entry(word_line, 5, Condenser_Digit_Limits);
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(word->weight, 5);
  EXPECT_EQ(word->short_form, "a");
  EXPECT_EQ(word->text, "apple pie");
  const std::string phrase_line = Condensed_Phrase_Line("gm", "good morning");
  const std::optional<Entry_Line> phrase =
      Read_Phrase_Entry(phrase_line, 5, Condenser_Digit_Limits);
  ASSERT_TRUE(phrase.has_value());
  EXPECT_EQ(phrase->weight, 5);
  EXPECT_EQ(phrase->savings, 0);
  EXPECT_EQ(phrase->short_form, "gm");
  EXPECT_EQ(phrase->text, "good morning");
}

}  // namespace
}  // namespace zz
