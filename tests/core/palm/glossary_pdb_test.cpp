/*
 * Checks the glossary export in both directions: Palm_Glossary collects words and phrases, Save
 * writes them as a Palm database, and the file is read back with TPalmPdb and then compared byte
 * for byte or decoded into entries by Decode_Glossary_Pdb. A saved file holds a header record,
 * which is 0, 1, the name and a 0 byte. The words follow under a w marker record and the phrases
 * under a p marker record, each as group records of sorted entries that share a first byte. The
 * decode tests build databases in memory to probe how the decoder treats markers, group records
 * and broken input.
 */
#include "palm/glossary_pdb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "io/errors.h"
#include "palm/palm_database.h"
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
using test::Read_File;
using test::Temp_Dir;

// The data of every record of a database, in order.
std::vector<std::string> Record_Data(const TPalmPdb& pdb) {
  std::vector<std::string> data;
  for (const TPalmRec& record : pdb.Entries) data.push_back(record.Data);
  return data;
}

// The 4-byte big-endian number at offset of bytes.
std::uint32_t U32_At(const std::string& bytes, std::size_t offset) {
  // Reads through at(), so an offset within 3 bytes of the end throws std::out_of_range instead of
  // reading past the string; the bytes 00 00 00 78 yield 120.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
  }
  return value;
}

class GlossaryPdb : public testing::Test {
 protected:
  // Saves glossary and reads the file it wrote.
  TPalmPdb Save(Palm_Glossary& glossary, const std::string& path) {
    // Save writes to the path the glossary was constructed with; path here only names the file to
    // read back, so callers pass that same path.
    glossary.Save();
    TPalmPdb pdb;
    pdb.FileName = path;
    pdb.Read();
    return pdb;
  }
  // The decoded entries of a glossary holding the given phrases, added in order.
  std::vector<Glossary_Pdb_Entry> Phrases_Saved(
      const std::vector<std::pair<std::string, std::string>>& phrases,
      const std::string& locale = "en_US") {
    // Every call uses the same file name, p.pdb, in the fixture's temporary folder.
    const std::string path = dir_.File("p.pdb");
    Palm_Glossary glossary(path, locale);
    for (const auto& [key, text] : phrases) glossary.Add_Phrase(5, 0, key, text);
    return Decode_Glossary_Pdb(Save(glossary, path));
  }

  // gtest builds a fresh fixture for each test, so each test has its own Temp_Dir.
  Temp_Dir dir_;
};

// Expected entries for comparisons; the brace order is is_word, weight, key, text, and the default
// weight 5 matches what Phrases_Saved adds.
Glossary_Pdb_Entry Phrase(std::string key, std::string text, std::uint16_t weight = 5) {
  return {false, weight, std::move(key), std::move(text)};
}
Glossary_Pdb_Entry Word(std::string key, std::string text, std::uint16_t weight = 5) {
  return {true, weight, std::move(key), std::move(text)};
}

TEST_F(GlossaryPdb, WorkedExampleByteForByte) {
  const std::string path = dir_.File("x.pdb");
  Palm_Glossary glossary(path, "en_US");
  glossary.Add_Word(5, "a", "apple");
  glossary.Add_Phrase(5, 15, "ty", "thank you");
  glossary.Save();
  // Save leaves the glossary empty: both counts are zero once the file is written.
  EXPECT_EQ(glossary.Word_Count(), 0u);
  EXPECT_EQ(glossary.Phrase_Count(), 0u);

  const std::string file = Read_File(path);
  // 159 bytes in all. The 72 header bytes, the 6-byte list head and 5 entries of 8 bytes end the
  // list at 118. The 2-byte gap follows, then records of 4, 4, 11, 4 and 16 bytes.
  ASSERT_EQ(file.size(), 159u);
  EXPECT_EQ(file.substr(0, 32), "x" + std::string(31, '\0'));
  EXPECT_EQ(file.substr(32, 4), std::string(4, '\0')) << "attributes and version";
  EXPECT_EQ(file.substr(44, 16), std::string(16, '\0'))
      << "backup date, modification number, AppInfo and SortInfo offsets";
  EXPECT_EQ(file.substr(60, 8), "DATARIDO");
  EXPECT_EQ(U32_At(file, 72), 0u) << "next record list";
  EXPECT_EQ(file.substr(76, 2), "\0\5"s) << "five records";
  // Each record starts where the previous one ended: 120 + 4 = 124, + 4 = 128, + 11 = 139, + 4 =
  // 143; the unique id bytes after each attribute byte are not checked.
  const std::uint32_t offsets[] = {120, 124, 128, 139, 143};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(U32_At(file, 78 + 8 * i), offsets[i]) << "record " << i;
    EXPECT_EQ(file[78 + 8 * i + 4], '\0') << "attributes of record " << i;
  }
  EXPECT_EQ(file.substr(118, 2), "\0\0"s) << "gap";
  EXPECT_EQ(file.substr(120),
            "\0\1x\0"s           // header record
            "w\0\0\0"s           // words marker
            "\0\5a\0apple\0\0"s  // word group
            "p\0\0\0"s           // phrases marker
            "\0\5ty\0thank you\0\0"s);
}

TEST_F(GlossaryPdb, TwoPhrasesOfOneLetterShareAGroupRecord) {
  const std::string path = dir_.File("g.pdb");
  Palm_Glossary glossary(path, "en_US");
  glossary.Add_Phrase(300, 0, "abd", "q");
  glossary.Add_Phrase(3, 0, "abc", "xyz");
  const TPalmPdb pdb = Save(glossary, path);
  ASSERT_EQ(pdb.Entries.size(), 3u);
  // Weight 300 is big-endian 0x012C, the bytes 1 and 44 (a comma). abc comes first although it was
  // added second, and one extra 0 byte closes the group: 10 + 8 + 1 = 19.
  EXPECT_EQ(pdb.Entries[2].Data, "\0\3abc\0xyz\0\1,abd\0q\0\0"s);
  EXPECT_EQ(pdb.Entries[2].Size(), 19u);
}

TEST_F(GlossaryPdb, NameComesFromTheBaseNameOfThePath) {
  const std::string forty(40, 'n');
  struct Case {
    std::string file;
    std::string name;         // Name as read back (the first 31 bytes)
    std::string record_name;  // the name in the header record
  };
  // The name is the base name up to its first dot, converted from UTF-8; the header record keeps
  // up to 32 bytes of it while the database name reads back as 31.
  const std::vector<Case> cases = {
      {"x.pdb", "x", "x"},
      {"my.list.pdb", "my", "my"},
      {forty + ".pdb", forty.substr(0, 31), forty.substr(0, 32)},
      {"\xC3\xA9t\xC3\xA9.pdb", "\xE9t\xE9", "\xE9t\xE9"},  // UTF-8 é becomes 0xE9
      {"\xE6\x97\xA5\xE6\x9C\xAC.pdb", "??", "??"},         // no room in Windows-1252
      {"noextension", "noextension", "noextension"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir_.File(c.file);
    Palm_Glossary glossary(path, "en_US");
    const TPalmPdb pdb = Save(glossary, path);
    EXPECT_EQ(pdb.Name, c.name);
    ASSERT_EQ(pdb.Entries.size(), 1u) << "an empty glossary holds the header record alone";
    EXPECT_EQ(pdb.Entries[0].Data, "\0\1"s + c.record_name + '\0');
    // An empty glossary's file holds 88 bytes of header, one list entry and gap, plus the header
    // record of 0, 1, the name and a 0 byte, which gives 91 plus the name's length.
    EXPECT_EQ(Read_File(path).size(), 91 + c.record_name.size());
    EXPECT_EQ(CodeToStr(pdb.DbType), "DATA");
    EXPECT_EQ(CodeToStr(pdb.Creator), "RIDO");
  }
}

TEST_F(GlossaryPdb, WeightsAreHeldBetweenOneAnd65535) {
  const std::vector<std::pair<std::int32_t, std::uint16_t>> cases = {
      {0, 1},
      {1, 1},
      {255, 255},
      {256, 256},
      {300, 300},
      {65535, 65535},
      {65536, 65535},
      {65537, 65535},
      {2147483647, 65535},
      {-1, 1},
      {-2147483647 - 1, 1},
  };
  for (const auto& [weight, stored] : cases) {
    SCOPED_TRACE(weight);
    // Stored_Weight clamps in both directions: 0 and every negative value become 1, and anything
    // above 65535 becomes 65535.
    EXPECT_EQ(Stored_Weight(weight), stored);
  }
  const std::string path = dir_.File("w.pdb");
  Palm_Glossary glossary(path, "en_US");
  glossary.Add_Word(0, "a", "apple");
  glossary.Add_Word(65537, "b", "banana");
  const TPalmPdb pdb = Save(glossary, path);
  // The clamped weights show in the record bytes: 0 is stored as 00 01 and 65537 as FF FF. a and b
  // differ in their first byte, so each gets its own group record.
  EXPECT_EQ(Record_Data(pdb), (std::vector<std::string>{"\0\1w\0"s, "w\0\0\0"s, "\0\1a\0apple\0\0"s,
                                                        "\377\377b\0banana\0\0"s}));
}

TEST_F(GlossaryPdb, EqualStringsStandInReverseOrderOfArrival) {
  // Three equal keys come back C, B, A, so the newest of equal entries is written first.
  EXPECT_EQ(Phrases_Saved({{"sf", "A"}, {"sf", "B"}, {"sf", "C"}}),
            (std::vector{Phrase("sf", "C"), Phrase("sf", "B"), Phrase("sf", "A")}));
  // Case alone does not make strings different.
  EXPECT_EQ(Phrases_Saved({{"ab", "1"}, {"AB", "2"}, {"Ab", "3"}}),
            (std::vector{Phrase("Ab", "3"), Phrase("AB", "2"), Phrase("ab", "1")}));
}

TEST_F(GlossaryPdb, ListsFollowTheLocaleCollationIgnoringCase) {
  // The C locale reaches ICU as en_US_POSIX, whose own order is ASCII with
  // case as a first-level difference; it must sort as en_US does.
  for (const char* locale : {"en_US", "en_US_POSIX"}) {
    SCOPED_TRACE(locale);
    // Secondary strength: apple and Apple are equal (so the later one comes
    // first, which tertiary strength would not give), the accent of Äpple
    // counts, and case-insensitive order puts b after all of them.
    EXPECT_EQ(
        Phrases_Saved({{"b", "1"}, {"apple", "2"}, {"\xC4pple", "3"}, {"Apple", "4"}}, locale),
        (std::vector{Phrase("Apple", "4"), Phrase("apple", "2"), Phrase("\xC4pple", "3"),
                     Phrase("b", "1")}));
    // Case-insensitive order puts Bravo between alpha and Zulu, where byte order would put both
    // capitals first; the 0xE9 bytes of été, which sort last in byte order, land before Zulu.
    EXPECT_EQ(
        Phrases_Saved({{"Zulu", "1"}, {"alpha", "2"}, {"Bravo", "3"}, {"\xE9t\xE9", "4"}}, locale),
        (std::vector{Phrase("alpha", "2"), Phrase("Bravo", "3"), Phrase("\xE9t\xE9", "4"),
                     Phrase("Zulu", "1")}));
  }
}

TEST_F(GlossaryPdb, WordsSortByKeyAndTextJoined) {
  const std::string path = dir_.File("w.pdb");
  Palm_Glossary glossary(path, "en_US");
  // Joined, "abd" sorts after "abc"; compared key first, "a" would sort before "ab".
  glossary.Add_Word(5, "a", "bd");
  glossary.Add_Word(5, "ab", "c");
  glossary.Add_Word(5, "b", "a");
  // Joined, the strings are abc, abd and ba, which gives the order ab/c, a/bd, b/a.
  EXPECT_EQ(Decode_Glossary_Pdb(Save(glossary, path)),
            (std::vector{Word("ab", "c"), Word("a", "bd"), Word("b", "a")}));
}

TEST_F(GlossaryPdb, EveryChangeOfTheFirstByteStartsAGroupRecord) {
  const std::string path = dir_.File("g.pdb");
  Palm_Glossary glossary(path, "en_US");
  glossary.Add_Phrase(5, 0, "ad", "3");
  glossary.Add_Phrase(5, 0, "Ac", "2");
  glossary.Add_Phrase(5, 0, "ab", "1");
  glossary.Add_Phrase(5, 0, "ae", "4");
  glossary.Add_Phrase(5, 0, "bb", "5");
  const TPalmPdb pdb = Save(glossary, path);
  // Grouping compares raw first bytes, not collation: ab, Ac, ad, ae, bb are in collated order,
  // but a and A differ, so Ac splits the a entries and only ad and ae share a record. In these
  // literals \000 followed by 1 is a 0 byte and then the digit 1.
  EXPECT_EQ(Record_Data(pdb), (std::vector<std::string>{
                                  "\0\1g\0"s, "p\0\0\0"s, "\0\5ab\0001\0\0"s, "\0\5Ac\0002\0\0"s,
                                  "\0\5ad\0003\0\0\5ae\0004\0\0"s, "\0\5bb\0005\0\0"s}));
}

TEST_F(GlossaryPdb, MarkersAppearOnlyForListsWithEntries) {
  struct Case {
    const char* what;
    bool word;
    bool phrase;
    std::vector<std::string> records;
  };
  const std::vector<Case> cases = {
      {"both",
       true,
       true,
       {"\0\1m\0"s, "w\0\0\0"s, "\0\5a\0apple\0\0"s, "p\0\0\0"s, "\0\5ty\0thank you\0\0"s}},
      {"words only", true, false, {"\0\1m\0"s, "w\0\0\0"s, "\0\5a\0apple\0\0"s}},
      {"phrases only", false, true, {"\0\1m\0"s, "p\0\0\0"s, "\0\5ty\0thank you\0\0"s}},
      {"neither", false, false, {"\0\1m\0"s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.File("m.pdb");
    Palm_Glossary glossary(path, "en_US");
    // Phrases first: the order of arrival does not move the words marker.
    if (c.phrase) glossary.Add_Phrase(5, 0, "ty", "thank you");
    if (c.word) glossary.Add_Word(5, "a", "apple");
    EXPECT_EQ(Record_Data(Save(glossary, path)), c.records);
  }
}

TEST_F(GlossaryPdb, PhrasesWithACommandAreLeftOut) {
  // {command} is found in any letter case and anywhere in the text; the phrases around the dropped
  // ones keep their order.
  EXPECT_EQ(Phrases_Saved({{"aa", "first"},
                           {"cm", "{command}"},
                           {"cn", "run {CoMmAnD} now"},
                           {"co", "{COMMAND}"},
                           {"zz", "last"}}),
            (std::vector{Phrase("aa", "first"), Phrase("zz", "last")}));
}

TEST_F(GlossaryPdb, RichTextIsStoredAsItsPlainText) {
  // Only the plain text survives: the stored text is Thank you, without the RTF markup or the
  // bytes in front of it.
  EXPECT_EQ(Phrases_Saved({{"ty",
                            "\xABThank you\xBB{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                            "\\f0\\fs20 Thank \\b you\\b0}"}}),
            (std::vector{Phrase("ty", "Thank you")}));
}

TEST_F(GlossaryPdb, KeysAndTextsEndAtTheirFirstZeroByte) {
  const std::string path = dir_.File("z.pdb");
  Palm_Glossary glossary(path, "en_US");
  glossary.Add_Word(5, "", "no key");
  glossary.Add_Word(5, "\0a"s, "key begins with a 0 byte");
  glossary.Add_Phrase(5, 0, "", "no key");
  glossary.Add_Word(5, "a\0b"s, "apple\0pie"s);
  glossary.Add_Phrase(5, 0, "ty\0x"s, "thank\0you"s);
  // A command after the 0 byte is not part of the text.
  glossary.Add_Phrase(5, 0, "tz", "keep\0{COMMAND}"s);
  // The counts already reflect the cut: Add_Word and Add_Phrase stop a key at its 0 byte and add
  // nothing when that leaves it empty. Of the three words only the key a\0b counts, and of the
  // three phrases the empty key is dropped.
  EXPECT_EQ(glossary.Word_Count(), 1u);
  EXPECT_EQ(glossary.Phrase_Count(), 2u);
  EXPECT_EQ(Decode_Glossary_Pdb(Save(glossary, path)),
            (std::vector{Word("a", "apple"), Phrase("ty", "thank"), Phrase("tz", "keep")}));
}

// A database whose records hold the given bytes.
TPalmPdb Database(const std::vector<std::string>& records) {
  TPalmPdb pdb;
  // AddRecord gives each record the Record kind, so these databases have no blocks unless a test
  // inserts one.
  for (const std::string& data : records) pdb.AddRecord().Data = data;
  return pdb;
}

TEST(GlossaryPdbDecode, HeaderRecordMustBeginWithZeroAndOne) {
  // Each case lacks entry 0 or its leading bytes 0 and 1, and must throw EIncorrect_Format.
  const std::vector<std::pair<const char*, std::vector<std::string>>> bad = {
      {"no entry", {}},
      {"second byte 2", {"\0\2x\0"s}},
      {"first byte 1", {"\1\1x\0"s}},
      {"one byte", {"\0"s}},
      {"empty", {""}},
  };
  for (const auto& [what, records] : bad) {
    SCOPED_TRACE(what);
    EXPECT_THROW(Decode_Glossary_Pdb(Database(records)), EIncorrect_Format);
  }
  // The two bytes alone suffice: a header record with no name and nothing after it decodes to no
  // entries.
  EXPECT_TRUE(Decode_Glossary_Pdb(Database({"\0\1"s})).empty());

  // Entries count by index: an AppInfo block is entry 0 and takes the test.
  TPalmPdb with_block = Database({"\0\1n\0"s, "\0\5ab\0cd\0\0"s});
  TPalmRec block;
  block.Kind = Palm_Kind::App_Info;
  block.Data = "info"s;
  with_block.Entries.insert(with_block.Entries.begin(), block);
  // Entry 0 is now the block, whose data info does not start with 0 and 1, so decoding fails
  // although a valid header record follows.
  EXPECT_THROW(Decode_Glossary_Pdb(with_block), EIncorrect_Format);
  with_block.Entries.front().Data = "\0\1 block"s;
  EXPECT_EQ(Decode_Glossary_Pdb(with_block).size(), 1u)
      << "the 4-byte header record now reads as a marker";
}

TEST(GlossaryPdbDecode, MarkersSwitchTheMode) {
  const std::string group = "\0\5ab\0cd\0\0"s;
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<bool> is_word;  // of the decoded entries, in order
  };
  // Every 4-byte entry after entry 0 is a marker. It selects words when its bytes before the first
  // 0 byte are exactly w, and phrases otherwise, also when it has no 0 byte. Groups before any
  // marker decode as phrases.
  const std::vector<Case> cases = {
      {"phrases before any marker", {"\0\1n\0"s, group}, {false}},
      {"a header record named w is no marker", {"\0\1w\0"s, group}, {false}},
      {"words marker", {"\0\1n\0"s, "w\0\0\0"s, group}, {true}},
      {"w up to the first 0 byte", {"\0\1n\0"s, "w\0xy"s, group}, {true}},
      {"no 0 byte", {"\0\1n\0"s, "wxyz"s, group}, {false}},
      {"other letter", {"\0\1n\0"s, "w\0\0\0"s, group, "x\0\0\0"s, group}, {true, false}},
      {"w with more letters", {"\0\1n\0"s, "w\0\0\0"s, "wx\0\0"s, group}, {false}},
      {"back and forth",
       {"\0\1n\0"s, "w\0\0\0"s, group, "p\0\0\0"s, group, "w\0\0\0"s, group},
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> is_word;
    for (const Glossary_Pdb_Entry& entry : Decode_Glossary_Pdb(Database(c.records))) {
      EXPECT_EQ(entry.key, "ab");
      EXPECT_EQ(entry.text, "cd");
      is_word.push_back(entry.is_word);
    }
    EXPECT_EQ(is_word, c.is_word);
  }
}

TEST(GlossaryPdbDecode, GroupRecordsAreReadEntryByEntry) {
  const std::string long_key(600, 'k');
  const std::string long_text(40000, 't');
  struct Case {
    const char* what;
    std::string group;
    std::vector<Glossary_Pdb_Entry> entries;
  };
  // A group is a run of entries, each a big-endian 2-byte weight, a key ending at a 0 byte and a
  // text ending at a 0 byte. Entries are read while at least two bytes remain, so a lone closing 0
  // byte ends the record, while two trailing bytes read as a weight with empty key and text. A key
  // or text with no 0 byte ends at the record's end.
  const std::vector<Case> cases = {
      {"weight bytes 1 and 44", "\1,ab\0cd\0\0"s, {Phrase("ab", "cd", 300)}},
      {"highest weight", "\377\377ab\0cd\0\0"s, {Phrase("ab", "cd", 65535)}},
      {"two entries",
       "\0\3abc\0xyz\0\1,abd\0q\0\0"s,
       {Phrase("abc", "xyz", 3), Phrase("abd", "q", 300)}},
      {"only the final 0 byte", "\0"s, {}},
      {"no byte at all", "", {}},
      {"empty key and text", "\0\7\0\0\0"s, {Phrase("", "", 7)}},
      {"final 0 byte missing", "\0\5ab\0cd\0"s, {Phrase("ab", "cd")}},
      {"text without its 0 byte", "\0\5ab\0cd"s, {Phrase("ab", "cd")}},
      {"key without its 0 byte", "\0\5abcd"s, {Phrase("abcd", "")}},
      {"cut after the weight", "\0\5ab\0cd\0\0\7"s, {Phrase("ab", "cd"), Phrase("", "", 7)}},
      {"over-long key and text are cut, the next entry follows",
       "\0\5"s + long_key + '\0' + long_text + '\0' + "\0\6ab\0cd\0\0"s,
       {Phrase(long_key.substr(0, 511), long_text.substr(0, 31950)), Phrase("ab", "cd", 6)}},
      {"over-long key without its 0 byte",
       "\0\5"s + long_key,
       {Phrase(long_key.substr(0, 511), "")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A 4-byte group would read as a marker.
    ASSERT_NE(c.group.size(), 4u);
    EXPECT_EQ(Decode_Glossary_Pdb(Database({"\0\1n\0"s, c.group})), c.entries);
  }
}

TEST(GlossaryPdbDecode, ACutRecordDoesNotStopTheNextRecord) {
  // The first group ends inside its key, giving abc with an empty text, and decoding resumes at
  // the next record as a new group.
  EXPECT_EQ(Decode_Glossary_Pdb(Database({"\0\1n\0"s, "\0\5abc"s, "\0\6cd\0ef\0\0"s})),
            (std::vector{Phrase("abc", ""), Phrase("cd", "ef", 6)}));
}

}  // namespace
}  // namespace zz
