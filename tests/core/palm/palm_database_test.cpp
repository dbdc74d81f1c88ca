/*
 * Tests TPalmPdb, which reads, parses, serializes and writes Palm database files, together with
 * StrToCode, CodeToStr, KindName and PalmSeconds. Expected files are assembled by hand with Bytes,
 * Header_Bytes and the list builders: a 72-byte header, a 6-byte list head of next-list field and
 * count, 8-byte record or 10-byte resource entries, a 2-byte gap, then the data. Write and
 * Serialize recompute every offset from the entries in order, with AppInfo and SortInfo blocks in
 * front. Parse and Read size each entry by the next offset. Short or missing files raise
 * EInOutError and inconsistent ones EAbort; sample files in the data folder cover both and the
 * round trip.
 */
#include "palm/palm_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "io/errors.h"
#include "io/file_io.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Read_File;
using test::Temp_Dir;
using test::Write_File;

// Folder of sample files, built from the ZZ_TEST_DATA macro; its good and bad subfolders feed the
// file tests.
const std::string Palm_Data = std::string(ZZ_TEST_DATA) + "/palm";

// Big-endian bytes of a hand-made database.
class Bytes {
 public:
  Bytes& Uint(std::uint32_t value, int width) {
    // Writes the low width bytes of value, most significant first, and drops any higher bits, so
    // U8(0x1FF) writes FF and U24(0x0A0B0C) writes 0A 0B 0C.
    for (int i = width - 1; i >= 0; --i) out_.push_back(static_cast<char>(value >> (8 * i)));
    return *this;
  }
  Bytes& U8(std::uint32_t value) { return Uint(value, 1); }
  Bytes& U16(std::uint32_t value) { return Uint(value, 2); }
  Bytes& U24(std::uint32_t value) { return Uint(value, 3); }
  Bytes& U32(std::uint32_t value) { return Uint(value, 4); }
  Bytes& Raw(std::string_view bytes) {
    out_.append(bytes);
    return *this;
  }
  const std::string& Str() const { return out_; }

 private:
  std::string out_;
};

// Field values of the 72-byte database header in file order; type and creator are written raw and
// must be 4 bytes each.
struct Header {
  std::string name_field = "Hand";  // padded with 0 bytes to 32
  std::uint16_t attributes = 0;
  std::uint16_t version = 0;
  std::uint32_t creation = 0;
  std::uint32_t modification = 0;
  std::uint32_t backup = 0;
  std::uint32_t modification_number = 0;
  std::uint32_t app_info = 0;
  std::uint32_t sort_info = 0;
  std::string type = "DATA";
  std::string creator = "ABCD";
  std::uint32_t seed = 0;
};

std::string Header_Bytes(const Header& h) {
  std::string name = h.name_field;
  // resize both pads and cuts, so the name field is exactly 32 bytes whatever name_field holds.
  name.resize(32, '\0');
  return Bytes()
      .Raw(name)
      .U16(h.attributes)
      .U16(h.version)
      .U32(h.creation)
      .U32(h.modification)
      .U32(h.backup)
      .U32(h.modification_number)
      .U32(h.app_info)
      .U32(h.sort_info)
      .Raw(h.type)
      .Raw(h.creator)
      .U32(h.seed)
      .Str();
}

// One 8-byte record list entry: a 4-byte offset, an attribute byte and a 3-byte unique id.
struct Listed_Record {
  std::uint32_t offset;
  std::uint8_t attributes;
  std::uint32_t unique_id;
};

// The next-record-list field, the count and the 8-byte entries.
std::string Record_List(const std::vector<Listed_Record>& list, std::uint32_t next = 0) {
  Bytes out;
  // 6 bytes of head plus 8 per entry: with one record the list ends at 72 + 14 = 86. A non-zero
  // next makes Parse abort.
  out.U32(next).U16(static_cast<std::uint32_t>(list.size()));
  for (const Listed_Record& r : list) out.U32(r.offset).U8(r.attributes).U24(r.unique_id);
  return out.Str();
}

// One 10-byte resource list entry: a 4-byte type code, a 2-byte id and a 4-byte offset.
struct Listed_Resource {
  std::string type;
  std::uint16_t id;
  std::uint32_t offset;
};

std::string Resource_List(const std::vector<Listed_Resource>& list) {
  Bytes out;
  // The next-list field is 0 here, and the list takes 6 bytes plus 10 per entry.
  out.U32(0).U16(static_cast<std::uint32_t>(list.size()));
  for (const Listed_Resource& r : list) out.Raw(r.type).U16(r.id).U32(r.offset);
  return out.Str();
}

// The two bytes Write puts between the list and the data; Parse also accepts files without them.
const std::string Gap("\0\0", 2);

TPalmPdb Parsed(std::string_view bytes) {
  TPalmPdb pdb;
  // The name is what errors report as the path; the bytes come from memory.
  pdb.Parse(bytes, "hand.pdb");
  return pdb;
}

enum class Failure { None, In_Out, Abort };

// How Parse ends on bytes; a short file must say EIO and name the file.
Failure Parse_Failure(std::string_view bytes) {
  TPalmPdb pdb;
  try {
    pdb.Parse(bytes, "broken.pdb");
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), EIO);
    EXPECT_EQ(e.Path(), "broken.pdb");
    return Failure::In_Out;
  } catch (const EAbort&) {
    return Failure::Abort;
  }
  return Failure::None;
}

// Every field and entry but the offsets, which Write recomputes.
void Expect_Same_Content(const TPalmPdb& a, const TPalmPdb& b) {
  EXPECT_EQ(a.IsResourceDb, b.IsResourceDb);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Attributes, b.Attributes);
  EXPECT_EQ(a.Version, b.Version);
  EXPECT_EQ(a.CreationDate, b.CreationDate);
  EXPECT_EQ(a.ModificationDate, b.ModificationDate);
  EXPECT_EQ(a.BackupDate, b.BackupDate);
  EXPECT_EQ(a.ModificationNumber, b.ModificationNumber);
  EXPECT_EQ(a.DbType, b.DbType);
  EXPECT_EQ(a.Creator, b.Creator);
  EXPECT_EQ(a.UniqueIdSeed, b.UniqueIdSeed);
  ASSERT_EQ(a.Entries.size(), b.Entries.size());
  for (std::size_t i = 0; i < a.Entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const TPalmRec& x = a.Entries[i];
    const TPalmRec& y = b.Entries[i];
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Kind, y.Kind);
    EXPECT_EQ(x.Attributes, y.Attributes);
    EXPECT_EQ(x.ResType, y.ResType);
    EXPECT_EQ(x.ResId, y.ResId);
    EXPECT_EQ(x.UniqueId, y.UniqueId);
    EXPECT_EQ(x.Data, y.Data);
  }
}

TEST(PalmDatabaseCodes, FourCharacterCodesPutTheFirstCharacterHighest) {
  // Four characters pack big-endian, the first in the top byte: D, A, T, a give 0x44, 0x41, 0x54,
  // 0x61.
  EXPECT_EQ(StrToCode("DATa"), 0x44415461u);
  EXPECT_EQ(CodeToStr(0x54657374u), "Test");
  const std::string odd(
      "\0\xFF"
      "a\x80",
      4);
  // Bytes count as unsigned and a 0 byte is kept, so 0xFF and 0x80 hold their values and the round
  // trip returns all four bytes.
  EXPECT_EQ(StrToCode(odd), 0x00FF6180u);
  EXPECT_EQ(CodeToStr(StrToCode(odd)), odd);
}

TEST(PalmDatabaseCodes, TypeNamesAndKindNames) {
  // Known resource types map to names by exact case; TBMP and tfrm differ from listed codes only
  // in case and, like any unknown code, come back as their four characters.
  const std::pair<const char*, const char*> types[] = {
      {"Tbmp", "Bitmap"},       {"tAIB", "Icon"}, {"tver", "Version"}, {"tAIN", "IconName"},
      {"Talt", "Alert"},        {"MBAR", "Menu"}, {"tFRM", "Form"},    {"tSTR", "String"},
      {"taic", "IconCategory"}, {"TBMP", "TBMP"}, {"tfrm", "tfrm"},    {"abcd", "abcd"},
  };
  for (const auto& [code, name] : types) {
    SCOPED_TRACE(code);
    TPalmRec rec;
    rec.ResType = StrToCode(code);
    EXPECT_EQ(rec.TypeName(), name);
  }
  EXPECT_EQ(KindName(Palm_Kind::Record), "Record");
  EXPECT_EQ(KindName(Palm_Kind::App_Info), "AppInfo Block");
  EXPECT_EQ(KindName(Palm_Kind::Sort_Info), "SortInfo Block");
  EXPECT_EQ(KindName(Palm_Kind::Resource), "");
  // An out-of-range kind, like Resource, has no name.
  EXPECT_EQ(KindName(static_cast<Palm_Kind>(9)), "");
}

class PalmDatabaseTime : public ::testing::Test {
 protected:
  // PalmSeconds depends on the local zone, so each test saves TZ here and restores or removes it
  // in TearDown, where tzset makes the C library reread it.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (had_tz_) saved_tz_ = tz;
  }
  void TearDown() override {
    if (had_tz_) {
      ::setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  static void Zone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }

 private:
  bool had_tz_ = false;
  std::string saved_tz_;
};

TEST_F(PalmDatabaseTime, SecondsSince1904InLocalTime) {
  const std::time_t y2000 = 946'684'800;  // 2000-01-01 00:00 UTC
  const std::time_t july = 962'409'600;   // 2000-07-01 00:00 UTC
  struct Case {
    const char* zone;
    std::time_t t;
    std::uint32_t seconds;
  } cases[] = {
      {"UTC", 0, 2'082'844'800u},
      {"UTC", y2000, 3'029'529'600u},  // 35,064 days after 1904-01-01
      {"CET-1CEST,M3.5.0,M10.5.0/3", y2000, 3'029'529'600u + 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", july, 3'029'529'600u + 182 * 86400 + 7200},
      {"EST5EDT,M3.2.0,M11.1.0", y2000, 3'029'529'600u - 5 * 3600},
      // The low 32 bits: the count wraps in February 2040.
      {"UTC", 2'212'122'495, 0xFFFFFFFFu},
      {"UTC", 2'212'122'496, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.t));
    Zone(c.zone);
    EXPECT_EQ(PalmSeconds(c.t), c.seconds);
  }
}

TEST(PalmDatabaseCreate, NewContainerHoldsTheDefaults) {
  // The creation date is taken from the clock at construction, so it falls between readings taken
  // just before and just after.
  const std::uint32_t before = PalmSeconds(std::time(nullptr));
  TPalmPdb pdb;
  const std::uint32_t after = PalmSeconds(std::time(nullptr));
  EXPECT_FALSE(pdb.IsResourceDb);
  EXPECT_EQ(pdb.FileName, "");
  EXPECT_EQ(pdb.Name, "Test");
  EXPECT_EQ(pdb.Attributes, 0);
  EXPECT_EQ(pdb.Version, 0);
  EXPECT_GE(pdb.CreationDate, before);
  EXPECT_LE(pdb.CreationDate, after);
  EXPECT_EQ(pdb.ModificationDate, pdb.CreationDate);
  EXPECT_EQ(pdb.BackupDate, 0u);
  EXPECT_EQ(pdb.ModificationNumber, 0u);
  EXPECT_EQ(pdb.AppInfoOffset, 0u);
  EXPECT_EQ(pdb.SortInfoOffset, 0u);
  EXPECT_EQ(CodeToStr(pdb.DbType), "DATa");
  EXPECT_EQ(CodeToStr(pdb.Creator), "Test");
  EXPECT_TRUE(pdb.Entries.empty());
  EXPECT_EQ(pdb.RecordCount(), 0u);

  std::set<std::uint32_t> seeds;
  // Four fresh containers must not all share one seed.
  for (int i = 0; i < 4; ++i) seeds.insert(TPalmPdb().UniqueIdSeed);
  EXPECT_GT(seeds.size(), 1u) << "the seed is pseudo-random";
}

TEST(PalmDatabaseCreate, AddRecordGivesRandomUniqueIdsInRange) {
  TPalmPdb pdb;
  TPalmRec& first = pdb.AddRecord();
  EXPECT_EQ(first.Name, "Record New");
  EXPECT_EQ(first.Kind, Palm_Kind::Record);
  EXPECT_EQ(first.Attributes, 0);
  EXPECT_EQ(first.Offset, 0u);
  EXPECT_EQ(first.ResType, 0u);
  EXPECT_EQ(first.ResId, 0);
  EXPECT_EQ(first.Size(), 0u);

  // 4000 ids drawn from 0 to 16,777,214 may hold at most 9 duplicates and fewer than 3 ids that
  // follow their predecessor by one, which a counter would fail.
  constexpr int Count = 4000;
  for (int i = 1; i < Count; ++i) pdb.AddRecord();
  std::set<std::uint32_t> ids;
  int consecutive = 0;
  for (std::size_t i = 0; i < pdb.Entries.size(); ++i) {
    const std::uint32_t id = pdb.Entries[i].UniqueId;
    ASSERT_LE(id, 16'777'214u);
    ids.insert(id);
    if (i > 0 && id == pdb.Entries[i - 1].UniqueId + 1) ++consecutive;
  }
  EXPECT_GT(ids.size(), static_cast<std::size_t>(Count) - 10);
  EXPECT_LT(consecutive, 3);
  // Spread over the whole range, not packed at one end.
  EXPECT_LT(*ids.begin(), 16'777'215u / 100);
  EXPECT_GT(*ids.rbegin(), 16'777'215u / 100 * 99);

  TPalmPdb other;
  // A second container draws its own ids, so its first differs from this one's.
  EXPECT_NE(other.AddRecord().UniqueId, pdb.Entries[0].UniqueId);
}

TEST(PalmDatabaseWrite, NewContainerWritesEightyBytes) {
  Temp_Dir dir;
  TPalmPdb pdb;
  pdb.FileName = dir.File("new.pdb");
  pdb.Write();
  // 80 bytes: 72 of header, a 6-byte list head with count 0 and the gap. Besides the name, type,
  // creator, dates and seed, the default header fields are zero.
  const std::string expected = Header_Bytes({.name_field = "Test",
                                             .creation = pdb.CreationDate,
                                             .modification = pdb.CreationDate,
                                             .type = "DATa",
                                             .creator = "Test",
                                             .seed = pdb.UniqueIdSeed}) +
                               Record_List({}) + Gap;
  ASSERT_EQ(expected.size(), 80u);
  EXPECT_EQ(Read_File(pdb.FileName), expected);
}

TEST(PalmDatabaseWrite, OneRecordOfFiveBytesStartsAtEightyEight) {
  Temp_Dir dir;
  TPalmPdb pdb;
  pdb.FileName = dir.File("one.pdb");
  pdb.Name = "Memo";
  pdb.Attributes = 0x0008;
  pdb.Version = 3;
  pdb.CreationDate = 0x01020304;
  pdb.ModificationDate = 0x05060708;
  pdb.BackupDate = 0x090A0B0C;
  pdb.ModificationNumber = 0x0D0E0F10;
  pdb.DbType = StrToCode("DATA");
  pdb.Creator = StrToCode("RIDO");
  pdb.UniqueIdSeed = 0xCAFEBABE;
  TPalmRec& rec = pdb.AddRecord();
  rec.Attributes = 0x21;
  rec.UniqueId = 0x123456;
  // AppendBytes and AppendByte add to the end of Data; the empty string adds nothing, leaving
  // hello.
  rec.AppendBytes("hel");
  rec.AppendBytes("");
  rec.AppendByte('l');
  rec.AppendByte('o');
  pdb.Write();

  // The data starts at 72 + 6 + 8 + 2 = 88 and the file is 88 + 5 = 93 bytes; Write also stores 88
  // in the record's Offset.
  const std::string expected = Header_Bytes({.name_field = "Memo",
                                             .attributes = 0x0008,
                                             .version = 3,
                                             .creation = 0x01020304,
                                             .modification = 0x05060708,
                                             .backup = 0x090A0B0C,
                                             .modification_number = 0x0D0E0F10,
                                             .type = "DATA",
                                             .creator = "RIDO",
                                             .seed = 0xCAFEBABE}) +
                               Record_List({{88, 0x21, 0x123456}}) + Gap + "hello";
  ASSERT_EQ(expected.size(), 93u);
  EXPECT_EQ(Read_File(pdb.FileName), expected);
  EXPECT_EQ(pdb.Entries[0].Offset, 88u);
  EXPECT_EQ(pdb.RecordCount(), 1u);
}

TEST(PalmDatabaseWrite, NameKeepsAtMostThirtyOneBytes) {
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {
      {std::string(40, 'n'), std::string(31, 'n')},
      {std::string(32, 'n'), std::string(31, 'n')},
      {std::string(31, 'n'), std::string(31, 'n')},
      {"", ""},
  };
  // Serialize keeps at most 31 bytes, so the 32-byte field always ends with a 0 byte; it needs no
  // file name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    TPalmPdb pdb;
    pdb.Name = c.name;
    const std::string bytes = pdb.Serialize();
    std::string field = c.stored;
    field.resize(32, '\0');
    EXPECT_EQ(bytes.substr(0, 32), field);
    EXPECT_EQ(Parsed(bytes).Name, c.stored);
  }
}

TEST(PalmDatabaseWrite, BlocksLeadAndResourcesUseTenByteEntries) {
  TPalmPdb pdb;
  pdb.IsResourceDb = true;  // chooses the list form; Attributes are written as held
  pdb.Name = "App";
  pdb.DbType = StrToCode("appl");
  pdb.Creator = StrToCode("ZzZz");
  pdb.CreationDate = pdb.ModificationDate = 7;
  pdb.UniqueIdSeed = 9;
  TPalmRec& app_info = pdb.AddRecord();
  app_info.Kind = Palm_Kind::App_Info;
  app_info.AppendZ("ai");
  TPalmRec& sort_info = pdb.AddRecord();
  sort_info.Kind = Palm_Kind::Sort_Info;
  TPalmRec& form = pdb.AddRecord();
  form.Kind = Palm_Kind::Resource;
  form.ResType = StrToCode("tFRM");
  form.ResId = 1000;
  form.AppendBytes("form");
  TPalmRec& text = pdb.AddRecord();
  text.Kind = Palm_Kind::Resource;
  text.ResType = StrToCode("tSTR");
  text.ResId = 0xFFFF;
  text.AppendZ("");

  // Blocks are not listed, their offsets go in the header. The list is 6 + 2 * 10 bytes, so data
  // starts at 72 + 26 + 2 = 100. ai and its 0 byte fill 100 to 102, the empty SortInfo block and
  // the form both start at 103, and tSTR's lone 0 byte is at 107.
  const std::string expected = Header_Bytes({.name_field = "App",
                                             .creation = 7,
                                             .modification = 7,
                                             .app_info = 100,
                                             .sort_info = 103,
                                             .type = "appl",
                                             .creator = "ZzZz",
                                             .seed = 9}) +
                               Resource_List({{"tFRM", 1000, 103}, {"tSTR", 0xFFFF, 107}}) + Gap +
                               std::string(
                                   "ai\0"
                                   "form\0",
                                   8);
  EXPECT_EQ(pdb.Serialize(), expected);
  EXPECT_EQ(pdb.AppInfoOffset, 100u);
  EXPECT_EQ(pdb.SortInfoOffset, 103u);
  EXPECT_EQ(pdb.Entries[1].Offset, 103u);
  // RecordCount leaves out the two blocks.
  EXPECT_EQ(pdb.RecordCount(), 2u);
}

TEST(PalmDatabaseWrite, EmptyFileNameOrMisplacedBlocksAbortWithoutWriting) {
  Temp_Dir dir;
  TPalmPdb unnamed;
  unnamed.AddRecord().AppendBytes("x");
  // An empty FileName makes Write throw EAbort.
  EXPECT_THROW(unnamed.Write(), EAbort);

  // The list holds no sizes, so blocks anywhere but in front would not read back.
  using K = Palm_Kind;
  // Blocks may lead only as AppInfo, SortInfo, or AppInfo then SortInfo. Each case breaks this
  // with a block after a record, a repeated block or SortInfo before AppInfo.
  const std::vector<K> misplaced[] = {
      {K::Record, K::App_Info},
      {K::Sort_Info, K::App_Info},
      {K::App_Info, K::App_Info},
      {K::App_Info, K::Sort_Info, K::Sort_Info},
      {K::Record, K::Sort_Info, K::Record},
  };
  for (std::size_t i = 0; i < std::size(misplaced); ++i) {
    SCOPED_TRACE(i);
    const std::vector<K>& kinds = misplaced[i];
    TPalmPdb pdb;
    pdb.FileName = dir.File("blocks.pdb");
    for (K kind : kinds) pdb.AddRecord().Kind = kind;
    EXPECT_THROW(pdb.Write(), EAbort);
    // The check comes before any offset is assigned, so a failed Write leaves the container as it
    // was and, as checked below, creates no file.
    EXPECT_EQ(pdb.AppInfoOffset, 0u);
    EXPECT_EQ(pdb.Entries[0].Offset, 0u) << "offsets untouched";
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  TPalmPdb lost;
  lost.FileName = dir.File("no-such-folder/x.pdb");
  // A folder that does not exist makes Write fail with EInOutError rather than EAbort.
  EXPECT_THROW(lost.Write(), EInOutError);
}

TEST(PalmDatabaseWrite, AtMost65535EntriesBesidesTheBlocks) {
  Temp_Dir dir;
  TPalmPdb pdb;
  pdb.FileName = dir.File("full.pdb");
  // 65,536 records plus one block exceed the 16-bit count, so Write refuses and leaves no file.
  for (int i = 0; i < 65'536; ++i) pdb.AddRecord();
  pdb.Entries.insert(pdb.Entries.begin(), TPalmRec{.Kind = Palm_Kind::App_Info, .Data = "ai"});
  EXPECT_THROW(pdb.Write(), EAbort);
  EXPECT_FALSE(File_Exists(pdb.FileName));

  // Dropping one leaves 65,535 records, the highest count, plus the AppInfo block, which is not
  // counted.
  pdb.Entries.pop_back();
  pdb.Entries.back().AppendBytes("last");
  pdb.Write();
  const std::string bytes = Read_File(pdb.FileName);
  // 72 header + 6 list head + 8 * 65,535 entries + 2 gap, then the 2 bytes of ai and the 4 of
  // last; every other record is empty.
  EXPECT_EQ(bytes.size(), 80u + 8u * 65'535 + 2 + 4);
  EXPECT_EQ(bytes.substr(76, 2), "\xFF\xFF");
  TPalmPdb back;
  back.FileName = pdb.FileName;
  back.Read();
  ASSERT_EQ(back.Entries.size(), 65'536u);
  EXPECT_EQ(back.Entries[0].Data, "ai");
  // Read numbers records from 0 apart from blocks, so the last of 65,535 is Record 65534.
  EXPECT_EQ(back.Entries.back().Name, "Record 65534");
  EXPECT_EQ(back.Entries.back().Data, "last");
}

// A record database from another tool: odd attributes, ids and dates, a name
// field with bytes after its end, a non-zero gap and two bytes of padding in
// front of the blocks, and an empty record (its offset is the next one's).
const Header Other_Tool_Header = {.name_field = std::string("Notes by Other\0junk", 19),
                                  .attributes = 0x0018,
                                  .version = 3,
                                  .creation = 0xB5A1C2D3,
                                  .modification = 0xB6000001,
                                  .backup = 0xB5FFFFFF,
                                  .modification_number = 0x00010007,
                                  .app_info = 106,
                                  .sort_info = 110,
                                  .type = "DATA",
                                  .creator = "OthR",
                                  .seed = 0xDEADBEEF};
// 17 bytes: APPI for AppInfo, the two SortInfo bytes, first, and the last record's 6 bytes; record
// 1 is empty.
const std::string Other_Tool_Data = std::string(
    "APPI\x01\x02"
    "first"
    "\0last\xFF",
    17);

std::string Other_Tool_Database() {
  // 72 header bytes and a 30-byte list end at 102; the gap AB CD and the padding zz fill 102 to
  // 105, so the blocks start at 106 and 110 and the records at 112, 117 and 117.
  return Header_Bytes(Other_Tool_Header) +
         Record_List({{112, 0x40, 0x0A0B0C}, {117, 0x8F, 0xFFFFFF}, {117, 0x01, 0}}) + "\xAB\xCD" +
         "zz" + Other_Tool_Data;
}

TEST(PalmDatabaseRead, RecordDatabaseOfAnotherToolKeepsEveryField) {
  Temp_Dir dir;
  const std::string path = dir.File("other.pdb");
  Write_File(path, Other_Tool_Database());
  TPalmPdb pdb;
  pdb.FileName = path;
  pdb.Read();

  EXPECT_FALSE(pdb.IsResourceDb);
  EXPECT_EQ(pdb.Name, "Notes by Other");
  EXPECT_EQ(pdb.Attributes, 0x0018);
  EXPECT_EQ(pdb.Version, 3);
  EXPECT_EQ(pdb.CreationDate, 0xB5A1C2D3u);
  EXPECT_EQ(pdb.ModificationDate, 0xB6000001u);
  EXPECT_EQ(pdb.BackupDate, 0xB5FFFFFFu);
  EXPECT_EQ(pdb.ModificationNumber, 0x00010007u);
  EXPECT_EQ(pdb.AppInfoOffset, 106u);
  EXPECT_EQ(pdb.SortInfoOffset, 110u);
  EXPECT_EQ(CodeToStr(pdb.DbType), "DATA");
  EXPECT_EQ(CodeToStr(pdb.Creator), "OthR");
  EXPECT_EQ(pdb.UniqueIdSeed, 0xDEADBEEFu);

  struct Expected {
    const char* name;
    Palm_Kind kind;
    std::uint32_t offset;
    std::uint8_t attributes;
    std::uint32_t unique_id;
    std::string data;
  } expected[] = {
      {"AppInfo Block", Palm_Kind::App_Info, 106, 0, 0, "APPI"},  // up to the SortInfo block
      {"SortInfo Block", Palm_Kind::Sort_Info, 110, 0, 0, "\x01\x02"},
      {"Record 0", Palm_Kind::Record, 112, 0x40, 0x0A0B0C, "first"},
      {"Record 1", Palm_Kind::Record, 117, 0x8F, 0xFFFFFF, ""},
      {"Record 2", Palm_Kind::Record, 117, 0x01, 0, std::string("\0last\xFF", 6)},
  };
  ASSERT_EQ(pdb.Entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    const TPalmRec& e = pdb.Entries[i];
    EXPECT_EQ(e.Name, expected[i].name);
    EXPECT_EQ(e.Kind, expected[i].kind);
    EXPECT_EQ(e.Offset, expected[i].offset);
    EXPECT_EQ(e.Attributes, expected[i].attributes);
    EXPECT_EQ(e.UniqueId, expected[i].unique_id);
    EXPECT_EQ(e.Data, expected[i].data);
  }
  // RecordCount counts the three records, not the two blocks.
  EXPECT_EQ(pdb.RecordCount(), 3u);

  // Written again: the same fields and records; the offsets recomputed, the
  // name field and the gap cleared, the padding gone.
  pdb.FileName = dir.File("again.pdb");
  pdb.Write();
  Header rewritten = Other_Tool_Header;
  rewritten.name_field = "Notes by Other";
  // Without the padding and with a zero gap, everything moves 2 bytes down: blocks at 104 and 108,
  // records at 110, 115 and 115.
  rewritten.app_info = 104;
  rewritten.sort_info = 108;
  EXPECT_EQ(Read_File(pdb.FileName),
            Header_Bytes(rewritten) +
                Record_List({{110, 0x40, 0x0A0B0C}, {115, 0x8F, 0xFFFFFF}, {115, 0x01, 0}}) + Gap +
                Other_Tool_Data);
}

TEST(PalmDatabaseRead, EachEntryRunsToTheNextOffsetOrTheEnd) {
  // AppInfo without SortInfo: it runs up to the first record.
  TPalmPdb pdb = Parsed(Header_Bytes({.app_info = 96}) + Record_List({{99, 0, 1}, {102, 0, 2}}) +
                        Gap + "aaa" + "bbb" + "cc");
  ASSERT_EQ(pdb.Entries.size(), 3u);
  EXPECT_EQ(pdb.Entries[0].Name, "AppInfo Block");
  EXPECT_EQ(pdb.Entries[0].Data, "aaa");
  EXPECT_EQ(pdb.Entries[1].Data, "bbb");
  EXPECT_EQ(pdb.Entries[2].Data, "cc");

  // SortInfo alone, and entries that start at the very end of the file.
  pdb =
      Parsed(Header_Bytes({.sort_info = 96}) + Record_List({{98, 0, 1}, {98, 0, 2}}) + Gap + "ss");
  ASSERT_EQ(pdb.Entries.size(), 3u);
  EXPECT_EQ(pdb.Entries[0].Kind, Palm_Kind::Sort_Info);
  EXPECT_EQ(pdb.Entries[0].Data, "ss");
  EXPECT_EQ(pdb.Entries[1].Size(), 0u);
  EXPECT_EQ(pdb.Entries[2].Size(), 0u);

  // Without the gap, and with nothing after the count.
  pdb = Parsed(Header_Bytes({}) + Record_List({{86, 0, 1}}) + "data");
  EXPECT_EQ(pdb.Entries.at(0).Data, "data");
  EXPECT_TRUE(Parsed(Header_Bytes({}) + Record_List({})).Entries.empty());
}

TEST(PalmDatabaseRead, NameIsTheBytesBeforeTheFirstZero) {
  // When no 0 byte is found all 32 bytes are taken, though Write keeps only 31; bytes after a 0
  // byte are dropped.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(32, 'N'), std::string(32, 'N')},
      {std::string("ab\0cd", 5), "ab"},
      {"", ""},
      {"\xE9t\xE9", "\xE9t\xE9"},
  };
  for (const auto& [field, name] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Parsed(Header_Bytes({.name_field = field}) + Record_List({}) + Gap).Name, name);
  }
}

TEST(PalmDatabaseRead, AttributeBitZeroMakesAResourceDatabase) {
  // Attributes 0x0041 has bit 0 set, so a 10-byte resource list is read; it takes 6 + 30 bytes,
  // and data starts at 72 + 36 + 2 = 110.
  const std::string bytes =
      Header_Bytes({.name_field = "App", .attributes = 0x0041, .type = "appl"}) +
      Resource_List({{"tFRM", 1000, 110}, {"abcd", 5, 114}, {"Tbmp", 1, 117}}) + Gap + "form" +
      "xyz" + "bmp";
  TPalmPdb pdb = Parsed(bytes);
  EXPECT_TRUE(pdb.IsResourceDb);
  const std::tuple<const char*, const char*, std::uint16_t, const char*> expected[] = {
      {"Form 1000", "tFRM", 1000, "form"},
      {"abcd 5", "abcd", 5, "xyz"},
      {"Bitmap 1", "Tbmp", 1, "bmp"},
  };
  ASSERT_EQ(pdb.Entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& [name, type, id, data] = expected[i];
    SCOPED_TRACE(name);
    // A resource's name is its TypeName and its id, as in Form 1000.
    EXPECT_EQ(pdb.Entries[i].Name, name);
    EXPECT_EQ(pdb.Entries[i].Kind, Palm_Kind::Resource);
    EXPECT_EQ(CodeToStr(pdb.Entries[i].ResType), type);
    EXPECT_EQ(pdb.Entries[i].ResId, id);
    EXPECT_EQ(pdb.Entries[i].Data, data);
  }
  // The bytes are in Write's own layout and keep attribute 0x0041, so Serialize gives them back
  // unchanged.
  EXPECT_EQ(pdb.Serialize(), bytes);
}

TEST(PalmDatabaseRead, EntriesAreAppendedAndNumberedPerRead) {
  const std::string bytes = Header_Bytes({}) + Record_List({{88, 0, 1}}) + Gap + "r";
  TPalmPdb pdb;
  pdb.Parse(bytes, "a.pdb");
  // A second Parse neither clears Entries nor continues the numbering: both reads add a Record 0.
  pdb.Parse(bytes, "a.pdb");
  ASSERT_EQ(pdb.Entries.size(), 2u);
  EXPECT_EQ(pdb.Entries[1].Name, "Record 0");
  EXPECT_EQ(pdb.Entries[1].Data, "r");
}

TEST(PalmDatabaseRead, BrokenListsAbort) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"chained list", Header_Bytes({}) + Record_List({{88, 0, 1}}, 200) + Gap + "r"},
      {"records descend", Header_Bytes({}) + Record_List({{97, 0, 1}, {96, 0, 2}}) + Gap + "rr"},
      {"record beyond the end", Header_Bytes({}) + Record_List({{89, 0, 1}}) + Gap},
      {"offset 0xFFFFFFFF", Header_Bytes({}) + Record_List({{0xFFFFFFFF, 0, 1}}) + Gap},
      {"SortInfo below AppInfo",
       Header_Bytes({.app_info = 82, .sort_info = 81}) + Record_List({}) + Gap + "bb"},
      {"record below SortInfo",
       Header_Bytes({.sort_info = 89}) + Record_List({{88, 0, 1}}) + Gap + "bb"},
      {"AppInfo beyond the end", Header_Bytes({.app_info = 81}) + Record_List({}) + Gap},
      {"AppInfo inside the header", Header_Bytes({.app_info = 4}) + Record_List({}) + Gap},
      {"SortInfo inside the list",
       Header_Bytes({.sort_info = 85}) + Record_List({{88, 0, 1}}) + Gap + "r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse_Failure(c.bytes), Failure::Abort);
  }
}

TEST(PalmDatabaseRead, ChainedListKeepsTheHeaderAndTheBlocks) {
  TPalmPdb pdb;
  // Parse fills the container as it goes: the name and the AppInfo block are in place when the
  // non-zero next-list field aborts, and no record has been added.
  EXPECT_THROW(pdb.Parse(Header_Bytes({.name_field = "Chain", .app_info = 88}) +
                             Record_List({{90, 0, 1}}, 1) + Gap + "ai" + "r",
                         "chain.pdb"),
               EAbort);
  EXPECT_EQ(pdb.Name, "Chain");
  ASSERT_EQ(pdb.Entries.size(), 1u);
  EXPECT_EQ(pdb.Entries[0].Kind, Palm_Kind::App_Info);
}

TEST(PalmDatabaseRead, EveryTruncationFailsUntilTheLastEntrysData) {
  // 72 header bytes, a list of 3 records ending at 102, data from 104; the
  // last record starts at 115 and the file ends at 121.
  const std::string whole = Read_File(Palm_Data + "/good/records-with-blocks.pdb");
  ASSERT_EQ(whole.size(), 121u);
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string_view prefix = std::string_view(whole).substr(0, length);
    if (length < 102) {
      // Too short for the header and the list: EInOutError with EIO.
      EXPECT_EQ(Parse_Failure(prefix), Failure::In_Out);
    } else if (length < 115) {
      // The list is whole, but at least the last record's offset, 115, lies past the cut end, so
      // Parse aborts.
      EXPECT_EQ(Parse_Failure(prefix), Failure::Abort);
    } else {
      // The file holds no sizes: a cut inside the last entry only shortens it.
      EXPECT_EQ(Parsed(prefix).Entries.back().Data, whole.substr(115, length - 115));
    }
  }
}

TEST(PalmDatabaseRead, MissingFileIsAFileError) {
  Temp_Dir dir;
  TPalmPdb pdb;
  pdb.FileName = dir.File("missing.pdb");
  try {
    pdb.Read();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    // A file that does not exist reports ENOENT, not EIO, with the path that was given.
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_EQ(e.Path(), pdb.FileName);
  }
}

TEST(PalmDatabaseFiles, EveryBadFileFails) {
  // Checked both ways: a file not in this map fails the test, and the seen count catches a listed
  // file that is absent.
  const std::map<std::string, Failure> expected = {
      {"appinfo-beyond-end.pdb", Failure::Abort},   {"appinfo-inside-list.pdb", Failure::Abort},
      {"chained-list.pdb", Failure::Abort},         {"count-65535-short.pdb", Failure::In_Out},
      {"header-short.pdb", Failure::In_Out},        {"list-head-short.pdb", Failure::In_Out},
      {"list-short.pdb", Failure::In_Out},          {"offset-beyond-end.pdb", Failure::Abort},
      {"offsets-descending.pdb", Failure::Abort},   {"record-before-sortinfo.pdb", Failure::Abort},
      {"resource-list-short.prc", Failure::In_Out}, {"sortinfo-before-appinfo.pdb", Failure::Abort},
  };
  std::set<std::string> seen;
  for (const auto& file : std::filesystem::directory_iterator(Palm_Data + "/bad")) {
    const std::string name = file.path().filename().string();
    SCOPED_TRACE(name);
    seen.insert(name);
    ASSERT_TRUE(expected.count(name)) << "a bad file without an expected failure";
    TPalmPdb pdb;
    pdb.FileName = file.path().string();
    if (expected.at(name) == Failure::In_Out) {
      EXPECT_THROW(pdb.Read(), EInOutError);
    } else {
      EXPECT_THROW(pdb.Read(), EAbort);
    }
  }
  EXPECT_EQ(seen.size(), expected.size());
}

TEST(PalmDatabaseFiles, EveryGoodFileSurvivesWriteAndRead) {
  Temp_Dir dir;
  std::size_t files = 0;
  for (const auto& file : std::filesystem::directory_iterator(Palm_Data + "/good")) {
    SCOPED_TRACE(file.path().filename().string());
    ++files;
    TPalmPdb pdb;
    pdb.FileName = file.path().string();
    pdb.Read();
    pdb.FileName = dir.File("copy");
    // Write recomputes the offsets, which is why Expect_Same_Content compares everything else.
    pdb.Write();
    TPalmPdb back;
    back.FileName = pdb.FileName;
    back.Read();
    Expect_Same_Content(pdb, back);
    // Serialize of what was read back must equal the written file.
    EXPECT_EQ(back.Serialize(), Read_File(pdb.FileName));
    // resources-without-gap.prc is left out of the byte comparison: Write adds the gap that file
    // lacks.
    if (file.path().filename() != "resources-without-gap.prc") {
      EXPECT_EQ(Read_File(pdb.FileName), Read_File(file.path().string()))
          << "a file in the canonical layout is written back byte for byte";
    }
  }
  // Exactly three good files, so a lost or extra sample file is noticed.
  EXPECT_EQ(files, 3u);
}

}  // namespace
}  // namespace zz
