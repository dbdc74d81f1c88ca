/*
 * Tests Pdb_To_Glossary, which turns a record database into a glossary text file. Databases are
 * built directly from raw record bytes by Database_Bytes, so tests can feed layouts that the
 * exporter never writes. The result is read back through Scan_Glossary with the Collect handlers,
 * which keep the title line and each entry as a Triple. Pdb_To_Glossary takes the output path by
 * reference and may change it, which is why the fixture keeps it in output_. Other tests cover
 * phrase order, field limits, format errors, read failures, read-only output and empty paths.
 */
#include "palm/pdb_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "io/file_io.h"
#include "glossary/glossary_format.h"
#include "glossary/glossary_scanner.h"
#include "palm/palm_database.h"
#include "palm/pdb_export.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using namespace std::string_literals;
using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Set_Read_Only;
using test::Temp_Dir;
using test::Write_File;

// An entry as a glossary's scan delivers it: word or phrase, weight, key, text.
using Triple = std::tuple<bool, std::int32_t, std::string, std::string>;

// Collects the title line and the entries of a scan.
class Collect : public Scan_Handlers {
 public:
  // The scan calls these handlers in file order, so titles and entries keep the order of the
  // written glossary.
  void On_Title(Scan_Context&, std::string_view line) override { titles.emplace_back(line); }
  void On_Word(Scan_Context&, const Entry_Line& entry) override {
    entries.emplace_back(true, entry.weight, entry.short_form, entry.text);
  }
  void On_Phrase(Scan_Context&, const Entry_Line& entry) override {
    entries.emplace_back(false, entry.weight, entry.short_form, entry.text);
  }
  std::vector<std::string> titles;
  std::vector<Triple> entries;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value. A failed scan still returns whatever was collected.
Collect Scan_File(const std::string& path) {
  Scripted_UI ui;
  Collect collect;
  Scan_Context context;
  EXPECT_TRUE(Scan_Glossary(ui, Read_File(path), path, collect, Condenser_Digit_Limits, context));
  EXPECT_TRUE(ui.Messages().empty());
  return collect;
}

// The bytes of a record database whose records hold the given bytes.
std::string Database_Bytes(const std::vector<std::string>& records) {
  // Each string becomes one record's data, and Serialize lays out the header, the record list and
  // the data.
  TPalmPdb pdb;
  for (const std::string& data : records) pdb.AddRecord().Data = data;
  return pdb.Serialize();
}

class PdbImport : public testing::Test {
 protected:
  // Imports in.pdb, holding bytes, to out.glo.
  bool Import(std::string_view bytes, Phrase_Order order = Phrase_Order::By_Short) {
    Write_File(Pdb(), bytes);
    output_ = Output();
    return Pdb_To_Glossary(ui_, Pdb(), output_, order);
  }
  // Format errors all produce this single warning, with no owner window.
  void Expect_Format_Message() {
    ASSERT_EQ(ui_.Messages().size(), 1u);
    const test::Recorded_Message& message = ui_.Messages()[0];
    EXPECT_EQ(message.text, "Incorrect file format. Conversion aborted.");
    EXPECT_EQ(message.caption, "Converting Varnel File: " + Pdb());
    EXPECT_EQ(message.flags, Mb::Icon_Warning | Mb::Ok);
    EXPECT_EQ(message.owner, nullptr);
  }
  std::string Pdb() const { return dir_.File("in.pdb"); }
  std::string Output() const { return dir_.File("out.glo"); }

  Temp_Dir dir_;
  Scripted_UI ui_;
  std::string output_;
};

// Round trip through export and import. Weight 0 returns as 1, and 70000 returns as 65535. Both
// "ty" phrases survive, the {Command} phrase is dropped, and the rich phrase returns as plain
// text.
TEST_F(PdbImport, RoundTripGivesBackTheExportedEntries) {
  const std::string glossary = dir_.File("source.glo");
  Write_File(
      glossary,
      Lines({"[Glossary source 5 7]", "", "[Words]", "{0} a\tapple", "{256} b\tbanana",
             "{65535} c\tcherry", "{70000} d\tdate", "{5} \xE9\t\xE9t\xE9", "", "[Phrases]",
             "{300 9} gm\tgood morning", "{5 1} ty\tthank you", "{5 1} ty\tthank you kindly",
             "{7 1} cm\tquit {Command}", "{4 1} rt\t\xABr\xBB{\\rtf1\\ansi Rich \\b text\\b0}",
             "{1 1} Zz\tcapital", "", "[end]", ""}));
  ASSERT_TRUE(Glossary_To_Pdb(ui_, glossary, Pdb(), "en_US"));
  output_ = Output();
  ASSERT_TRUE(Pdb_To_Glossary(ui_, Pdb(), output_, Phrase_Order::By_Short));
  EXPECT_TRUE(ui_.Messages().empty());
  // A writable output path is left as it was given.
  EXPECT_EQ(output_, Output());

  std::vector<Triple> entries = Scan_File(Output()).entries;
  // Both lists are sorted because the glossary orders entries differently from the source.
  std::sort(entries.begin(), entries.end());
  std::vector<Triple> expected = {
      {true, 1, "a", "apple"},
      {true, 256, "b", "banana"},
      {true, 65535, "c", "cherry"},
      {true, 65535, "d", "date"},
      {true, 5, "e", "\xE9t\xE9"},  // filed under its index letter by the builder
      {false, 300, "gm", "good morning"},
      {false, 5, "ty", "thank you"},
      {false, 5, "ty", "thank you kindly"},
      {false, 4, "rt", "Rich text"},
      {false, 1, "Zz", "capital"},
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
}

// The title comes from the output file's base name "list", not from the database's header record
// "other". The weight bytes "\1," read as 1 × 256 + 44 = 300, so weights are two big-endian bytes.
TEST_F(PdbImport, TitleIsTheOutputsBaseName) {
  Write_File(Pdb(), Database_Bytes({"\0\1other\0"s, "w\0\0\0"s, "\1,a\0apple\0\0"s}));
  std::string output = dir_.File("list.glo");
  ASSERT_TRUE(Pdb_To_Glossary(ui_, Pdb(), output, Phrase_Order::By_Short));
  const Collect collect = Scan_File(output);
  ASSERT_EQ(collect.titles.size(), 1u);
  const std::optional<Title_Fields> title = Read_Title(collect.titles[0]);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->title, "list");
  EXPECT_EQ(title->first, 5);
  EXPECT_EQ(title->second, 6);
  EXPECT_EQ(collect.entries, (std::vector<Triple>{{true, 300, "a", "apple"}}));
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  EXPECT_TRUE(ui_.Messages().empty());
}

// The written glossary puts all words before all phrases, whatever the record order. A one-byte
// record adds nothing. Any marker other than "w" switches to phrases.
TEST_F(PdbImport, RecordsOfEveryKind) {
  ASSERT_TRUE(Import(Database_Bytes({
      "\0\1n\0"s,
      "\0\5ab\0before any marker\0\0"s,  // phrases at the start
      "w\0\0\0"s,
      "\0\6a\0apple\0\0\7b\0banana\0\0"s,
      "\0"s,       // a group of nothing
      "x\0\0\0"s,  // not the words marker: phrases
      "\0\10cd\0after x\0\0"s,
  })));
  std::vector<Triple> entries = Scan_File(output_).entries;
  EXPECT_EQ(entries, (std::vector<Triple>{{true, 6, "a", "apple"},
                                          {true, 7, "b", "banana"},
                                          {false, 5, "ab", "before any marker"},
                                          {false, 8, "cd", "after x"}}));
}

// A key of "\n" or "\r\n" is written as the byte \xB6, so the entry line is not split.
TEST_F(PdbImport, AWordKeyedByALineBreakStaysOnItsLine) {
  ASSERT_TRUE(
      Import(Database_Bytes({"\0\1n\0"s, "w\0\0\0"s, "\0\6\n\0apple\0\0\7\r\nx\0pear\0\0"s})));
  const std::string glossary = Read_File(output_);
  EXPECT_NE(glossary.find("\r\n{     6} \xB6\tapple\r\n"), std::string::npos) << glossary;
  EXPECT_NE(glossary.find("\r\n{     7} \xB6\tpear\r\n"), std::string::npos) << glossary;
  EXPECT_EQ(glossary.find("\r\n\t"), std::string::npos) << "no line begins with a half entry";
}

// By_Short sorts phrases by their short form. By_Group keeps the order they had in the database.
TEST_F(PdbImport, PhraseOrderIsTheGivenOne) {
  const std::string bytes =
      Database_Bytes({"\0\1n\0"s, "p\0\0\0"s, "\0\5abz\0a text\0\0\5abc\0z text\0\0"s});
  struct Case {
    Phrase_Order order;
    std::vector<std::string> keys;
  };
  for (const Case& c : {Case{Phrase_Order::By_Short, {"abc", "abz"}},
                        Case{Phrase_Order::By_Group, {"abz", "abc"}}}) {
    ASSERT_TRUE(Import(bytes, c.order));
    std::vector<std::string> keys;
    for (const Triple& entry : Scan_File(output_).entries) keys.push_back(std::get<2>(entry));
    EXPECT_EQ(keys, c.keys);
  }
}

// A text of 40000 characters is cut to exactly 31950. A field with no terminator ends at the end
// of its record.
TEST_F(PdbImport, OverlongAndUnterminatedFieldsAreCut) {
  const std::string long_text(40000, 'x');
  ASSERT_TRUE(Import(
      Database_Bytes({"\0\1n\0"s, "\0\5ab\0"s + long_text + "\0\0"s, "\0\6cd\0unterminated"s})));
  const std::string glossary = Read_File(output_);
  EXPECT_NE(glossary.find(std::string(31950, 'x')), std::string::npos);
  EXPECT_EQ(glossary.find(std::string(31951, 'x')), std::string::npos);
  EXPECT_NE(glossary.find("cd\tunterminated\r\n"), std::string::npos);
}

// Every case must be rejected with the format message and no output file.
TEST_F(PdbImport, NotAGlossaryDatabaseGivesTheFormatMessage) {
  std::string chained = Database_Bytes({"\0\1n\0"s});
  chained[75] = 1;  // next record list
  std::string backwards = Database_Bytes({"\0\1n\0"s, "\0\5ab\0cd\0\0"s});
  backwards[78 + 8 + 3] = 95;  // the second record's offset below the first one's (96)
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"header record 0, 2", Database_Bytes({"\0\2n\0"s, "p\0\0\0"s, "\0\5ab\0cd\0\0"s})},
      {"header record of one byte", Database_Bytes({"\0"s})},
      {"no record", Database_Bytes({})},
      {"chained record list", chained},
      {"offsets that do not ascend", backwards},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // A fresh UI for each case keeps the message count at one.
    ui_ = Scripted_UI();
    EXPECT_FALSE(Import(bytes));
    Expect_Format_Message();
    EXPECT_FALSE(File_Exists(Output()));
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  }
}

// Truncated or empty files throw EInOutError instead of showing a message. The cursor is still
// restored and no output is created.
TEST_F(PdbImport, UnreadableDatabaseThrowsAndWritesNothing) {
  const std::string whole = Database_Bytes({"\0\1n\0"s, "\0\5ab\0cd\0\0"s});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"shorter than the header", whole.substr(0, 50)},
      {"shorter than the list", whole.substr(0, 80)},
      {"empty file", ""},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ui_ = Scripted_UI();
    EXPECT_THROW(Import(bytes), EInOutError);
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_FALSE(File_Exists(Output()));
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  }
  output_ = Output();
  // A missing database also throws, rather than returning false.
  EXPECT_THROW(Pdb_To_Glossary(ui_, dir_.File("missing.pdb"), output_, Phrase_Order::By_Short),
               EInOutError);
  EXPECT_FALSE(File_Exists(Output()));
}

// When the output is read-only and the prompt is answered Cancel, the glossary is written to a
// numbered name beside it. The path is returned through output_, and the old file keeps its
// content.
TEST_F(PdbImport, ReadOnlyOutputAnsweredCancelIsWrittenBesideIt) {
  Write_File(Output(), "old");
  Set_Read_Only(Output(), true);
  ui_.Answer_Next(Answer::Cancel);
  ASSERT_TRUE(Import(Database_Bytes({"\0\1n\0"s, "w\0\0\0"s, "\0\5a\0apple\0\0"s})));
  EXPECT_EQ(output_, dir_.File("out2.glo"));
  EXPECT_EQ(Read_File(Output()), "old");
  EXPECT_EQ(Scan_File(output_).entries, (std::vector<Triple>{{true, 5, "a", "apple"}}));
}

// An empty output or input path returns false before any message, cursor change or file write.
TEST_F(PdbImport, EmptyPathDoesNothing) {
  Write_File(Pdb(), Database_Bytes({"\0\1n\0"s}));
  std::string empty;
  EXPECT_FALSE(Pdb_To_Glossary(ui_, Pdb(), empty, Phrase_Order::By_Short));
  output_ = Output();
  EXPECT_FALSE(Pdb_To_Glossary(ui_, "", output_, Phrase_Order::By_Short));
  EXPECT_FALSE(File_Exists(Output()));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "");
}

}  // namespace
}  // namespace zz
