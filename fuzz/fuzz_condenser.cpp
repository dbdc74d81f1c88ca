// Fuzz target: any bytes as a glossary file, condensed into a work folder.
// Besides what the sanitizers catch, it checks that a failed condense writes
// nothing, that the written glossary ends with an empty line, and that a
// condensed glossary condenses (in place) to itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "glossary/condenser.h"
#include "io/file_io.h"
#include "io/streams.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  fuzz::Silent_UI ui;
  const std::string input = folder.File("in.glo");
  std::string output = folder.File("out.glo");
  std::error_code error;
  std::filesystem::remove(output, error);
  fuzz::Put_File(input, std::string_view(reinterpret_cast<const char*>(data), size));

  Condense_Handlers handlers;
  if (!Condense(ui, input, output, handlers)) {
    if (File_Exists(output)) fuzz::Fail("a failed condense wrote its output");
    return 0;
  }
  const std::string once = fuzz::Get_File(output);
  if (!once.ends_with("\r\n")) fuzz::Fail("the condensed glossary does not end with a line end");

  std::string in_place = output;
  if (!Condense(ui, in_place, in_place, handlers)) {
    fuzz::Fail("a condensed glossary does not condense");
  }
  if (in_place != output || fuzz::Get_File(output) != once) {
    fuzz::Fail("condensing a condensed glossary changed it");
  }
  return 0;
}
