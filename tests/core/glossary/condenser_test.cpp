/*
 * Checks Condense, which scans a glossary file and writes a condensed copy, and Post_Import_Step,
 * which uses the settings to decide whether to condense a file in place. Condense takes a UI for
 * messages and the cursor trace, an input path, an output path passed by reference because a
 * read-only target can be redirected to a new name, and a set of Scan_Handlers that produce the
 * output lines. Fruit_Full and Fruit_Condensed are a matching pair of texts before and after
 * condensing, and Lines ends each given line with CR LF. A scan that starts must leave the cursor
 * trace "BA", and a failing scan must leave every file as it was.
 */
#include "glossary/condenser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file_io.h"
#include "support/file_size_limit.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Fruit_Condensed;
using test::Fruit_Full;
using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

class Condenser_Fixture : public ::testing::Test {
 protected:
  // Condenses the file in.glo holding bytes into out.glo with the condense set.
  bool Condense_Bytes(std::string_view bytes) {
    Write_File(In(), bytes);
    // out_ is set again before each call because Condense may replace it with a new name.
    out_ = Out();
    Condense_Handlers handlers;
    // A default Condense_Handlers produces the standard condensed form.
    return Condense(ui_, In(), out_, handlers);
  }
  std::string In() const { return dir_.File("in.glo"); }
  std::string Out() const { return dir_.File("out.glo"); }

  Temp_Dir dir_;
  Scripted_UI ui_;
  std::string out_;
};

// Condenser and CondenserPostImport share the fixture under different suite names.
class Condenser : public Condenser_Fixture {};

TEST_F(Condenser, FullFormLosesOnlyTheStatistics) {
  ASSERT_TRUE(Condense_Bytes(Fruit_Full));
  EXPECT_EQ(Read_File(Out()), Fruit_Condensed);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

TEST_F(Condenser, CondensingTwiceChangesNothing) {
  const std::vector<std::pair<const char*, std::string>> shapes = {
      {"builder's full form", Fruit_Full},
      {"input ending in a section with an empty line", "[Words]\r\n{5} a\tapple\r\n\r\n"},
      {"phrases ending with an empty line", "[Phrases]\r\n{5 30} gm\tgood morning\r\n\r\n"},
      {"empty lines at the end of a section", "[Words]\r\na\tapple\r\n\r\n\r\n\r\n"},
      {"end line only", "[end]\r\n"},
      {"end line without line end", "[Words]\r\n{5} a\tapple\r\n[end]"},
      {"include after the end line", "[end]\r\n\r\n[include common]\r\n\r\n"},
      {"[Note] section", "[Words]\r\na\tapple\r\n[Note]\r\n{5} b\tbanana\r\n\r\n"},
      {"LF line ends", "[Glossary x]\n[Words]\n{5} a\tapple\n\n[end]\n"},
  };
  // Condensed output must come back unchanged when condensed again, whatever shape the input had,
  // LF line ends included.
  for (const auto& [what, bytes] : shapes) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(Condense_Bytes(bytes));
    const std::string once = Read_File(Out());
    // The second pass reads the first pass's output, now in in.glo, and overwrites out.glo.
    ASSERT_TRUE(Condense_Bytes(once));
    EXPECT_EQ(Read_File(Out()), once);
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(Condenser, EntryLinesOfEachShape) {
  const std::string long_word(300, 'w');
  const std::string long_expansion(1000, 'x');
  struct Case {
    const char* what;
    const char* section;
    std::string line;
    std::vector<std::string> condensed;  // the lines it becomes
  };
  // Weights in braces and the savings column are dropped. In [Words] each line becomes a lowercase
  // index letter, a TAB and a blank, then the word; words filed under a digit or mark vanish.
  // [Phrases] keep their short form. Trace: "{7}apple pie" has no TAB, so the blank ends the short
  // form "apple", the line is filed under a, and "pie" is the word. Words and short forms are cut
  // to 255 bytes, while phrase expansions stay whole.
  const std::vector<Case> cases = {
      {"word under a digit disappears", "[Words]", "{     5} 1\tfirst", {}},
      {"word under a mark disappears", "[Words]", "{     5} _\tunder", {}},
      {"word under \xE9 is filed under e",
       "[Words]",
       "{     5} \xE9\t\xE9t\xE9",
       {"e\t \xE9t\xE9"}},
      {"capital letter is folded", "[Words]", "A\tApple", {"a\t Apple"}},
      {"word cut to 255", "[Words]", "{5} l\t" + long_word, {"l\t " + long_word.substr(0, 255)}},
      {"weight without blank", "[Words]", "{7}apple pie", {"a\t pie"}},
      {"no digits in weight", "[Words]", "{x} a\tapple", {"a\t apple"}},
      {"comma ends the short form", "[Words]", "a,apple", {"a\t apple"}},
      {"trailing blanks stay", "[Words]", "a\t  apple  ", {"a\t apple  "}},
      {"letter and TAB only", "[Words]", "a\t", {"a\t"}},
      {"single word", "[Words]", "apple", {"apple"}},
      {"comment", "[Words]", "; fruit", {"; fruit"}},
      {"phrase under a digit stays", "[Phrases]", "{   5    10} 1st\tfirst", {"1st\tfirst"}},
      {"phrase under \xE9 stays", "[Phrases]", "{   5    10} \xE9t\tsummer", {"\xE9t\tsummer"}},
      {"phrase without savings", "[Phrases]", "{5} ty\tthank you", {"ty\tthank you"}},
      {"bad savings keep the line",
       "[Phrases]",
       "{5 12x} ty\tthank you",
       {"{5 12x} ty\tthank you"}},
      {"condensed short form with digit", "[Phrases]", "2go\tto go", {"2go\tto go"}},
      {"long expansion stays whole",
       "[Phrases]",
       "lx\t" + long_expansion,
       {"lx\t" + long_expansion}},
      {"long short form cut to 255",
       "[Phrases]",
       std::string(300, 's') + "\tx",
       {std::string(255, 's') + "\tx"}},
  };
  // Each case is framed by its section header and a closing empty line, because a scan fails when
  // the last entry line has no empty line after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected = {c.section};
    expected.insert(expected.end(), c.condensed.begin(), c.condensed.end());
    expected.push_back("");
    ASSERT_TRUE(Condense_Bytes(Lines({c.section, c.line, ""})));
    EXPECT_EQ(Read_File(Out()), Lines(expected));
  }
}

// [Note] lines are copied unchanged up to the empty line, and [Phrases] entries after it are
// condensed again.
TEST_F(Condenser, NoteSectionKeepsItsLines) {
  const std::string glossary =
      Lines({"[Words]", "{     5} a\tapple", "[Note]", "{     5} b\tbanana", "", "[Phrases]",
             "{   5    30} gm\tgood morning", ""});
  ASSERT_TRUE(Condense_Bytes(glossary));
  EXPECT_EQ(Read_File(Out()), Lines({"[Words]", "a\t apple", "[Note]", "{     5} b\tbanana", "",
                                     "[Phrases]", "gm\tgood morning", ""}));
}

// In every case the output ends with exactly one empty line, which is added when missing.
TEST_F(Condenser, EndOfTheOutput) {
  struct Case {
    const char* what;
    std::string input;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"end line gets one empty line after it", "[end]\r\n", "[end]\r\n\r\n"},
      {"end line without line end", "[end]", "[end]\r\n\r\n"},
      {"include line last", "[include x]", "[include x]\r\n\r\n"},
      {"one empty line stays one", "x\r\n\r\n", "x\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Condense_Bytes(c.input));
    EXPECT_EQ(Read_File(Out()), c.output);
  }
}

// Each case passes In() as both input and output, so an unchanged file proves that the failed scan
// wrote nothing; only the title-line case shows a message.
TEST_F(Condenser, ScanFailuresWriteNothing) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"last entry line without empty line after", "[Words]\r\n{5} a\tapple\r\n", {}},
      {"last entry line without line end", "[Words]\r\n{5} a\tapple", {}},
      {"other line last", "[end]\r\ncomment", {}},
      {"words header last", "[Glossary x]\r\n[Words]\r\n", {}},
      {"title line last", "[Glossary fruit   5   6]\r\n", {"Error after Glossary Title"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh UI per case keeps messages and the cursor trace from piling up across cases.
    Scripted_UI ui;
    Write_File(In(), c.input);
    std::string in_place = In();
    Condense_Handlers handlers;
    EXPECT_FALSE(Condense(ui, In(), in_place, handlers));
    EXPECT_EQ(Read_File(In()), c.input);
    ASSERT_EQ(ui.Messages().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(ui.Messages()[i].text, c.messages[i]);
      EXPECT_EQ(ui.Messages()[i].caption, "Condensing Glossary " + In());
      EXPECT_EQ(ui.Messages()[i].flags, Mb::Icon_Warning | Mb::Ok);
    }
    EXPECT_EQ(ui.Cursor_Trace(), "BA");
  }
}

TEST_F(Condenser, MissingInputIsReported) {
  std::string out = Out();
  Condense_Handlers handlers;
  EXPECT_FALSE(Condense(ui_, dir_.File("missing.glo"), out, handlers));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, "Cannot find file: " + dir_.File("missing.glo"));
  EXPECT_EQ(ui_.Messages()[0].caption, "Attempt to open Glossary fails");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error | Mb::Ok);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  EXPECT_FALSE(File_Exists(out));
}

// An empty path returns before the cursor is touched, so the trace stays empty and no output
// appears.
TEST_F(Condenser, EmptyInputPathDoesNothing) {
  std::string out = Out();
  Condense_Handlers handlers;
  EXPECT_FALSE(Condense(ui_, "", out, handlers));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "");
  EXPECT_FALSE(File_Exists(out));
}

// Answering Cancel to the read-only warning keeps the old file and writes beside it under the stem
// with 2 appended; out_ receives that name.
TEST_F(Condenser, ReadOnlyOutputAnsweredCancelGoesToANewName) {
  Write_File(Out(), "old");
  test::Set_Read_Only(Out(), true);
  ui_.Answer_Next(Answer::Cancel);
  ASSERT_TRUE(Condense_Bytes(Fruit_Full));
  EXPECT_EQ(out_, dir_.File("out2.glo"));
  EXPECT_EQ(Read_File(out_), Fruit_Condensed);
  EXPECT_EQ(Read_File(Out()), "old");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  // Button_Mask isolates the button bits, showing that the warning offered OK and Cancel.
  EXPECT_EQ(ui_.Messages()[0].flags & Mb::Button_Mask, Mb::Ok_Cancel);
}

TEST_F(Condenser, OutputThatCannotBeStoredThrowsAndKeepsTheOldFile) {
  Write_File(In(), Fruit_Full);
  std::string in_place = In();
  Condense_Handlers handlers;
  {
    // The size cap makes the store fail; the exception escapes Condense, yet the cursor trace is
    // complete and the input, which is also the target, stays whole.
    test::File_Size_Limit disk_full(10);
    EXPECT_THROW(Condense(ui_, In(), in_place, handlers), EInOutError);
  }
  EXPECT_EQ(Read_File(In()), Fruit_Full);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// A 20000-byte word line and a phrase expansion of more than 20000 bytes pass through without
// being cut or split.
TEST_F(Condenser, LongLinesStayWhole) {
  const std::string x(15999, 'x');
  const std::string y(4001, 'y');
  const std::string expansion = "long " + std::string(20000, 'z');
  ASSERT_TRUE(Condense_Bytes(
      Lines({"[Words]", x + y, "[Phrases]", "{   5 99999} lz\t" + expansion, "[end]", ""})));
  EXPECT_EQ(Read_File(Out()),
            Lines({"[Words]", x + y, "[Phrases]", "lz\t" + expansion, "[end]", ""}));
}

// Writes only the entries, as the viewer does for its display copy.
class Entries_Only : public Scan_Handlers {
 public:
  // Each handler appends to context.output, and only those lines are written, so headers, comments
  // and empty lines are absent from this output.
  void On_Word(Scan_Context& context, const Entry_Line& entry) override {
    context.output.push_back("word " + std::string(entry.text));
  }
  void On_Phrase(Scan_Context& context, const Entry_Line& entry) override {
    context.output.push_back("phrase " + std::string(entry.text));
  }
};

TEST_F(Condenser, WritesWhatTheHandlersProduce) {
  Write_File(In(), Fruit_Full);
  std::string out = Out();
  Entries_Only handlers;
  ASSERT_TRUE(Condense(ui_, In(), out, handlers));
  // entry.text holds the word or the expansion, not the short form.
  EXPECT_EQ(Read_File(out), Lines({"word apple", "word banana", "phrase good morning",
                                   "phrase thank you", "phrase thank you very much", ""}));
}

class CondenserPostImport : public Condenser_Fixture {
 protected:
  // Writes the given INI text before opening, so each case starts from its own settings.
  Settings_File Settings(std::string_view ini) {
    Write_File(dir_.File("RARUDADE.INI"), ini);
    return Settings_File(dir_.File("RARUDADE.INI"), dir_.Path());
  }
};

TEST_F(CondenserPostImport, CondensesInPlaceUnlessCommentsAreKept) {
  struct Case {
    const char* ini;
    std::string result;
  };
  // Comments=1 keeps the full form; an absent key, 0 and -1 all condense in place.
  const std::vector<Case> cases = {
      {"", Fruit_Condensed},
      {"[Customization]\nComments=0\n", Fruit_Condensed},
      {"[Customization]\nComments=-1\n", Fruit_Condensed},
      {"[Customization]\nComments=1\n", Fruit_Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Write_File(In(), Fruit_Full);
    std::string path = In();
    Post_Import_Step(ui_, Settings(c.ini), path);
    EXPECT_EQ(Read_File(In()), c.result);
    // path is passed by reference and keeps the input's name when the file is condensed in place.
    EXPECT_EQ(path, In());
  }
  std::string none;
  // An empty path does nothing and shows no message.
  Post_Import_Step(ui_, Settings(""), none);
  EXPECT_TRUE(ui_.Messages().empty());

  // A read-only glossary kept as it is: the condensed copy goes beside it,
  // and the caller learns its name.
  Write_File(In(), Fruit_Full);
  test::Set_Read_Only(In(), true);
  // Cancel to the read-only warning sends the condensed copy to a new file beside the original,
  // and path comes back holding that file's name.
  ui_.Answer_Next(Answer::Cancel);
  std::string path = In();
  Post_Import_Step(ui_, Settings(""), path);
  EXPECT_NE(path, In());
  EXPECT_EQ(Read_File(In()), Fruit_Full);
  EXPECT_EQ(Read_File(path), Fruit_Condensed);
}

}  // namespace
}  // namespace zz
