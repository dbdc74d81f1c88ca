// Fuzz target: any bytes as a glossary file, rebuilt in place by the glossary
// loader. Besides what the sanitizers catch, it checks that a failed rebuild
// leaves the file as it was and that a rebuilt glossary loads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "glossary/glossary_loader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  fuzz::Silent_UI ui;
  const std::string path = folder.File("glossary.glo");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Put_File(path, bytes);

  const bool by_short = size % 2 == 1;
  if (!Rebuild_Glossary(ui, path, by_short)) {
    if (fuzz::Get_File(path) != bytes) fuzz::Fail("a failed rebuild changed the glossary");
    return 0;
  }
  if (!Rebuild_Glossary(ui, path, by_short)) fuzz::Fail("a rebuilt glossary does not load");
  return 0;
}
