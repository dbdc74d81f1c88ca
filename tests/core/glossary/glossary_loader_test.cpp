/*
 * Tests Rebuild_Glossary end to end on a glossary file in a temporary folder. Each test writes the
 * input bytes, rebuilds, and compares the rewritten file with the expected full form built by
 * Words_Only, Phrases_Only or Fruit_Full. A Scripted_UI records the messages shown, their captions
 * and icons, and answers the read-only question. The failure tests check that the file is left
 * byte for byte as it was and that the quiet Reads_As_Glossary check agrees.
 */
#include "glossary/glossary_loader.h"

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


using test::Fruit_Full;
using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// A glossary that holds only words, in full form: the builder's frame around
// the title lines and the word lines given.
std::string Words_Only(const std::vector<std::string>& titles,
                       const std::vector<std::string>& words) {
  std::vector<std::string> lines = titles;
  // The builder's frame: two blank lines after the titles, then the Words header and a blank line.
  // After the words come an empty Phrases section, the end line and two blank lines.
  lines.insert(lines.end(), {"", "", "[Words]", ""});
  lines.insert(lines.end(), words.begin(), words.end());
  lines.insert(lines.end(), {"", "[Phrases]", "", "[end]", "", ""});
  return Lines(lines);
}

// A glossary that holds only phrases, without title, in full form.
std::string Phrases_Only(const std::vector<std::string>& phrase_lines) {
  // With no title and no words, the frame still keeps the blank lines and the empty Words section
  // ahead of the phrases.
  std::vector<std::string> lines = {"", "", "[Words]", "", "", "[Phrases]", ""};
  lines.insert(lines.end(), phrase_lines.begin(), phrase_lines.end());
  lines.insert(lines.end(), {"", "", "[end]", "", ""});
  return Lines(lines);
}

// gtest builds a new fixture for each test, so every test gets its own temporary folder and a UI
// with no messages. Tests that loop reset ui_ themselves.
class GlossaryLoader : public ::testing::Test {
 protected:
  // Writes bytes to the glossary file and rebuilds it.
  bool Rebuild(std::string_view bytes, bool by_short = true) {
    Write_File(Path(), bytes);
    // Writing first means each rebuild reads exactly the bytes given, even when a loop reuses the
    // same file.
    return Rebuild_Glossary(ui_, Path(), by_short);
  }
  std::string Path() const { return dir_.File("fruit.glo"); }
  std::string Result() const { return Read_File(Path()); }

  // The count is asserted first so the loop never indexes past the recorded messages. A caption
  // starting "Condensing Glossary " marks a scan warning; every other message must carry the error
  // icon.
  void Expect_Messages(const std::vector<std::pair<std::string, std::string>>& expected) {
    ASSERT_EQ(ui_.Messages().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(ui_.Messages()[i].text, expected[i].first);
      EXPECT_EQ(ui_.Messages()[i].caption, expected[i].second);
      const bool scan_error = expected[i].second.starts_with("Condensing Glossary ");
      EXPECT_EQ(ui_.Messages()[i].flags, scan_error ? Mb::Icon_Warning : Mb::Icon_Error);
    }
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
};

// A full-form file is a fixed point: rebuilding it writes the same bytes and shows nothing.
TEST_F(GlossaryLoader, FullFormComesBackUnchanged) {
  ASSERT_TRUE(Rebuild(Fruit_Full));
  EXPECT_EQ(Result(), Fruit_Full);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// The condensed lines carry no weights, so every entry takes the title's first number, 5. Only
// banana changes, from its full-form 10 to 5. The phrase savings are recomputed and come out as in
// Fruit_Full.
TEST_F(GlossaryLoader, CondensedFormGetsTheTitlesWeight) {
  const std::string condensed =
      Lines({"[Glossary fruit   5   6]", "", "", "[Words]", "", "a\t apple", "b\t banana", "",
             "[Phrases]", "", "gm\tgood morning", "", "ty\tthank you", "tyvm\tthank you very much",
             "", "", "[end]", "", ""});
  std::string expected = Fruit_Full;
  // Replaces the ten characters "{    10} b" with the weight-5 form.
  expected.replace(expected.find("{    10} b"), 10, "{     5} b");
  ASSERT_TRUE(Rebuild(condensed));
  EXPECT_EQ(Result(), expected);
}

// Title lines that read are written back in full form with default numbers filled in.
// "[GlossaryBook 12 1]" becomes title "12", weight 1 and second 7, so apple gets weight 1. Titles
// that do not read are not written, and apple keeps the built-in weight 5.
TEST_F(GlossaryLoader, TitleLineGivesTitleAndDefaultWeight) {
  struct Case {
    std::string title_line;
    std::vector<std::string> written_titles;
    const char* word_line;  // a apple with the weight it gets
  };
  const std::vector<Case> cases = {
      {"[Glossary fruit 9 3]", {"[Glossary fruit   9   3]"}, "{     9} a\tapple"},
      {"[Glossary fruit]", {"[Glossary fruit   5   7]"}, "{     5} a\tapple"},
      {"[Glossary fruit 0 0]", {"[Glossary fruit   5   7]"}, "{     5} a\tapple"},
      {"[Glossary my fruit 9 3]", {"[Glossary my   5   7]"}, "{     5} a\tapple"},
      {"[GlossaryBook 12 1]", {"[Glossary 12   1   7]"}, "{     1} a\tapple"},
      {"[glossary fruit 9 3]", {}, "{     5} a\tapple"},
      {"[Glossary]", {}, "{     5} a\tapple"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title_line);
    // The input ends with an empty line, which is one of the endings that lets the file load.
    ASSERT_TRUE(Rebuild(Lines({c.title_line, "[Words]", "a apple", ""})));
    EXPECT_EQ(Result(), Words_Only(c.written_titles, {c.word_line}));
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

// Each title sets the weight for the condensed entries after it; apple comes before any title and
// gets 5. An explicit "{ 4}" keeps its own weight. All titles are written together at the top, in
// input order.
TEST_F(GlossaryLoader, LaterTitlesChangeTheWeightOfLaterEntries) {
  ASSERT_TRUE(Rebuild(Lines({"[Words]", "a apple", "[Glossary one 8 1]", "[Words]", "b banana",
                             "[Glossary two 2 2]", "[Words]", "c cherry", "{ 4} d date", ""})));
  EXPECT_EQ(Result(), Words_Only({"[Glossary one   8   1]", "[Glossary two   2   2]"},
                                 {"{     5} a\tapple", "{     8} b\tbanana", "{     2} c\tcherry",
                                  "{     4} d\tdate"}));
}

TEST_F(GlossaryLoader, IncludesComeAfterTheEndLineAndRoundTrip) {
  // Include lines are picked up from anywhere, even before the title or after a word. They are
  // written after "[end]", each followed by a blank line, and "[include ]" is kept with its empty
  // name.
  ASSERT_TRUE(Rebuild(Lines({"[include common]", "[Glossary x 5 6]", "[Words]", "a apple",
                             "[include more words]", "[include ]", "[end]"})));
  const std::string once = Result();
  EXPECT_EQ(once,
            Words_Only({"[Glossary x   5   6]"}, {"{     5} a\tapple"}) +
                Lines({"[include common]", "", "[include more words]", "", "[include ]", ""}));
  // Rebuilding the output gives the same bytes, so the include placement is stable.
  ASSERT_TRUE(Rebuild(once));
  EXPECT_EQ(Result(), once);
}

TEST_F(GlossaryLoader, RepeatedEntriesAreMerged) {
  // Entries with the same short form and text are merged, and "A" folds to index "a". Their
  // weights add: apple 3 + default 5 = 8, ty 5 + 7 = 12. ty's savings are recomputed from the
  // merged weight, 12 × 3 = 36.
  ASSERT_TRUE(Rebuild(Lines({"[Phrases]", "{5} ty\tthank you", "[Words]", "{3} a\tapple",
                             "[Phrases]", "{7} ty\tthank you", "[Words]", "A\tapple", ""})));
  EXPECT_EQ(Result(), Lines({"", "", "[Words]", "", "{     8} a\tapple", "", "[Phrases]", "",
                             "{  12    36} ty\tthank you", "", "", "[end]", "", ""}));
}

TEST_F(GlossaryLoader, DropsEveryLineThatIsNoEntry) {
  std::string with_comments = Fruit_Full;
  // Entries under "[Note]" are dropped with it, because that header ends the Words section and
  // starts no section the loader reads.
  with_comments.insert(
      with_comments.find("[Phrases]"),
      Lines({"; a comment", "[Note]", "{     7} c\tcherry", "cc\tcream cake", ""}));
  // "[fullwords ]" has a trailing blank, so it is no Words header and is dropped like the comment
  // line.
  with_comments.insert(0, Lines({"comment before the title", "[fullwords ]"}));
  ASSERT_TRUE(Rebuild(with_comments));
  EXPECT_EQ(Result(), Fruit_Full);
}

TEST_F(GlossaryLoader, EntryLineShapes) {
  struct Case {
    const char* what;
    std::string glossary;
    std::string written;
  };
  // The loader keeps a digit as the index, which Condensed_Word_Line would refuse. A condensed
  // phrase that starts with a digit is dropped. Savings in the file are replaced by computed ones
  // (999 becomes 30). A word weight may have 40 digits, but a phrase weight of 11 digits falls
  // back to 5.
  const std::vector<Case> cases = {
      {"index letter that is a digit stays", Lines({"[Words]", "{5} 1st\tfirst", ""}),
       Words_Only({}, {"{     5} 1\tfirst"})},
      {"condensed phrase beginning with a digit is a bad line",
       Lines({"[Words]", "a apple", "[Phrases]", "2go\tto go", ""}),
       Words_Only({}, {"{     5} a\tapple"})},
      {"savings from the line are not kept", Lines({"[Phrases]", "{5 999} gm\tgood morning", ""}),
       Phrases_Only({"{   5    30} gm\tgood morning"})},
      {"word weight of 40 digits is read",
       Lines({"[Words]", "{0000000000000000000000000000000000000012} a apple", ""}),
       Words_Only({}, {"{    12} a\tapple"})},
      {"word weight of 41 digits is the default",
       Lines({"[Words]", "{00000000000000000000000000000000000000012} a apple", ""}),
       Words_Only({}, {"{     5} a\tapple"})},
      {"phrase weight of 11 digits is the default",
       Lines({"[Phrases]", "{00000000012} gm\tgood morning", ""}),
       Phrases_Only({"{   5    30} gm\tgood morning"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Rebuild(c.glossary));
    EXPECT_EQ(Result(), c.written);
  }
}

TEST_F(GlossaryLoader, PhraseOrderFollowsByShort) {
  const std::string glossary = Lines({"[Phrases]", "abd\txyz", "abc\tzzz", "abc\taaa", ""});
  // With by_short false, phrases come out ordered by expansion (aaa, xyz, zzz). With true, they
  // are ordered by short form first, and the two "abc" entries keep their expansion order.
  ASSERT_TRUE(Rebuild(glossary, /*by_short=*/false));
  EXPECT_EQ(Result(), Phrases_Only({"{   5    15} abc\taaa", "{   5    15} abd\txyz",
                                    "{   5    15} abc\tzzz"}));
  ASSERT_TRUE(Rebuild(glossary, /*by_short=*/true));
  EXPECT_EQ(Result(), Phrases_Only({"{   5    15} abc\taaa", "{   5    15} abc\tzzz",
                                    "{   5    15} abd\txyz"}));
}

TEST_F(GlossaryLoader, GlossaryEndingsThatLoad) {
  const std::string body = "[Glossary fruit 5 6]\r\n[Words]\r\na apple\r\n";
  const std::string written = Words_Only({"[Glossary fruit   5   6]"}, {"{     5} a\tapple"});
  // A file loads only when its last line is an end line, a blank line or an include line. The
  // "last line" failure cases below show what happens otherwise.
  for (std::string ending : {"[end]", "[end]\r\n", "\r\n", "[END]\r\n\r\n\r\n", "[include x]"}) {
    SCOPED_TRACE(ending);
    ASSERT_TRUE(Rebuild(body + ending));
    EXPECT_TRUE(Result().starts_with(written));
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(GlossaryLoader, FailuresLeaveTheFileAndSayWhy) {
  const std::string not_a_glossary = Path() + " is not a glossary file or is empty.";
  const std::string open_fails = "Attempt to open Glossary fails";
  const std::string scan_caption = "Condensing Glossary " + Path();
  struct Case {
    const char* what;
    std::string glossary;
    std::vector<std::pair<std::string, std::string>> messages;
  };
  // Each case leaves the file unchanged. A title as the last line also raises the scan warning
  // "Error after Glossary Title" before the error.
  const std::vector<Case> cases = {
      {"empty file", "", {{not_a_glossary, open_fails}}},
      {"last line an entry line",
       "[Glossary x]\r\n[Words]\r\na apple\r\n",
       {{not_a_glossary, open_fails}}},
      {"last line an other line",
       "[Glossary x]\r\n[Words]\r\na apple\r\n[end]\r\n; note",
       {{not_a_glossary, open_fails}}},
      {"last line a words header", "[Glossary x]\r\n[Words]\r\n", {{not_a_glossary, open_fails}}},
      {"title line last",
       "[Words]\r\na apple\r\n[Glossary fruit 5 6]\r\n",
       {{"Error after Glossary Title", scan_caption}, {not_a_glossary, open_fails}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new UI per case, so the messages checked belong only to this case.
    ui_ = Scripted_UI();
    EXPECT_FALSE(Rebuild(c.glossary));
    EXPECT_EQ(Result(), c.glossary);
    Expect_Messages(c.messages);
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    // The quiet check agrees, and shows nothing.
    EXPECT_FALSE(Reads_As_Glossary(Path()));
    EXPECT_EQ(ui_.Messages().size(), c.messages.size());
  }
  // A file that does not exist is no glossary to the quiet check.
  EXPECT_FALSE(Reads_As_Glossary(dir_.File("missing.glo")));
  Write_File(Path(), Fruit_Full);
  EXPECT_TRUE(Reads_As_Glossary(Path()));
  EXPECT_EQ(Result(), Fruit_Full);
}

TEST_F(GlossaryLoader, TellsTheNameWrittenAfterTheReadOnlyQuestion) {
  Write_File(Path(), Fruit_Full);
  test::Set_Read_Only(Path(), true);
  // Cancel first: OK makes the file writable.
  for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
    SCOPED_TRACE(answer == Answer::Ok ? "OK" : "Cancel");
    ui_ = Scripted_UI();
    ui_.Answer_Next(answer);
    std::string written;
    EXPECT_TRUE(Rebuild_Glossary(ui_, Path(), true, &written));
    EXPECT_EQ(written, answer == Answer::Ok ? Path() : dir_.File("fruit2.glo"));
    EXPECT_EQ(Read_File(written), Fruit_Full);
  }
}

TEST_F(GlossaryLoader, MissingFileOrPath) {
  // An empty path returns false before the cursor is touched or any message is shown.
  EXPECT_FALSE(Rebuild_Glossary(ui_, "", true));
  EXPECT_EQ(ui_.Cursor_Trace(), "");
  EXPECT_TRUE(ui_.Messages().empty());

  // A missing file gives one error and is not created by the failed rebuild.
  EXPECT_FALSE(Rebuild_Glossary(ui_, Path(), true));
  Expect_Messages({{"Cannot find file: " + Path(), "Attempt to open Glossary fails"}});
  EXPECT_FALSE(File_Exists(Path()));
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// These inputs load, so the call returns true, but with no entries the writer leaves the file as
// it was and reports it as empty.
TEST_F(GlossaryLoader, NothingToWriteIsTheWritersMessage) {
  for (std::string glossary : {"[end]\r\n", "; only a comment\r\n\r\n", "[include x]\r\n"}) {
    SCOPED_TRACE(glossary);
    ui_ = Scripted_UI();
    EXPECT_TRUE(Rebuild(glossary));
    EXPECT_EQ(Result(), glossary);
    Expect_Messages(
        {{Path() + " is not a glossary file or is empty.", "Attempt to open Glossary fails"}});
  }
}

TEST_F(GlossaryLoader, WriteThatFailsThrowsAndKeepsTheFile) {
  Write_File(Path(), Fruit_Full);
  {
    // Writes are capped at 100 bytes only inside this scope, so the EInOutError escapes
    // Rebuild_Glossary, and the later read sees the original file.
    test::File_Size_Limit disk_full(100);
    EXPECT_THROW(Rebuild_Glossary(ui_, Path(), true), EInOutError);
  }
  EXPECT_EQ(Result(), Fruit_Full);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// The builder holds at most 2,000,000 words: the next one ends the load.
TEST_F(GlossaryLoader, WordTheBuilderRefusesEndsTheLoad) {
  // Each word line "a\t " plus six letters and CR LF is 11 bytes, so reserving 12 per line leaves
  // room for everything without regrowing.
  std::string glossary = "[Glossary big 5 6]\r\n[Words]\r\n";
  const std::size_t count = 2'000'001;
  glossary.reserve(glossary.size() + count * 12 + 16);
  std::string word = "aaaaaa";
  for (std::size_t i = 0; i < count; ++i) {
    glossary += "a\t ";
    glossary += word;
    glossary += "\r\n";
    // Counts like an odometer: it raises the last letter that is not "z", setting each "z" passed
    // to "a". Six letters give far more distinct words than the count, so no two lines merge.
    for (std::size_t k = word.size(); k-- > 0;) {  // the next word in a-z counting
      if (word[k] != 'z') {
        ++word[k];
        break;
      }
      word[k] = 'a';
    }
  }
  // The blank last line means the file would load if it were not for the word count.
  glossary += "\r\n";
  EXPECT_FALSE(Rebuild(glossary));
  // The builder's refusal, the scan warning for the Words section, and the final "not a glossary"
  // error, in that order.
  Expect_Messages({
      {Path() + "The word sections of the glossary contain too many words.",
       "Attempt to open Glossary fails"},
      {"Error in Word Section", "Condensing Glossary " + Path()},
      {Path() + " is not a glossary file or is empty.", "Attempt to open Glossary fails"},
  });
  // A plain == compare keeps the 22-million-byte strings out of the failure output.
  EXPECT_TRUE(Result() == glossary) << "the file was changed";
}

}  // namespace
}  // namespace zz
