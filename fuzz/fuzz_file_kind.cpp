// Fuzz target: any bytes as a file dropped on the main window (or given to
// `zz-convert import`). Besides what the sanitizers catch, it checks that the
// recogniser fails only by a file error, and that it tells the same bytes the
// same kind every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/file_io.h"
#include "app/file_kind.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  const std::string input = folder.File("dropped");
  fuzz::Put_File(input, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const File_Kind kind = Recognise_File(input);
    if (Recognise_File(input) != kind) fuzz::Fail("the same bytes were told two kinds");
    if (Kind_Name(kind).empty()) fuzz::Fail("a kind without a name");
  } catch (const EInOutError&) {
    // A file that cannot be read whole (a damaged Palm database may claim
    // more than it holds) is reported by the caller with its reason.
  }
  return 0;
}
