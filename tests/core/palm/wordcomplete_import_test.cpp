#include "palm/wordcomplete_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/errors.h"
#include "io/file_io.h"
#include "palm/palm_database.h"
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

const std::string Signature_Entry = std::string(WordComplete_Signature) + '\0';

// The bytes of a literal, 0 bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// An entry whose bytes after the skipped 1,024 are words.
std::string Entry(const std::string& words) {
  // The skipped bytes hold text, so that reading them would show.
  std::string entry(WordComplete_Skipped_Bytes, 'k');
  return entry + words;
}

// Writes a dictionary: entry0 followed by the entries.
void Write_Dictionary(const std::string& path, const std::string& entry0,
                      const std::vector<std::string>& entries, bool resources = false) {
  TPalmPdb pdb;
  pdb.FileName = path;
  if (resources) {
    pdb.IsResourceDb = true;
    pdb.Attributes = 1;
  }
  pdb.AddRecord().Data = entry0;
  for (const std::string& entry : entries) pdb.AddRecord().Data = entry;
  pdb.Write();
}

// The word lines of a glossary as "weight letter TAB word", sorted.
std::vector<std::string> Words_Of(const std::string& glossary) {
  std::vector<std::string> words;
  for (const std::string& line : test::Split_Lines(glossary)) {
    if (line == "[Phrases]") break;
    if (line.starts_with("{")) words.push_back(test::Entry_Summary(line));
  }
  std::sort(words.begin(), words.end());
  return words;
}

// An entry with Ant, Ape and Bat, after which the letter moves on to C.
std::string Ant_Ape_Bat_Entry() {
  return Entry(
      Bytes("\0nt\0pe\0\0"
            "9at\0\0\0x"));
}

class WordCompleteImport : public testing::Test {
 protected:
  // Imports a dictionary of the entries; expects success without a message
  // and returns the glossary written.
  std::string Import(const std::vector<std::string>& entries, bool resources = false) {
    Write_Dictionary(dictionary_, Signature_Entry, entries, resources);
    EXPECT_TRUE(WordComplete_To_Glossary(ui_, dictionary_, output_));
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    return Read_File(output_);
  }

  // Expects the import of dictionary_ to fail with the format message and to
  // write nothing.
  void Expect_Format_Error() {
    EXPECT_FALSE(WordComplete_To_Glossary(ui_, dictionary_, output_));
    test::Expect_One_Message(ui_, "Incorrect file format. Conversion aborted.",
                             "Converting WordComplete File: " + dictionary_,
                             Mb::Icon_Warning | Mb::Ok);
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    EXPECT_FALSE(File_Exists(output_));
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
  std::string dictionary_ = dir_.File("dict.prc");
  std::string output_ = dir_.File("out.glo");
};

TEST_F(WordCompleteImport, AntApeBatCarryTheLetterToTheNextEntry) {
  EXPECT_EQ(
      Import({Ant_Ape_Bat_Entry(), Entry(Bytes("ow\0z"))}),
      Lines({"[Glossary out   5   6]", "", "", "[Words]", "", "{     1} a\tAnt", "{     1} a\tApe",
             "{     1} b\tBat", "{     1} c\tCow", "", "[Phrases]", "", "[end]", "", ""}));
}

TEST_F(WordCompleteImport, ReadsDictionariesStoredAsResources) {
  EXPECT_EQ(Words_Of(Import({Ant_Ape_Bat_Entry()}, true)),
            (std::vector<std::string>{"1 a\tAnt", "1 a\tApe", "1 b\tBat"}));
}

TEST_F(WordCompleteImport, LetterWrapsFromZToSmallAAndFromSmallZToA) {
  // After A's group 50 zeros move the letter on 25 times, to Z. Z's group
  // closes and the 3 zeros are passed one by one: the next group is a. After
  // a, 50 zeros again lead to z, whose group wraps round to A.
  const std::string words = Bytes("x\0") + Zeros(50) + Bytes("y\0") + Zeros(3) + Bytes("bc\0") +
                            Zeros(50) + Bytes("q\0") + Zeros(3) + Bytes("r\0e");
  EXPECT_EQ(Words_Of(Import({Entry(words)})),
            (std::vector<std::string>{"1 a\tAr", "1 a\tAx", "1 a\tabc", "1 z\tZy", "1 z\tzq"}));
}

TEST_F(WordCompleteImport, EntriesAndTheirEnds) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    Words expected;
  } cases[] = {
      {"no entry after entry 0", {}, {}},
      {"entries of 1,024 bytes or fewer hold no words",
       {"", std::string(100, 'k'), std::string(WordComplete_Skipped_Bytes, 'k')},
       {}},
      {"one byte after the skipped ones is the last and never taken", {Entry("a")}, {}},
      {"a word still open at the last byte is dropped", {Entry("ab")}, {}},
      {"a word ended by the last byte is taken", {Entry(Bytes("ab\0"))}, {"1 a\tAab"}},
      {"leading zeros are skipped", {Entry(Bytes("\0\0\0ox\0!"))}, {"1 a\tAox"}},
      {"only zeros", {Entry(Zeros(40)), Entry(Bytes("nt\0"))}, {"1 a\tAnt"}},
      {"a closing 0 as the last byte leaves the letter",
       {Entry(Bytes("nt\0\0")), Entry(Bytes("pe\0"))},
       {"1 a\tAnt", "1 a\tApe"}},
      {"a closing 0 before the last byte moves the letter on",
       {Entry(Bytes("nt\0\0\0")), Entry(Bytes("at\0"))},
       {"1 a\tAnt", "1 b\tBat"}},
      {"four zeros after a word move the letter on twice",
       {Entry(Bytes("nt\0\0\0\0\0og\0."))},
       {"1 a\tAnt", "1 c\tCog"}},
      {"a repeated word adds its weights", {Entry(Bytes("nt\0nt\0"))}, {"2 a\tAnt"}},
      {"bytes of any value make words",
       {Entry(Bytes("\xE9t\xE9\0 !\0"))},
       {"1 a\tA !", "1 a\tA\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    EXPECT_EQ(Words_Of(Import(c.entries)), c.expected);
  }
}

TEST_F(WordCompleteImport, EntryZeroMustNameTheDictionary) {
  struct Case {
    const char* name;
    bool has_entry0;
    std::string entry0;
    bool accepted;
  } cases[] = {
      {"the name, its 0 byte and more data", true, Signature_Entry + Bytes("more\0data"), true},
      {"the name and its 0 byte", true, Signature_Entry, true},
      {"no entry at all", false, "", false},
      {"an empty entry 0", true, "", false},
      {"the name without its 0 byte", true, std::string(WordComplete_Signature), false},
      {"the name followed by more text", true, std::string(WordComplete_Signature) + "S", false},
      {"the name in lower case", true, "i_am_a_cic_wordcomplete_dict" + Zeros(1), false},
      {"the name cut short", true, std::string(WordComplete_Signature.substr(0, 27)) + Zeros(2),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    if (c.has_entry0) {
      Write_Dictionary(dictionary_, c.entry0, {Entry(Bytes("nt\0"))});
    } else {
      TPalmPdb empty;
      empty.FileName = dictionary_;
      empty.Write();
    }
    if (c.accepted) {
      EXPECT_TRUE(WordComplete_To_Glossary(ui_, dictionary_, output_));
      EXPECT_EQ(Words_Of(Read_File(output_)), std::vector<std::string>{"1 a\tAnt"});
      EXPECT_TRUE(ui_.Messages().empty());
      std::remove(output_.c_str());
    } else {
      Expect_Format_Error();
    }
  }
}

TEST_F(WordCompleteImport, MissingPathsAndReadErrors) {
  EXPECT_FALSE(WordComplete_To_Glossary(ui_, "", output_));
  std::string no_output;
  EXPECT_FALSE(WordComplete_To_Glossary(ui_, dictionary_, no_output));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "");

  // A file shorter than its header.
  Write_File(dictionary_, Signature_Entry);
  EXPECT_THROW(WordComplete_To_Glossary(ui_, dictionary_, output_), EInOutError);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  EXPECT_FALSE(File_Exists(output_));
}

}  // namespace
}  // namespace zz
