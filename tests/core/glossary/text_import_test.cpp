/*
 * Checks Text_To_Glossary and Formulas_To_Glossary, which read a text file and write a glossary. A
 * plain line becomes a one-word entry or a phrase keyed by its initials, and a line such as
 * "brb=be right back" becomes an entry with that short form. The TextImport fixture writes the
 * input into a temporary directory and runs one import. It checks that the import shows no
 * message, adds no note and leaves the cursor trace "BA", then returns the written file.
 * Entries_Of reduces that file to the entry lines of its two sections, so cases compare only what
 * was imported. The last tests drive the line helpers on a TGlossary directly.
 */
#include "glossary/text_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file_io.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {



using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// Text_To_Glossary or Formulas_To_Glossary.
using Import_Function = bool (*)(User_Interface&, const std::string&, std::string&, Import_Notes&,
                                 Write_Form);

// The entries of a written glossary: each entry line without its statistics
// prefix, that is short form (or index letter), TAB and text.
struct Entries {
  // Entry lines of the Words section in file order, each without its "{...} " prefix.
  std::vector<std::string> words;
  std::vector<std::string> phrases;
  // The defaulted comparison lets EXPECT_EQ compare both lists at once.
  bool operator==(const Entries&) const = default;
};

// gtest finds PrintTo by argument-dependent lookup, because it sits in the namespace of Entries,
// and uses it to print a failed comparison with each line quoted.
void PrintTo(const Entries& entries, std::ostream* out) {
  *out << "words {";
  for (const std::string& w : entries.words) *out << " \"" << w << "\"";
  *out << " } phrases {";
  for (const std::string& p : entries.phrases) *out << " \"" << p << "\"";
  *out << " }";
}

// Splits on CR LF only. "[Words]" and "[Phrases]" open a section, and any other line starting with
// "[" closes it. Inside a section, a line starting with "{" adds the text after its first "} ".
// For example, "{  10    20} ny\tNew York" under [Phrases] adds "ny\tNew York".
Entries Entries_Of(const std::string& glossary) {
  Entries entries;
  std::vector<std::string>* section = nullptr;
  std::size_t start = 0;
  while (start < glossary.size()) {
    std::size_t end = glossary.find("\r\n", start);
    // A last line without CR LF runs to the end of the string; start then passes the size, which
    // ends the loop.
    if (end == std::string::npos) end = glossary.size();
    const std::string line = glossary.substr(start, end - start);
    start = end + 2;
    if (line == "[Words]") {
      section = &entries.words;
    } else if (line == "[Phrases]") {
      section = &entries.phrases;
    } else if (line.starts_with("[")) {
      section = nullptr;
    } else if (section != nullptr && line.starts_with("{")) {
      section->push_back(line.substr(line.find("} ") + 2));
    }
  }
  return entries;
}

// The glossary that holds only the title line.
std::string Title_Only(const std::string& title) {
  // The complete file written when no entry is taken: the title with 5 and 6, empty Words and
  // Phrases sections, and "[end]" with its blank lines.
  return Lines({"[Glossary " + title + "   5   6]", "", "", "[Words]", "", "", "[Phrases]", "",
                "[end]", "", ""});
}

class TextImport : public testing::Test {
 protected:
  // Imports bytes as the file input.txt with the import given; expects success
  // without a message and returns the glossary written.
  std::string Import(std::string_view bytes, Import_Function import = Text_To_Glossary) {
    // notes_ is cleared first, so a note from an earlier import in the same test cannot fail the
    // check below.
    Write_File(input_, std::string(bytes));
    notes_.clear();
    EXPECT_TRUE(import(ui_, input_, output_, notes_, Write_Form::Full));
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_TRUE(notes_.empty());
    // "BA" is the busy cursor followed by the arrow, the trace every successful import must leave.
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    return Read_File(output_);
  }
  // Expects the import of bytes to fail with "Improper file format" and to
  // write nothing.
  void Expect_Format_Error(std::string_view bytes, Import_Function import = Text_To_Glossary) {
    Write_File(input_, std::string(bytes));
    EXPECT_FALSE(import(ui_, input_, output_, notes_, Write_Form::Full));
    EXPECT_TRUE(notes_.empty());
    test::Expect_One_Message(ui_, "Improper file format", input_, Mb::Icon_Warning);
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    // A failing import leaves no output file, even when earlier lines of the input were good.
    EXPECT_FALSE(File_Exists(output_));
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
  Import_Notes notes_;
  // input_ and output_ are built from dir_. This works because members are initialized in
  // declaration order and dir_ comes first.
  std::string input_ = dir_.File("input.txt");
  std::string output_ = dir_.File("out.glo");
};

// "3 little pigs" gives the initials 3, l and p, and the leading digit adds n, so the short form
// is "n3lp". In "42 !" the "!" gives no initial, which leaves "n4": two characters, so still a
// phrase. "Hello !" leaves only "h", and a one-character short form makes no phrase, so that line
// is skipped. A single word becomes a word entry under its lowercase first letter.
TEST_F(TextImport, TurnsEachLineIntoAWordOrAPhrase) {
  struct Case {
    const char* name;
    std::string line;
    Entries expected;
  } cases[] = {
      {"spaces around one word are trimmed", "   Hello  ", {{"h\tHello"}, {}}},
      {"two words: a phrase of their initials", "New York", {{}, {"ny\tNew York"}}},
      {"a leading digit gets an n", "3 little pigs", {{}, {"n3lp\t3 little pigs"}}},
      {"a lone digit word is two characters with its n", "42 !", {{}, {"n4\t42 !"}}},
      {"one initial only: skipped", "Hello !", {}},
      {"braced text gives no initials but stays in the expansion",
       "{Command} Open the door",
       {{}, {"otd\t{Command} Open the door"}}},
      {"only braced text and one word: skipped", "{b}Bold {i}", {}},
      {"a first character that is no letter: skipped", "123", {}},
      {"a leading hyphen: skipped", "-x", {}},
      {"a leading quotation mark: skipped", "\"x", {}},
      {"joined words are one word", "e-mail", {{"e\te-mail"}, {}}},
      {"an apostrophe joins", "don't", {{"d\tdon't"}, {}}},
      {"a tab separates initials but only a space makes a phrase",
       "one\ttwo three",
       {{}, {"ott\tone\ttwo three"}}},
      {"a line of tab-separated words is one word", "one\ttwo", {{"o\tone\ttwo"}, {}}},
      {"a leading tab is not trimmed", "\tHello", {}},
      {"a trailing tab is not trimmed", "Hello\t ", {{"h\tHello\t"}, {}}},
      {"an accented capital files under its base letter", "\xC9lan", {{"e\t\xC9lan"}, {}}},
      {"accents fold in the initials", "\xC9lan vital", {{}, {"ev\t\xC9lan vital"}}},
      {"a 0 byte ends the line", std::string("ab\0cd ef", 8), {{"a\tab"}, {}}},
      {"a 0 byte first leaves nothing", std::string("\0cd", 3), {}},
      {"only spaces", "     ", {}},
  };
  // ui_ is replaced for each case so its messages and cursor trace start empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    EXPECT_EQ(Entries_Of(Import(c.line + "\r\n")), c.expected);
  }
}

// Lines that repeat after trimming count as the same line. The two "Hello" lines give weight 10,
// and the two "New York" lines give weight 10 with savings 20. The title is the input's base name,
// and the words come out a before h, not in input order.
TEST_F(TextImport, WritesTitleWordsAndPhrasesAndAddsTheWeightsOfRepeatedLines) {
  const std::string glossary = Import("Hello\r\nNew York\r\n  Hello\r\nNew York  \r\napple\r\n");
  EXPECT_EQ(glossary, Lines({
                          "[Glossary input   5   6]",
                          "",
                          "",
                          "[Words]",
                          "",
                          "{     5} a\tapple",
                          "{    10} h\tHello",
                          "",
                          "[Phrases]",
                          "",
                          "{  10    20} ny\tNew York",
                          "",
                          "",
                          "[end]",
                          "",
                          "",
                      }));
}

// All four forms must give the same entries. In the mixed case the empty lines are skipped, and
// the last line is read without a line end.
TEST_F(TextImport, EndsLinesAtCrLfAtLfAndAtCr) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF", "alpha\r\nbeta\r\ngamma one\r\n"},
      {"LF", "alpha\nbeta\ngamma one\n"},
      {"CR", "alpha\rbeta\rgamma one\r"},
      {"mixed, blank lines between, no end on the last line", "alpha\n\r\nbeta\r\r\n\ngamma one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    EXPECT_EQ(Entries_Of(Import(c.bytes)), (Entries{{"a\talpha", "b\tbeta"}, {"go\tgamma one"}}));
  }
}

// Input with no entry line, even input made only of spaces and line ends, still writes the
// complete empty glossary.
TEST_F(TextImport, EmptyInputOrBlankLinesGiveJustTheTitle) {
  for (const std::string_view bytes : {"", "\r\n\r\n", "  \n\r \r\n    "}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ui_ = Scripted_UI();
    EXPECT_EQ(Import(bytes), Title_Only("input"));
  }
}

// A line of exactly Max_Line_Length is taken, and the line after it is still read. Both the word
// and the phrase keep only the first Max_Expansion_Length characters of their text.
TEST_F(TextImport, TakesLinesOfUpToThirtyTwoThousandCharacters) {
  const std::string longest(Max_Line_Length, 'a');
  // The word and the expansion keep their first 31,950 characters.
  const std::string kept(Max_Expansion_Length, 'a');
  EXPECT_EQ(Entries_Of(Import(longest + "\r\nzebra")), (Entries{{"a\t" + kept, "z\tzebra"}, {}}));

  ui_ = Scripted_UI();
  const std::string phrase = "b " + std::string(Max_Line_Length - 2, 'c');
  EXPECT_EQ(Entries_Of(Import(phrase)),
            (Entries{{}, {"bc\t" + phrase.substr(0, Max_Expansion_Length)}}));
}

// One character over Max_Line_Length fails the whole import, so the good line "first" is not
// written either.
TEST_F(TextImport, StopsAtALineOfMoreThanThirtyTwoThousandCharacters) {
  Expect_Format_Error("first\r\n" + std::string(Max_Line_Length + 1, 'a'));
}

// The long line is the 0 byte plus Max_Line_Length letters, one over the limit.
// Formulas_To_Glossary rejects it the same way.
TEST_F(TextImport, StopsAtALongLineBetweenGoodOnes) {
  // A 0 byte early in the line does not shorten it for the limit.
  Expect_Format_Error(
      std::string("first\r\n\0", 8) + std::string(Max_Line_Length, 'a') + "\r\nlast\r\n",
      Formulas_To_Glossary);
}

// text (ASCII and Latin-1 letters only) in UTF-16 with its byte-order mark,
// and an odd byte after it when odd is given.
std::string Utf16(std::u16string_view text, bool big_endian, std::string_view odd = "") {
  // The byte-order mark comes first, then each 16-bit unit as two bytes, high byte first for
  // big-endian. "N", unit 0x004E, becomes 4E 00 little-endian and 00 4E big-endian. odd is
  // appended raw, leaving a final byte with no partner.
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes + std::string(odd);
}

// Detection looks at the whole text. Well-formed UTF-8, with or without its mark, and UTF-16 with
// its mark are converted. Text without a mark that breaks the UTF-8 rules, even only at its last
// byte, is taken byte for byte as Windows-1252. So are UTF-16 mark bytes that do not open the
// file. The mark itself never reaches an entry.
TEST_F(TextImport, ReadsUtf8AndUtf16AsTheLettersTheyHold) {
  // The example of a word list in UTF-8: each accented letter is one
  // Windows-1252 byte, and initials and index letters see the letters.
  const Entries french{{"c\tcaf\xE9",
                        "u\t\xDC"
                        "ber"},
                       {"nr\tna\xEFve r\xE9sum\xE9"}};
  struct Case {
    const char* name;
    std::string bytes;
    Import_Function import;
    Entries expected;
  } cases[] = {
      {"UTF-8 without a byte-order mark",
       "caf\xC3\xA9\nna\xC3\xAFve r\xC3\xA9sum\xC3\xA9\n\xC3\x9C"
       "ber\n",
       Text_To_Glossary, french},
      {"the same in Windows-1252 is read byte for byte",
       "caf\xE9\r\nna\xEFve r\xE9sum\xE9\r\n\xDC"
       "ber",
       Text_To_Glossary, french},
      {"UTF-8 with its byte-order mark, which reaches no entry",
       "\xEF\xBB\xBF\xC3\xA0 bient\xC3\xB4t\r\n\xC3\x89"
       "cole normale\r\n",
       Text_To_Glossary,
       {{},
        {"ab\t\xE0 bient\xF4t",
         "en\t\xC9"
         "cole normale"}}},
      {"a byte-order mark before a formula",
       "\xEF\xBB\xBF"
       "brb=be right back\r\n",
       Formulas_To_Glossary,
       {{}, {"brb\tbe right back"}}},
      {"UTF-16 little-endian",
       Utf16(u"New York\r\nZo\u00EB\r\n", false),
       Text_To_Glossary,
       {{"z\tZo\xEB"}, {"ny\tNew York"}}},
      {"UTF-16 big-endian",
       Utf16(u"brb=be right back\r\nw=word", true),
       Formulas_To_Glossary,
       {{"w\tword"}, {"brb\tbe right back"}}},
      {"a text that is not well-formed UTF-8 is Windows-1252, the sequences that look like "
       "UTF-8 included",
       "\xC3\xA9t\xE9\r\n",
       Text_To_Glossary,
       {{"a\t\xC3\xA9t\xE9"}, {}}},
      {"a UTF-8 sequence cut off at the end makes the text Windows-1252",
       "caf\xC3",
       Text_To_Glossary,
       {{"c\tcaf\xC3"}, {}}},
      {"UTF-16 byte-order mark bytes in the middle are Windows-1252",
       "ab\xFF\xFE\r\n",
       Text_To_Glossary,
       {{"a\tab\xFF\xFE"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    EXPECT_EQ(Entries_Of(Import(c.bytes, c.import)), c.expected);
  }
}

// 0x80 alone is not well-formed UTF-8, so this file is read as Windows-1252, and each line's byte
// must reappear unchanged in its entry.
TEST_F(TextImport, APureWindows1252ListIsReadExactlyAsBefore) {
  // Every byte but the line ends, in lines that each begin with a letter.
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) bytes += "x" + std::string(1, static_cast<char>(b)) + "\r\n";
  const std::string glossary = Import(bytes);
  for (int b = 0x80; b <= 0xFF; ++b) {
    // Streaming b names the byte whose line is missing.
    EXPECT_NE(glossary.find("} x\tx" + std::string(1, static_cast<char>(b)) + "\r\n"),
              std::string::npos)
        << b;
  }
}

TEST_F(TextImport, LeavesOutLinesWithCharactersWindows1252LacksAndSaysWhich) {
  struct Case {
    const char* name;
    std::string bytes;
    Import_Function import;
    Entries expected;
    std::string note;  // "{}" stands for the input's path
  } cases[] = {
      {"one line, UTF-8",
       "caf\xC3\xA9\r\n\xE2\x86\x92 arrow\r\nNew York\r\n",
       Text_To_Glossary,
       {{"c\tcaf\xE9"}, {"ny\tNew York"}},
       "1 line of {} holds characters that a glossary cannot hold and was left out: line 2."},
      {"lines counted with blank ones, a character outside the BMP",
       "ab=\xF0\x9F\x98\x80 smile\n\nbrb=be right back\n\xCE\xA9=omega\n",
       Formulas_To_Glossary,
       {{}, {"brb\tbe right back"}},
       "2 lines of {} hold characters that a glossary cannot hold and were left out: lines 1, "
       "4."},
      {"an odd last byte of UTF-16",
       Utf16(u"New York\r\nZo", false, "x"),
       Text_To_Glossary,
       {{}, {"ny\tNew York"}},
       "1 line of {} holds characters that a glossary cannot hold and was left out: line 2."},
      {"a lone surrogate of UTF-16",
       Utf16(u"ab\xD800\r\nword", true),
       Text_To_Glossary,
       {{"w\tword"}, {}},
       "1 line of {} holds characters that a glossary cannot hold and was left out: line 1."},
      {"ill-formed UTF-8 after its byte-order mark",
       "\xEF\xBB\xBFgood\r\nbad\xFF\r\n",
       Text_To_Glossary,
       {{"g\tgood"}, {}},
       "1 line of {} holds characters that a glossary cannot hold and was left out: line 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    Write_File(input_, c.bytes);
    Import_Notes notes;
    ASSERT_TRUE(c.import(ui_, input_, output_, notes, Write_Form::Full));
    EXPECT_TRUE(ui_.Messages().empty()) << "the note waits for the command";
    EXPECT_EQ(Entries_Of(Read_File(output_)), c.expected);
    ASSERT_EQ(notes.size(), 1u);
    std::string note = c.note;
    // The temporary path is known only at run time, so it takes the place of "{}" here.
    note.replace(note.find("{}"), 2, input_);
    EXPECT_EQ(notes[0].text, note);
    EXPECT_EQ(notes[0].caption, "Lines left out");
  }
}

TEST_F(TextImport, TheNoteListsTheFirstTenLinesLeftOut) {
  std::string bytes;
  for (int i = 1; i <= 13; ++i)
    bytes += "word\r\n\xE2\x82\xAC\xE2\x86\x92 and " + std::to_string(i) + "\r\n";
  Write_File(input_, bytes);
  ASSERT_TRUE(Text_To_Glossary(ui_, input_, output_, notes_));
  ASSERT_EQ(notes_.size(), 1u);
  EXPECT_EQ(notes_[0].text, "13 lines of " + input_ +
                                " hold characters that a glossary cannot hold and were left out: "
                                "lines 2, 4, 6, 8, 10, 12, 14, 16, 18, 20 and 3 more.");
}

TEST_F(TextImport, LinesAreMeasuredInWindows1252) {
  // 32,000 two-byte letters are 64,000 bytes of UTF-8 but a line of 32,000.
  std::string longest;
  for (std::size_t i = 0; i < Max_Line_Length; ++i) longest += "\xC3\xA9";
  EXPECT_EQ(Entries_Of(Import(longest)).words,
            std::vector<std::string>{"e\t" + std::string(Max_Expansion_Length, '\xE9')});
  // A line of 32,001 characters in UTF-16 is too long.
  ui_ = Scripted_UI();
  // Import above already wrote out.glo, so the failed import is checked against a new name that
  // must stay absent.
  output_ = dir_.File("long.glo");
  Expect_Format_Error(Utf16(std::u16string(Max_Line_Length + 1, u'a'), false));
}

// The file name holds a line end, a closing bracket and control characters, yet the title stays on
// one line as "two lines  name", with ".txt" removed.
TEST_F(TextImport, ATitleFromAFileNameCannotBreakItsLine) {
  input_ = dir_.File("two\nlines]\x7F\tname.txt");
  EXPECT_EQ(Import("word"), Lines({"[Glossary two lines  name   5   6]", "", "", "[Words]", "",
                                   "{     5} w\tword", "", "[Phrases]", "", "[end]", "", ""}));
}

// Everything from the first dot is dropped, so ".list.txt" goes entirely. Each of the two
// characters Windows-1252 lacks becomes "?".
TEST_F(TextImport, TitleIsTheInputBaseNameInWindows1252) {
  // U+00EB is in Windows-1252, the arrow and the omega are not.
  input_ = dir_.File("Zo\xC3\xAB\xE2\x86\x92\xCE\xA9.list.txt");
  EXPECT_EQ(Import("word"), Lines({"[Glossary Zo\xEB??   5   6]", "", "", "[Words]", "",
                                   "{     5} w\tword", "", "[Phrases]", "", "[end]", "", ""}));
}

// Both a missing file and a directory fail before any output. Each raises one "Error opening file"
// message captioned with the path, flagged only with the warning icon, and leaves the trace "A".
TEST_F(TextImport, MissingInputShowsErrorOpeningFileAndWritesNothing) {
  for (const std::string& path : {dir_.File("missing.txt"), dir_.Path()}) {
    SCOPED_TRACE(path);
    for (const Import_Function import : {Text_To_Glossary, Formulas_To_Glossary}) {
      Scripted_UI ui;
      EXPECT_FALSE(import(ui, path, output_, notes_, Write_Form::Full));
      ASSERT_EQ(ui.Messages().size(), 1u);
      EXPECT_EQ(ui.Messages()[0].text, "Error opening file");
      EXPECT_EQ(ui.Messages()[0].caption, path);
      EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Warning);
      // No busy cursor was shown, but the arrow is restored on this path too.
      EXPECT_EQ(ui.Cursor_Trace(), "A");
      EXPECT_FALSE(File_Exists(output_));
    }
  }
}

// A missing output folder makes Text_To_Glossary throw EInOutError, yet the trace "BA" shows the
// arrow was restored before the exception left.
TEST_F(TextImport, AGlossaryThatCannotBeStoredThrowsAfterTheArrowCursor) {
  Write_File(input_, "word\r\n");
  std::string output = dir_.File("no/such/folder/out.glo");
  EXPECT_THROW(Text_To_Glossary(ui_, input_, output, notes_), EInOutError);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// output_ is passed by reference. With the read-only file left as it was and the question answered
// Cancel, the import writes out2.glo instead, reports success and leaves that name in output_.
TEST_F(TextImport, TheCallerLearnsTheNameTheGlossaryWasSavedUnder) {
  Write_File(input_, "word\r\n");
  Write_File(output_, "old");
  test::Set_Read_Only(output_, true);
  ui_.Answer_Next(Answer::Cancel);
  const std::string asked_for = output_;
  ASSERT_TRUE(Text_To_Glossary(ui_, input_, output_, notes_));
  EXPECT_EQ(output_, dir_.File("out2.glo"));
  EXPECT_EQ(Read_File(asked_for), "old");
  EXPECT_NE(Read_File(output_).find("{     5} w\tword"), std::string::npos);
}

// The line is split at the first "=". The short form keeps only letters and digits, lowercased,
// accents folded, at most 20. The expansion loses the spaces after "=" and at its end. A leading
// digit moves to the end ("2go" gives "go2"), and digits alone get an n ("n123"). A one-character
// short form with one word makes a word entry. A one-character short form with several words, or
// any one-character expansion, is skipped.
TEST_F(TextImport, FormulasGiveWordsAndPhrases) {
  struct Case {
    const char* name;
    std::string line;
    Entries expected;
  } cases[] = {
      {"a phrase", "brb=be right back", {{}, {"brb\tbe right back"}}},
      {"marks and spaces leave the short form, the spaces after = the expansion",
       "W.F.H. = working from home",
       {{}, {"wfh\tworking from home"}}},
      {"one character and one word: a word entry", "w=word", {{"w\tword"}, {}}},
      {"two characters and one word: a phrase", "wd=word", {{}, {"wd\tword"}}},
      {"one character and several words: skipped", "b=be right back", {}},
      {"a one-character expansion: skipped", "abc=x", {}},
      {"a leading digit moves to the end", "2go=to go", {{}, {"go2\tto go"}}},
      {"digits only get an n", "123=one two three", {{}, {"n123\tone two three"}}},
      {"the short form keeps 20 characters",
       "abcdefghijklmnopqrstuvwxyz=the alphabet",
       {{}, {"abcdefghijklmnopqrst\tthe alphabet"}}},
      {"no =", "no formula here", {}},
      {"a=b=c: one character and no single word", "a=b=c", {}},
      {"later = stay, trailing spaces go", "ab=c=d  ", {{}, {"ab\tc=d"}}},
      {"tabs and inner spaces stay", "ab=\tx  y", {{}, {"ab\t\tx  y"}}},
      {"accents fold in the short form only",
       "\xC7"
       "a=\xE7"
       "a va",
       {{},
        {"ca\t\xE7"
         "a va"}}},
      {"an empty expansion adds nothing", "x=", {}},
      {"only spaces after = add nothing", "xy=   ", {}},
      {"an empty short form adds nothing", "=word", {}},
      {"no letter or digit on the left adds nothing", "?! = word", {}},
      {"a 0 byte ends the line", std::string("ab=cd\0ef gh", 11), {{}, {"ab\tcd"}}},
      {"a 0 byte before the =", std::string("ab\0=cd", 6), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    EXPECT_EQ(Entries_Of(Import(c.line + "\r\n", Formulas_To_Glossary)), c.expected);
  }
}

// Both repeats are counted: "w" reaches weight 10, and "ty" weight 10 with savings 30. The blank
// line and the mixed line ends change nothing.
TEST_F(TextImport, FormulaFileWithRepeatsAndItsTitle) {
  EXPECT_EQ(Import("ty=thank you\nw=word\n\nty=thank you\r\nw=word", Formulas_To_Glossary),
            Lines({
                "[Glossary input   5   6]",
                "",
                "",
                "[Words]",
                "",
                "{    10} w\tword",
                "",
                "[Phrases]",
                "",
                "{  10    30} ty\tthank you",
                "",
                "",
                "[end]",
                "",
                "",
            }));
}

// In the text import, braced text gives no initial. Add_Initials_Phrase instead takes the "b" of
// "{b}" into the short form "bbt", while Add_Phrase_Line gives "bt", and both entries share one
// expansion. Write produces the file read back below.
TEST_F(TextImport, InitialsPhraseTakesBracedTextIntoTheShortForm) {
  TGlossary glossary(ui_, output_);
  EXPECT_TRUE(Add_Initials_Phrase(glossary, "{b}Bold text"));
  EXPECT_TRUE(Add_Phrase_Line(glossary, "{b}Bold text"));
  EXPECT_FALSE(Add_Initials_Phrase(glossary, "Hello !"));
  EXPECT_TRUE(Add_File_Title(glossary, "/some/folder/braces.txt"));
  ASSERT_TRUE(glossary.Write());
  EXPECT_EQ(Entries_Of(Read_File(output_)),
            (Entries{{}, {"bbt\t{b}Bold text", "bt\t{b}Bold text"}}));
}

// Fills both lists to Max_Entries. text(i) writes i in base 26 with letters, right to left, so 0
// is "aaaaa" and 27 is "aaabb".
TEST_F(TextImport, LineOperationsIgnoreTheirLineOnceTheListIsFull) {
  TGlossary glossary(ui_, output_);
  // Distinct five-letter texts counting up from aaaaa.
  auto text = [](std::size_t i) {
    std::string letters(5, 'a');
    for (std::size_t at = 5; at-- > 0; i /= 26) letters[at] = static_cast<char>('a' + i % 26);
    return letters;
  };
  std::string short_form;
  for (std::size_t i = 0; i < TGlossary::Max_Entries; ++i) {
    const std::string t = text(i);
    ASSERT_TRUE(glossary.Add_Word(5, t, t));
    short_form = "ab";
    ASSERT_TRUE(glossary.Add_Phrase(0, 5, short_form, t));
  }
  // Neither new entries nor repeats of held ones are taken, and nothing is said.
  EXPECT_FALSE(Add_Word_Line(glossary, "zebra"));
  EXPECT_FALSE(Add_Word_Line(glossary, "aaaaa"));
  EXPECT_FALSE(Add_Phrase_Line(glossary, "new phrase"));
  EXPECT_FALSE(Add_Initials_Phrase(glossary, "new phrase"));
  EXPECT_FALSE(Add_Phrase_Line(glossary, "a b"));
  EXPECT_TRUE(ui_.Messages().empty());
  // Both counts stay at the limit, so none of the calls above added an entry.
  EXPECT_EQ(glossary.Word_Count(), TGlossary::Max_Entries);
  EXPECT_EQ(glossary.Phrase_Count(), TGlossary::Max_Entries);
}

// The example inputs sit in examples, two levels above ZZ_TEST_DATA. Each written glossary must
// equal its recorded file byte for byte.
TEST_F(TextImport, ImportsTheExamplesAsRecorded) {
  struct Case {
    const char* input;
    Import_Function import;
    const char* expected;
  } cases[] = {
      {"words.txt", Text_To_Glossary, "words_example.glo"},
      {"formulas.txt", Formulas_To_Glossary, "formulas_example.glo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Scripted_UI ui;
    const std::string input = std::string(ZZ_TEST_DATA) + "/../../examples/" + c.input;
    ASSERT_TRUE(c.import(ui, input, output_, notes_, Write_Form::Full));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Read_File(output_), Read_File(std::string(ZZ_TEST_DATA) + "/" + c.expected));
  }
}

}  // namespace
}  // namespace zz
