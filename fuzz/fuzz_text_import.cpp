// Fuzz target: the text-line and formula imports. Bit 0 of the first byte
// chooses the import (0: text lines, 1: formulas) and bit 1 the phrase order of
// the rebuild below; the bytes after it are the input file. Besides what the
// sanitizers catch, it checks that an import fails exactly when a line (in
// Windows-1252, once converted) is longer than Max_Line_Length, after the one
// format message; that a failed
// import writes nothing; and that a successful one writes a glossary titled by
// the input's base name (up to its first dot) that the glossary loader reads
// again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "io/file_io.h"
#include "glossary/glossary_loader.h"
#include "text/letters.h"
#include "text/text_encoding.h"
#include "glossary/text_import.h"
#include "fuzz_support.h"

namespace {

// Keeps every message shown, answering as Silent_UI does.
class Recording_UI : public zz::fuzz::Silent_UI {
 public:
  zz::Answer Message_Box(zz::Owner owner, std::string_view text, std::string_view caption,
                         unsigned flags) override {
    ++messages_;
    last_text_ = text;
    last_caption_ = caption;
    return zz::Quiet_UI::Message_Box(owner, text, caption, flags);
  }

  int messages_ = 0;
  std::string last_text_;
  std::string last_caption_;
};

// True when a line of bytes (ended by CR LF, LF or CR) is longer than
// Max_Line_Length.
bool Has_Long_Line(std::string_view bytes) {
  std::size_t length = 0;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      length = 0;
    } else if (++length > zz::Max_Line_Length) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  if (size == 0) return 0;
  static const fuzz::Work_Folder folder;
  const bool formulas = (data[0] & 1) != 0;
  const bool by_short = (data[0] & 2) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string input = folder.File("sample.words.txt");
  fuzz::Put_File(input, bytes);
  const std::string expected_output = folder.File("result.glo");
  std::error_code error;
  std::filesystem::remove(expected_output, error);

  Recording_UI ui;
  Import_Notes notes;
  std::string output = expected_output;
  bool imported = false;
  try {
    imported = formulas ? Formulas_To_Glossary(ui, input, output, notes)
                        : Text_To_Glossary(ui, input, output, notes);
  } catch (const EInOutError&) {
    fuzz::Fail("the glossary of an import could not be stored");
  }

  // Lines are measured in Windows-1252, after the conversion.
  if (imported == Has_Long_Line(To_Cp1252_Text(std::string(bytes)).bytes)) {
    fuzz::Fail("the import misjudged the line lengths");
  }
  if (!imported) {
    if (ui.messages_ != 1 || ui.last_text_ != Format_Error_Text || ui.last_caption_ != input) {
      fuzz::Fail("a failed import did not show the format message alone");
    }
    if (File_Exists(expected_output)) fuzz::Fail("a failed import wrote a glossary");
    if (!notes.empty()) fuzz::Fail("a failed import left a note");
    return 0;
  }
  if (output != expected_output) fuzz::Fail("the import renamed a glossary that did not exist");
  const std::string glossary = fuzz::Get_File(output);
  if (!glossary.starts_with("[Glossary sample ")) {
    fuzz::Fail("the glossary is not titled by the input's base name");
  }

  const std::string copy = folder.File("copy.glo");
  fuzz::Put_File(copy, glossary);
  if (!Rebuild_Glossary(ui, copy, by_short)) fuzz::Fail("an imported glossary does not load");
  return 0;
}
