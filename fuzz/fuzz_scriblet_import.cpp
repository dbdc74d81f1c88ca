// Fuzz target: the Scriblet import. An input whose first byte is even is a
// whole database file; one whose first byte is odd holds, after that byte, the
// records after record 0, separated by the two bytes FF FE, so that the fuzzer
// reaches the tree walk without first building a database. Besides what the
// sanitizers catch, it checks that the visit counter moves by one at a time
// and never falls below 0, that an import that fails (false, or a file error)
// writes nothing, and that one that succeeds has written its glossary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "io/errors.h"
#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "palm/palm_database.h"
#include "palm/scriblet_import.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string_view> Split_Records(std::string_view bytes) {
  std::vector<std::string_view> records;
  for (;;) {
    const std::size_t end = bytes.find("\xFF\xFE");
    records.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return records;
    bytes.remove_prefix(end + 2);
  }
}

// Walks the record on its own, watching the visit counter.
void Check_Counter(zz::User_Interface& ui, std::string_view record) {
  zz::TGlossary glossary(ui, "unused.glo");
  int last = 0;
  try {
    zz::Add_Scriblet_Record(glossary, record, [&last](int counter) {
      if (counter < 0 || std::abs(counter - last) != 1) zz::fuzz::Fail("the visit counter jumped");
      last = counter;
    });
  } catch (const zz::EIncorrect_Format&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  fuzz::Silent_UI ui;
  const std::string input = folder.File("scriblet.pdb");

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && (bytes[0] & 1) != 0) {
    TPalmPdb pdb;
    pdb.FileName = input;
    pdb.AddRecord();
    for (const std::string_view record : Split_Records(bytes.substr(1))) {
      pdb.AddRecord().Data = record;
      Check_Counter(ui, record);
    }
    pdb.Write();
  } else {
    fuzz::Put_File(input, bytes);
  }

  const Phrase_Order order = size % 2 == 1 ? Phrase_Order::By_Short : Phrase_Order::By_Group;
  fuzz::Check_Import(folder, [&](std::string& output) { return Scriblet_To_Glossary(ui, input, output, order); });
  return 0;
}
