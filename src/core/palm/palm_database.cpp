/*
 * Reads and writes the Palm database file format between a byte string and a TPalmPdb held in
 * memory. Parse checks the 72-byte header, then the list of entries that follows it, through a
 * bounds-checked big-endian reader. All offsets are validated before any entry's data is copied
 * out. Serialize does the reverse: it checks where the blocks stand, lays out every offset, and
 * appends header, list, a 2-byte gap and the data in one buffer. Read and Write wrap these with
 * whole-file loading and storing. AddRecord draws unique ids from a generator that the constructor
 * seeds once.
 */
#include "palm/palm_database.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <limits>
#include <utility>

#include "io/errors.h"
#include "io/file_io.h"

namespace zz {

namespace {

// 32 name bytes, two 2-byte fields and nine 4-byte fields: 32 + 4 + 36 = 72.
constexpr std::size_t Header_Size = 72;
// The next-record-list field and the entry count that follow the header.
constexpr std::size_t List_Head_Size = 6;
// Two 0 bytes that Serialize writes between the list and the first entry's data.
constexpr std::size_t Gap_Size = 2;
// A record entry is offset 4, attributes 1 and unique id 3 bytes; a resource entry is type 4, id 2
// and offset 4 bytes.
constexpr std::size_t Record_Entry_Size = 8;
constexpr std::size_t Resource_Entry_Size = 10;
constexpr std::size_t Name_Field_Size = 32;
constexpr std::size_t Max_List_Entries = 0xFFFF;
// The attribute bit Parse uses to choose the resource list form.
constexpr std::uint16_t Resource_Db_Attribute = 0x0001;
// 16,777,214 fits in the 3 bytes that a record entry keeps of its unique id.
constexpr std::uint32_t Max_Unique_Id = 16'777'214;
// From 1904-01-01 to 1970-01-01: 66 years, 17 of them leap years.
constexpr std::int64_t Seconds_1904_To_1970 = 2'082'844'800;

std::size_t List_Entry_Size(bool resource_db) {
  return resource_db ? Resource_Entry_Size : Record_Entry_Size;
}

bool Is_Block(Palm_Kind kind) {
  return kind == Palm_Kind::App_Info || kind == Palm_Kind::Sort_Info;
}

// Reads big-endian fields from the bytes of a file, front to back or at an
// offset. Every read checks that the bytes are there; a read past the end
// throws EInOutError (EIO) saying which part of the file ends too early.
class Big_Endian_Reader {
 public:
  Big_Endian_Reader(std::string_view bytes, const std::string& path) : bytes_(bytes), path_(path) {}

  // Names the part of the file that the following reads belong to.
  void Part(const char* part) { part_ = part; }

  // Throws unless n more bytes follow the cursor.
  void Need(std::size_t n) const {
    // Tests size < n first so that size - n cannot wrap below zero.
    if (bytes_.size() < n || pos_ > bytes_.size() - n) {
      throw EInOutError(path_, EIO, std::string("the file ends inside ") + part_);
    }
  }

  // Width is 1 to 4. Each byte shifts the value up 8 bits, so the bytes 1 and 44 read with width 2
  // give 300.
  std::uint32_t Uint(std::size_t width) {
    Need(width);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
    }
    pos_ += width;
    return value;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Uint(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Uint(2)); }
  std::uint32_t U24() { return Uint(3); }
  std::uint32_t U32() { return Uint(4); }

  std::string_view Bytes(std::size_t n) {
    Need(n);
    std::string_view result = bytes_.substr(pos_, n);
    pos_ += n;
    return result;
  }

  // The n bytes at offset, without moving the cursor.
  std::string_view Bytes_At(std::size_t offset, std::size_t n) const {
    // The same wrap-free form as Need, for an offset given from outside the cursor.
    if (offset > bytes_.size() || n > bytes_.size() - offset) {
      throw EInOutError(path_, EIO, std::string("the file ends inside ") + part_);
    }
    return bytes_.substr(offset, n);
  }

 private:
  std::string_view bytes_;
  // Held by reference, so the reader must not outlive the path string it was given.
  const std::string& path_;
  std::size_t pos_ = 0;
  const char* part_ = "the file";
};

// Writes the low width bytes of value, most significant first; 0x0102 with width 2 gives the bytes
// 1 and 2.
void Put(std::string& out, std::uint32_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Mixes two random_device words with both halves of the clock count, so unique ids differ between
// runs.
std::mt19937 Seeded_Generator() {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::uint32_t device[2] = {0, 0};
  try {
    std::random_device random_device;
    device[0] = random_device();
    device[1] = random_device();
  } catch (const std::exception&) {
    // No entropy source: the clock alone seeds the generator.
  }
  std::seed_seq seed{device[0], device[1], static_cast<std::uint32_t>(ticks),
                     static_cast<std::uint32_t>(ticks >> 32)};
  return std::mt19937(seed);
}

}  // namespace

// Example: "ab" gives the bytes 'a', 'b', 0, 0, with 'a' in the top byte.
std::uint32_t StrToCode(std::string_view code) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0u);
  }
  return value;
}

std::string CodeToStr(std::uint32_t code) {
  std::string text;
  Put(text, code, 4);
  return text;
}

// Example: t = 0 in a zone one hour east of UTC gives 0 + 3,600 + 2,082,844,800 = 2,082,848,400.
std::uint32_t PalmSeconds(std::time_t t) {
  std::tm local{};
  // tm_gmtoff is the zone's offset east of UTC in seconds; it is 0 when localtime_r fails.
  const std::int64_t utc_offset = ::localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
  const std::int64_t seconds = static_cast<std::int64_t>(t) + utc_offset + Seconds_1904_To_1970;
  // Going through the unsigned 64-bit value keeps the low 32 bits, so the count wraps rather than
  // clamping.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds));
}

std::string KindName(Palm_Kind kind) {
  switch (kind) {
    case Palm_Kind::Record:
      return "Record";
    case Palm_Kind::App_Info:
      return "AppInfo Block";
    case Palm_Kind::Sort_Info:
      return "SortInfo Block";
    default:
      return "";
  }
}

std::string TPalmRec::TypeName() const {
  static constexpr std::pair<std::string_view, std::string_view> Names[] = {
      {"Tbmp", "Bitmap"},   {"tAIB", "Icon"},   {"tver", "Version"},
      {"tAIN", "IconName"}, {"Talt", "Alert"},  {"MBAR", "Menu"},
      {"tFRM", "Form"},     {"tSTR", "String"}, {"taic", "IconCategory"},
  };
  const std::string code = CodeToStr(ResType);
  for (const auto& [type, name] : Names) {
    if (code == type) return std::string(name);
  }
  return code;
}

// random_ is initialised before the body runs, so UniqueIdSeed and later AddRecord ids come from
// the same seeded generator.
TPalmPdb::TPalmPdb() : random_(Seeded_Generator()) {
  CreationDate = PalmSeconds(std::time(nullptr));
  ModificationDate = CreationDate;
  DbType = StrToCode("DATa");
  Creator = StrToCode("Test");
  UniqueIdSeed = static_cast<std::uint32_t>(random_());
}

void TPalmPdb::Read() { Parse(Load_File(FileName), FileName); }

void TPalmPdb::Parse(std::string_view bytes, const std::string& path) {
  Big_Endian_Reader in(bytes, path);

  in.Part("its header");
  // Checks the whole header up front, so a short file fails with the header named before any field
  // is set.
  in.Need(Header_Size);
  const std::string_view name_field = in.Bytes(Name_Field_Size);
  Name = std::string(name_field.substr(0, name_field.find('\0')));
  Attributes = in.U16();
  Version = in.U16();
  CreationDate = in.U32();
  ModificationDate = in.U32();
  BackupDate = in.U32();
  ModificationNumber = in.U32();
  AppInfoOffset = in.U32();
  SortInfoOffset = in.U32();
  DbType = in.U32();
  Creator = in.U32();
  UniqueIdSeed = in.U32();
  IsResourceDb = (Attributes & Resource_Db_Attribute) != 0;

  // The blocks go in first, before anything else is known about the list; they
  // stay when the rest of the file turns out to be unreadable.
  const std::size_t first = Entries.size();
  if (AppInfoOffset != 0) {
    TPalmRec& block = Entries.emplace_back();
    block.Kind = Palm_Kind::App_Info;
    block.Name = KindName(block.Kind);
    block.Offset = AppInfoOffset;
  }
  if (SortInfoOffset != 0) {
    TPalmRec& block = Entries.emplace_back();
    block.Kind = Palm_Kind::Sort_Info;
    block.Name = KindName(block.Kind);
    block.Offset = SortInfoOffset;
  }

  in.Part("its list of entries");
  // The next-record-list field; only a lone list, written as 0, is read.
  if (in.U32() != 0) throw EAbort(path + ": chained record lists are not supported");
  const std::size_t count = in.U16();
  const std::size_t entry_size = List_Entry_Size(IsResourceDb);
  // Makes sure the whole list lies in the file before listed is sized from count.
  in.Need(count * entry_size);
  // With 3 records: 72 + 6 + 3 × 8 = 102, the first byte past the list.
  const std::size_t list_end = Header_Size + List_Head_Size + count * entry_size;

  // Entries are first read into a separate vector, so a failed check leaves Entries without any
  // record or resource.
  std::vector<TPalmRec> listed(count);
  for (std::size_t i = 0; i < count; ++i) {
    TPalmRec& entry = listed[i];
    if (IsResourceDb) {
      entry.Kind = Palm_Kind::Resource;
      entry.ResType = in.U32();
      entry.ResId = in.U16();
      entry.Offset = in.U32();
      entry.Name = entry.TypeName() + " " + std::to_string(entry.ResId);
    } else {
      entry.Kind = Palm_Kind::Record;
      entry.Offset = in.U32();
      entry.Attributes = in.U8();
      entry.UniqueId = in.U24();
      entry.Name = "Record " + std::to_string(i);
    }
  }

  // Each entry's data runs up to the next entry's offset, the last one's to the
  // end of the file; so the offsets must ascend and stay inside the file, and
  // a block (the only entries here yet) cannot start inside the list.
  for (std::size_t i = first; i < Entries.size(); ++i) {
    if (Entries[i].Offset < list_end) {
      throw EAbort(path + ": the " + Entries[i].Name + " lies inside the list of entries");
    }
  }
  // previous carries over from the blocks to the listed entries, so the first record may not start
  // below the last block. Equal offsets pass and give an empty entry.
  std::size_t previous = 0;
  const auto check = [&](const TPalmRec& entry) {
    if (entry.Offset < previous) {
      throw EAbort(path + ": the offset of " + entry.Name + " is below the one before it");
    }
    if (entry.Offset > bytes.size()) {
      throw EAbort(path + ": the offset of " + entry.Name + " lies beyond the end of the file");
    }
    previous = entry.Offset;
  };
  for (std::size_t i = first; i < Entries.size(); ++i) check(Entries[i]);
  for (const TPalmRec& entry : listed) check(entry);

  Entries.reserve(Entries.size() + listed.size());
  for (TPalmRec& entry : listed) Entries.push_back(std::move(entry));
  in.Part("the data of an entry");
  for (std::size_t i = first; i < Entries.size(); ++i) {
    // The checks above make each offset no greater than end, so the length cannot go negative.
    const std::size_t end = i + 1 < Entries.size() ? Entries[i + 1].Offset : bytes.size();
    Entries[i].Data = std::string(in.Bytes_At(Entries[i].Offset, end - Entries[i].Offset));
  }
}

void TPalmPdb::Write() {
  if (FileName.empty()) throw EAbort("the database has no file name");
  Store_File(FileName, Serialize());
}

std::string TPalmPdb::Serialize() {
  // The list holds no sizes: an entry's data ends where the next entry's
  // begins. The blocks must therefore lead, AppInfo before SortInfo, to read
  // back as they were.
  std::size_t leading = 0;
  // The AppInfo block may only be entry 0, and the SortInfo block entry 0 or 1.
  if (leading < Entries.size() && Entries[leading].Kind == Palm_Kind::App_Info) ++leading;
  if (leading < Entries.size() && Entries[leading].Kind == Palm_Kind::Sort_Info) ++leading;
  for (std::size_t i = leading; i < Entries.size(); ++i) {
    if (Is_Block(Entries[i].Kind)) {
      throw EAbort(FileName + ": the " + KindName(Entries[i].Kind) + " is not at the front");
    }
  }
  const std::size_t count = Entries.size() - leading;
  if (count > Max_List_Entries) {
    throw EAbort(FileName + ": " + std::to_string(count) + " entries; a database holds 65,535");
  }

  const std::size_t entry_size = List_Entry_Size(IsResourceDb);
  // Data starts after header, list head, list and gap; with 3 records, 72 + 6 + 24 + 2 = 104.
  std::size_t offset = Header_Size + List_Head_Size + count * entry_size + Gap_Size;
  std::size_t total = offset;
  for (const TPalmRec& entry : Entries) {
    // total here is the start of the coming entry, so each entry's offset is checked before being
    // laid out.
    if (total > std::numeric_limits<std::uint32_t>::max()) {
      throw EAbort(FileName + ": the database is too large for 32-bit offsets");
    }
    total += entry.Size();
  }

  // Reset, so a database without a block writes 0 for that offset.
  AppInfoOffset = 0;
  SortInfoOffset = 0;
  for (TPalmRec& entry : Entries) {
    entry.Offset = static_cast<std::uint32_t>(offset);
    if (entry.Kind == Palm_Kind::App_Info) AppInfoOffset = entry.Offset;
    if (entry.Kind == Palm_Kind::Sort_Info) SortInfoOffset = entry.Offset;
    offset += entry.Size();
  }

  std::string out;
  out.reserve(total);
  // Cut to 31 bytes so the 32-byte field keeps at least one 0 byte, which Parse reads the name up
  // to.
  const std::string_view name = std::string_view(Name).substr(0, Name_Field_Size - 1);
  out.append(name);
  out.append(Name_Field_Size - name.size(), '\0');
  Put(out, Attributes, 2);
  Put(out, Version, 2);
  for (std::uint32_t field : {CreationDate, ModificationDate, BackupDate, ModificationNumber,
                              AppInfoOffset, SortInfoOffset, DbType, Creator, UniqueIdSeed}) {
    Put(out, field, 4);
  }

  // The next-record-list field, written as 0.
  Put(out, 0, 4);
  Put(out, static_cast<std::uint32_t>(count), 2);
  // Only entries after the blocks are listed; the blocks are reached through AppInfoOffset and
  // SortInfoOffset.
  for (std::size_t i = leading; i < Entries.size(); ++i) {
    const TPalmRec& entry = Entries[i];
    if (IsResourceDb) {
      Put(out, entry.ResType, 4);
      Put(out, entry.ResId, 2);
      Put(out, entry.Offset, 4);
    } else {
      Put(out, entry.Offset, 4);
      Put(out, entry.Attributes, 1);
      Put(out, entry.UniqueId, 3);
    }
  }
  Put(out, 0, Gap_Size);
  // Data goes in Entries order, blocks first, matching the offsets assigned above.
  for (const TPalmRec& entry : Entries) out.append(entry.Data);
  return out;
}

TPalmRec& TPalmPdb::AddRecord() {
  std::uniform_int_distribution<std::uint32_t> unique_id(0, Max_Unique_Id);
  TPalmRec& record = Entries.emplace_back();
  record.UniqueId = unique_id(random_);
  return record;
}

std::size_t TPalmPdb::RecordCount() const {
  std::size_t count = 0;
  // Blocks have no list entry, so only records and resources count.
  for (const TPalmRec& entry : Entries) count += Is_Block(entry.Kind) ? 0 : 1;
  return count;
}

}  // namespace zz
