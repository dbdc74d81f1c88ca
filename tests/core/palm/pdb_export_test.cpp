/*
 * Tests Glossary_To_Pdb, which reads a glossary text file and writes its words and phrases as a
 * record database. The fixture writes the glossary into a fresh temporary directory, exports it to
 * out.pdb, then reads that file back through TPalmPdb and Decode_Glossary_Pdb so tests compare
 * decoded entries rather than raw bytes. Other tests check the messages recorded by Scripted_UI,
 * the cursor trace, and which files are left on disk after success, scan errors, missing input,
 * empty paths and write failures.
 */
#include "palm/pdb_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "io/file_io.h"
#include "palm/glossary_pdb.h"
#include "io/messages.h"
#include "palm/palm_database.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {

// Entries print readably in failures. The same inline definition stands in
// every test file that compares entries.
inline void PrintTo(const Glossary_Pdb_Entry& entry, std::ostream* out) {
  *out << (entry.is_word ? "word " : "phrase ") << entry.weight << " \"" << entry.key << "\" \""
       << entry.text.substr(0, 40) << (entry.text.size() > 40 ? "...\"" : "\"");
}

namespace {

using namespace std::string_literals;
using test::Fruit_Condensed;
using test::Fruit_Full;
using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// Builds a word entry for expected lists. The braces fill Glossary_Pdb_Entry in member order
// (flag, weight, key, text), so these helpers must change if that order does.
Glossary_Pdb_Entry Word(std::string key, std::string text, std::uint16_t weight) {
  return {true, weight, std::move(key), std::move(text)};
}
Glossary_Pdb_Entry Phrase(std::string key, std::string text, std::uint16_t weight) {
  return {false, weight, std::move(key), std::move(text)};
}

// Each test gets its own Temp_Dir and Scripted_UI. Export overwrites in.glo and out.pdb in place,
// so one test can export several glossaries in turn.
class PdbExport : public testing::Test {
 protected:
  // Exports the glossary holding bytes to out.pdb.
  bool Export(std::string_view bytes) {
    Write_File(Glossary(), bytes);
    return Glossary_To_Pdb(ui_, Glossary(), Pdb(), "en_US");
  }
  // FileName must be set before Read, which loads the database from that path.
  TPalmPdb Written() const {
    TPalmPdb pdb;
    pdb.FileName = Pdb();
    pdb.Read();
    return pdb;
  }
  std::vector<Glossary_Pdb_Entry> Written_Entries() const { return Decode_Glossary_Pdb(Written()); }
  std::string Glossary() const { return dir_.File("in.glo"); }
  std::string Pdb() const { return dir_.File("out.pdb"); }

  Temp_Dir dir_;
  Scripted_UI ui_;
};

// Checks the exact bytes of a small export. From offset 120 the record data is compared byte for
// byte, so any change to how entries are laid out fails here first.
TEST_F(PdbExport, WorkedExampleFromAGlossaryFile) {
  Write_File(Glossary(), Lines({"[Glossary x 5 7]", "", "[Words]", "{     5} a\tapple", "",
                                "[Phrases]", "", "{   5    15} ty\tthank you", "", "[end]", ""}));
  const std::string pdb = dir_.File("x.pdb");
  ASSERT_TRUE(Glossary_To_Pdb(ui_, Glossary(), pdb, "en_US"));
  const std::string file = Read_File(pdb);
  ASSERT_EQ(file.size(), 159u);
  EXPECT_EQ(file.substr(120), "\0\1x\0w\0\0\0\0\5a\0apple\0\0p\0\0\0\0\5ty\0thank you\0\0"s);
  EXPECT_TRUE(ui_.Messages().empty());
  // "BA" is the cursor trace of a conversion that ran to its end; the same trace is expected after
  // errors and exceptions.
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  // Nothing but the glossary and the PDB: no temporary or condensed copy.
  std::vector<std::string> files;
  // Lists the directory to prove the export leaves no intermediate files beside its input and
  // output.
  for (const auto& item : std::filesystem::directory_iterator(dir_.Path())) {
    files.push_back(item.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"in.glo", "x.pdb"}));
}

// The same five entries in both forms differ only in banana's weight: 10 in the full form, and the
// default 5 once condensed.
TEST_F(PdbExport, FullAndCondensedFormsOfAGlossary) {
  const auto entries = [](std::uint16_t banana_weight) {
    return std::vector{Word("a", "apple", 5), Word("b", "banana", banana_weight),
                       Phrase("gm", "good morning", 5), Phrase("ty", "thank you", 5),
                       Phrase("tyvm", "thank you very much", 5)};
  };
  ASSERT_TRUE(Export(Fruit_Full));
  EXPECT_EQ(Written_Entries(), entries(10));
  // Condensed entries take the default weight.
  ASSERT_TRUE(Export(Fruit_Condensed));
  EXPECT_EQ(Written_Entries(), entries(5));
  // The database name comes from the output file's base name, "out" for out.pdb.
  EXPECT_EQ(Written().Name, "out");
  EXPECT_TRUE(ui_.Messages().empty());
}

// Worked cases: weight 0 is stored as 1, 65537 is capped at 65535, and 300 is kept. Phrases whose
// text holds {command} in any letter case are left out. The rich phrase is stored as its plain
// text "plain text". A phrase's weight is its first number, so {9 1} gives 9.
TEST_F(PdbExport, StatisticsAndSpecialPhrasesReachTheDatabase) {
  ASSERT_TRUE(Export(Lines({"[Words]", "{0} a\tapple", "{65537} b\tbanana", "{300} c\tcherry", "",
                            "[Phrases]", "{7 99} cm\t{command} quit", "{8 99} dd\tdo {CoMmAnD} it",
                            "{9 1} ee\t\xABrich\xBB{\\rtf1\\ansi plain \\i text\\i0}",
                            "{300 1} ff\tfine", "", "[end]", ""})));
  EXPECT_EQ(Written_Entries(), (std::vector{Word("a", "apple", 1), Word("b", "banana", 65535),
                                            Word("c", "cherry", 300), Phrase("ee", "plain text", 9),
                                            Phrase("ff", "fine", 300)}));
}

TEST_F(PdbExport, ScanThatStopsWithoutAMessageStillWritesTheDatabase) {
  struct Case {
    const char* what;
    std::string glossary;
    std::vector<Glossary_Pdb_Entry> entries;
  };
  const std::vector<Case> cases = {
      {"last line an entry without line end",
       "[Words]\r\na\tapple\r\n{7} b\tbanana",
       {Word("a", "apple", 5), Word("b", "banana", 7)}},
      {"last line an entry line",
       "[Phrases]\r\n{5 1} ty\tthank you\r\n",
       {Phrase("ty", "thank you", 5)}},
      {"last line a section header",
       "[Words]\r\na\tapple\r\n\r\n[Phrases]\r\n",
       {Word("a", "apple", 5)}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the old database makes each case prove that a new file was written.
    std::filesystem::remove(Pdb());
    ASSERT_TRUE(Export(c.glossary));
    EXPECT_EQ(Written_Entries(), c.entries);
  }
  // The empty-file case runs last, so out.pdb holds its header-only database.
  EXPECT_EQ(Read_File(Pdb()).size(), 91u + 3) << "the empty glossary's header-only database";
  EXPECT_TRUE(ui_.Messages().empty());
}

// A scan that ends with an error must return false and leave an existing database untouched.
TEST_F(PdbExport, ScanErrorWritesNothing) {
  Write_File(Pdb(), "old database");
  // The title line is the last line: an error after the words were read.
  EXPECT_FALSE(Export(Lines({"[Words]", "a\tapple", "", "[Glossary late 5 7]"})));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  const test::Recorded_Message& message = ui_.Messages()[0];
  EXPECT_EQ(message.text, "Error after Glossary Title");
  EXPECT_EQ(message.caption, "Condensing Glossary " + Glossary());
  EXPECT_EQ(message.flags, Mb::Icon_Warning | Mb::Ok);
  // The old file still holds its text, so nothing was written or truncated.
  EXPECT_EQ(Read_File(Pdb()), "old database");
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// With no glossary file the condenser's own error is shown, with no owner window, and no database
// is created.
TEST_F(PdbExport, MissingGlossaryShowsTheCondensersMessage) {
  EXPECT_FALSE(Glossary_To_Pdb(ui_, Glossary(), Pdb(), "en_US"));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  const test::Recorded_Message& message = ui_.Messages()[0];
  EXPECT_EQ(message.text, "Cannot find file: " + Glossary());
  EXPECT_EQ(message.caption, "Attempt to open Glossary fails");
  EXPECT_EQ(message.flags, Mb::Icon_Error | Mb::Ok);
  EXPECT_EQ(message.owner, nullptr);
  EXPECT_FALSE(File_Exists(Pdb()));
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
}

// An empty input or output path returns false before any message or cursor change, so the trace
// stays empty.
TEST_F(PdbExport, EmptyPathDoesNothing) {
  Write_File(Glossary(), Fruit_Full);
  EXPECT_FALSE(Glossary_To_Pdb(ui_, "", Pdb(), "en_US"));
  EXPECT_FALSE(Glossary_To_Pdb(ui_, Glossary(), "", "en_US"));
  EXPECT_FALSE(File_Exists(Pdb()));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "");
}

// A path in a missing directory makes the write throw EInOutError. The "BA" trace shows the cursor
// is restored even though the call exits by exception.
TEST_F(PdbExport, UnwritableDatabaseThrowsAfterRestoringTheCursor) {
  Write_File(Glossary(), Fruit_Full);
  EXPECT_THROW(Glossary_To_Pdb(ui_, Glossary(), dir_.File("missing/out.pdb"), "en_US"),
               EInOutError);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace
}  // namespace zz
