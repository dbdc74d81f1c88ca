// Fuzz target: the WordComplete import. An input whose first byte is even is a
// whole dictionary file; one whose first byte is odd holds, after that byte,
// the word bytes of the entries after entry 0, separated by the two bytes
// FF FE; each is put behind the 1,024 bytes that every entry skips, and entry
// 0 names the dictionary. Besides what the sanitizers catch, it checks that an
// import that fails (false, or a file error) writes nothing, and that one that
// succeeds has written its glossary.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "io/file_io.h"
#include "palm/palm_database.h"
#include "palm/wordcomplete_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  fuzz::Silent_UI ui;
  const std::string input = folder.File("dictionary.prc");

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && (bytes[0] & 1) != 0) {
    TPalmPdb pdb;
    pdb.FileName = input;
    pdb.IsResourceDb = size % 2 == 0;
    pdb.Attributes = pdb.IsResourceDb ? 1 : 0;
    pdb.AddRecord().AppendZ(WordComplete_Signature);
    bytes.remove_prefix(1);
    for (;;) {
      const std::size_t end = bytes.find("\xFF\xFE");
      TPalmRec& entry = pdb.AddRecord();
      entry.Data.assign(WordComplete_Skipped_Bytes, 'k');
      entry.AppendBytes(bytes.substr(0, end));
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 2);
    }
    pdb.Write();
  } else {
    fuzz::Put_File(input, bytes);
  }

  fuzz::Check_Import(folder, [&](std::string& output) { return WordComplete_To_Glossary(ui, input, output); });
  return 0;
}
