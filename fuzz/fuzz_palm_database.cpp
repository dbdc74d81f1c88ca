// Fuzz target: any bytes as a Palm database. Besides what the sanitizers
// catch, it checks that reading fails only with the container's own errors,
// that a database it reads is written and read again with every field and
// every entry's data intact (the offsets are recomputed, the name keeps 31
// bytes), and that writing a database read back gives the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/errors.h"
#include "io/file_io.h"
#include "palm/palm_database.h"
#include "fuzz_support.h"

namespace {

void Check_Same(const zz::TPalmPdb& a, const zz::TPalmPdb& b) {
  using zz::fuzz::Fail;
  if (b.Name != a.Name.substr(0, 31)) Fail("the name changed");
  if (a.IsResourceDb != b.IsResourceDb || a.Attributes != b.Attributes || a.Version != b.Version) {
    Fail("the kind, attributes or version changed");
  }
  if (a.CreationDate != b.CreationDate || a.ModificationDate != b.ModificationDate ||
      a.BackupDate != b.BackupDate || a.ModificationNumber != b.ModificationNumber) {
    Fail("a date or the modification number changed");
  }
  if (a.DbType != b.DbType || a.Creator != b.Creator || a.UniqueIdSeed != b.UniqueIdSeed) {
    Fail("the type, creator or seed changed");
  }
  if ((a.AppInfoOffset != 0) != (b.AppInfoOffset != 0) ||
      (a.SortInfoOffset != 0) != (b.SortInfoOffset != 0)) {
    Fail("a block appeared or vanished");
  }
  if (a.Entries.size() != b.Entries.size()) Fail("the number of entries changed");
  for (std::size_t i = 0; i < a.Entries.size(); ++i) {
    const zz::TPalmRec& x = a.Entries[i];
    const zz::TPalmRec& y = b.Entries[i];
    if (x.Name != y.Name || x.Kind != y.Kind) Fail("an entry's name or kind changed");
    if (x.Attributes != y.Attributes || x.UniqueId != y.UniqueId || x.ResType != y.ResType ||
        x.ResId != y.ResId) {
      Fail("an entry's attributes, unique id or resource type and id changed");
    }
    if (x.Data != y.Data) Fail("an entry's data changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TPalmPdb first;
  try {
    first.Parse(bytes, "input.pdb");
  } catch (const EInOutError&) {
    return 0;
  } catch (const EAbort&) {
    return 0;
  }
  // Serialize sets the offsets; compare against a copy as it was read.
  const TPalmPdb read = first;
  const std::string written = first.Serialize();
  TPalmPdb second;
  try {
    second.Parse(written, "written.pdb");
  } catch (const std::exception&) {
    fuzz::Fail("a database written from one that was read does not read back");
  }
  Check_Same(read, second);
  if (second.Serialize() != written) fuzz::Fail("writing a database read back changed its bytes");
  return 0;
}
