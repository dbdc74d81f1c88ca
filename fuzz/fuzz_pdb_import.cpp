// Fuzz target: any bytes as a glossary PDB, imported into a glossary in a work
// folder. Besides what the sanitizers catch, it checks that an import that
// fails (false, or a file error for a database that ends too early) writes
// nothing, and that one that succeeds has written its glossary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "palm/pdb_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  fuzz::Silent_UI ui;
  const std::string input = folder.File("in.pdb");
  fuzz::Put_File(input, std::string_view(reinterpret_cast<const char*>(data), size));
  const Phrase_Order order = size % 2 == 1 ? Phrase_Order::By_Short : Phrase_Order::By_Group;
  fuzz::Check_Import(folder, [&](std::string& output) {
    return Pdb_To_Glossary(ui, input, output, order);
  });
  return 0;
}
