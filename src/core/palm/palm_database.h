// A Palm database held whole in memory: the record databases (.pdb) and the
// resource databases (.prc) of the handheld. TPalmPdb holds the header and an
// ordered list of entries (TPalmRec), each with its data bytes; it reads a
// whole file in one call and writes one in one call, and knows nothing about
// what the data bytes mean. The layout is written up in
// docs/formats/palm-database.md.
//
// Files come from handhelds and other people's tools: every read is
// bounds-checked, and the whole list of entries is checked before any data is
// taken from the file.
#pragma once

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zz {

// A four-character code (database type, creator, resource type): the first
// character in the most significant byte. REQUIRES: code.size() == 4 (a
// shorter code is padded with 0 bytes, a longer one cut after 4).
std::uint32_t StrToCode(std::string_view code);
// The four bytes of code, 0 bytes included.
std::string CodeToStr(std::uint32_t code);

// Seconds since 1904-01-01 00:00 local time, of the local date and time of t,
// the low 32 bits (so the count wraps to 0 in February 2040). The local zone
// is the C library's (TZ); a t it cannot convert is taken as UTC.
std::uint32_t PalmSeconds(std::time_t t);

enum class Palm_Kind : std::uint8_t {
  Record = 0,
  App_Info = 1,   // the AppInfo block
  Sort_Info = 2,  // the SortInfo block
  Resource = 3,
};
// "Record", "AppInfo Block", "SortInfo Block", or empty for any other kind.
std::string KindName(Palm_Kind kind);

// One entry of a database: a record, a resource, or one of the two blocks.
struct TPalmRec {
  std::string Name = "Record New";  // the display name
  Palm_Kind Kind = Palm_Kind::Record;
  std::uint32_t Offset = 0;  // file offset of the data (set by reading and writing)
  std::uint8_t Attributes = 0;   // records only
  std::uint32_t ResType = 0;     // resources only
  std::uint16_t ResId = 0;       // resources only
  std::uint32_t UniqueId = 0;    // records only; the low 24 bits are written
  std::string Data;              // the entry's bytes

  std::size_t Size() const { return Data.size(); }
  void AppendByte(std::uint8_t byte) { Data.push_back(static_cast<char>(byte)); }
  void AppendBytes(std::string_view bytes) { Data.append(bytes); }
  // The bytes, then one 0 byte.
  void AppendZ(std::string_view bytes) {
    Data.append(bytes);
    Data.push_back('\0');
  }
  // The display name of ResType: "Bitmap" for "Tbmp" and so on, or the code.
  std::string TypeName() const;
};

class TPalmPdb {
 public:
  // An empty record database named "Test", type "DATa", creator "Test",
  // created and modified now, with a pseudo-random unique-id seed.
  TPalmPdb();

  // Reads the file FileName into the container: the header fields, then the
  // entries, appended to Entries (records are named "Record 0", "Record 1"...
  // counted within this read, resources by TypeName and ResId). Each entry's
  // data runs to the next entry's offset, the last one's to the end of the
  // file. Throws EInOutError when the file cannot be read or ends inside its
  // header or its list (code EIO, with the reason); EAbort for a chained record
  // list, for offsets that descend in list order (blocks first) or lie beyond
  // the end of the file, and for a block whose offset lies inside the header
  // or the list. The whole list is checked before any data is taken; after a
  // failure the header fields may be set and the blocks appended (without
  // data), but no record or resource is.
  void Read();
  // The same, from bytes in memory; path names the source in errors.
  void Parse(std::string_view bytes, const std::string& path);

  // Writes the whole database to FileName (through a temporary file and a
  // rename). Throws EAbort when FileName is empty or Serialize refuses, and
  // EInOutError when the file cannot be written; nothing is written then.
  void Write();
  // The bytes Write stores: the list in the form IsResourceDb chooses, the
  // Attributes as held, the name cut to 31 bytes. Sets every entry's Offset and
  // AppInfoOffset and SortInfoOffset. Throws EAbort, changing nothing, when
  // there are more than 65,535 entries besides the blocks, when a block is not
  // in front (an AppInfo block first, a SortInfo block first or right after
  // it, at most one of each), or when an offset would not fit in 32 bits.
  std::string Serialize();

  // Appends a record with a pseudo-random unique id (0 to 16,777,214) and
  // returns it. The reference holds until the next AddRecord.
  TPalmRec& AddRecord();

  // The number of list entries Write puts in the file: the entries less the
  // AppInfo and SortInfo blocks.
  std::size_t RecordCount() const;

  bool IsResourceDb = false;
  std::string FileName;
  std::string Name = "Test";
  std::uint16_t Attributes = 0;
  std::uint16_t Version = 0;
  std::uint32_t CreationDate = 0;
  std::uint32_t ModificationDate = 0;
  std::uint32_t BackupDate = 0;
  std::uint32_t ModificationNumber = 0;
  std::uint32_t AppInfoOffset = 0;
  std::uint32_t SortInfoOffset = 0;
  std::uint32_t DbType = 0;
  std::uint32_t Creator = 0;
  std::uint32_t UniqueIdSeed = 0;
  // The AppInfo block first and the SortInfo block next, when present; then
  // the records or resources in file order.
  std::vector<TPalmRec> Entries;

 private:
  std::mt19937 random_;
};

}  // namespace zz
