/*
 * Writes a readable listing of a Palm database: the header fields, then one line per entry. For a
 * record database of type DATA and creator RIDO, it also lists the decoded glossary entries. All
 * names and texts are converted from Windows-1252 to UTF-8 so that a terminal shows them
 * correctly.
 */
#include "cli/dump.h"

#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include "text/cp1252.h"
#include "io/errors.h"
#include "palm/glossary_pdb.h"

namespace zz::cli {

namespace {

// Seconds from 1904-01-01 to 1970-01-01.
constexpr std::int64_t Palm_Epoch_Offset = 2082844800;

// A Palm date (local time, seconds since 1904) as "YYYY-MM-DD HH:MM:SS".
std::string Palm_Date(std::uint32_t seconds) {
  // A zero date is shown as "never" instead of the 1904 epoch.
  if (seconds == 0) return "never";
  // Moves the date to the Unix epoch; for example, 2082844800 becomes 0, which is shown as
  // "1970-01-01 00:00:00". The date is broken up with gmtime_r, so the stored local time is shown
  // with no shift for a time zone.
  const std::time_t t = static_cast<std::time_t>(std::int64_t{seconds} - Palm_Epoch_Offset);
  std::tm parts{};
  // When the date cannot be broken up, the raw second count is shown instead.
  if (::gmtime_r(&t, &parts) == nullptr) return std::to_string(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  // The value is zero-padded to the given number of digits; for example, Hex(0x18, 4) gives
  // "0x0018".
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// A four-character code as text a terminal can show.
std::string Code(std::uint32_t code) { return Cp1252_To_Utf8(CodeToStr(code)); }

// Only a record database with both codes matching gets the glossary part of the listing.
bool Is_Glossary_Pdb(const TPalmPdb& pdb) {
  return !pdb.IsResourceDb && pdb.DbType == StrToCode("DATA") && pdb.Creator == StrToCode("RIDO");
}

}  // namespace

void Dump_Palm_Database(const TPalmPdb& pdb, std::ostream& out) {
  out << "Name:                " << Cp1252_To_Utf8(pdb.Name) << '\n'
      << "Type, creator:       " << Code(pdb.DbType) << ", " << Code(pdb.Creator) << '\n'
      << "Kind:                " << (pdb.IsResourceDb ? "resource database" : "record database")
      << '\n'
      << "Attributes, version: " << Hex(pdb.Attributes, 4) << ", " << pdb.Version << '\n'
      << "Created:             " << Palm_Date(pdb.CreationDate) << '\n'
      << "Modified:            " << Palm_Date(pdb.ModificationDate) << '\n'
      << "Backed up:           " << Palm_Date(pdb.BackupDate) << '\n'
      << "Modification number: " << pdb.ModificationNumber << '\n'
      << "Unique-id seed:      " << pdb.UniqueIdSeed << '\n'
      << "Entries:             " << pdb.Entries.size() << '\n';
  for (std::size_t i = 0; i < pdb.Entries.size(); ++i) {
    const TPalmRec& entry = pdb.Entries[i];
    out << "  " << i << "  " << Cp1252_To_Utf8(entry.Name) << "  offset " << entry.Offset << ", "
        << entry.Size() << " bytes";
    // Records show their attributes and unique id, and resources show their type and id. App-info
    // and sort-info entries add nothing after their size.
    switch (entry.Kind) {
      case Palm_Kind::Record:
        out << ", attributes " << Hex(entry.Attributes, 2) << ", unique id "
            << Hex(entry.UniqueId, 6);
        break;
      case Palm_Kind::Resource:
        out << ", type " << Code(entry.ResType) << ", id " << entry.ResId;
        break;
      case Palm_Kind::App_Info:
      case Palm_Kind::Sort_Info:
        break;
    }
    out << '\n';
  }
  if (!Is_Glossary_Pdb(pdb)) return;

  std::vector<Glossary_Pdb_Entry> entries;
  try {
    entries = Decode_Glossary_Pdb(pdb);
  } catch (const EIncorrect_Format& error) {
    out << "Not readable as a glossary: " << error.what() << '\n';
    return;
  }
  out << "Glossary entries:    " << entries.size() << '\n';
  for (const Glossary_Pdb_Entry& entry : entries) {
    // The kind is padded to six characters so that the weights line up, and a tab separates the
    // key from the text.
    out << "  " << (entry.is_word ? "word  " : "phrase") << "  " << entry.weight << "  "
        << Cp1252_To_Utf8(entry.key) << "\t" << Cp1252_To_Utf8(entry.text) << '\n';
  }
}

}  // namespace zz::cli
