#include "glossary/glossary_loader.h"

#include <optional>
#include <string_view>
#include <utility>

#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "glossary/glossary_format.h"
#include "glossary/glossary_scanner.h"

namespace zz {

namespace {

// String-table ids of the loader's messages.
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Not_A_Glossary = 251;      // " is not a glossary file or is empty."
constexpr int Cannot_Find_File = 252;    // "Cannot find file: "

// Puts titles, entries and includes into the builder; every other line is
// dropped, the builder writes its own.
class Load_Handlers : public Scan_Handlers {
 public:
  explicit Load_Handlers(TGlossary& glossary) : glossary_(glossary) {}

  void On_Title(Scan_Context& context, std::string_view line) override {
    const std::optional<Title_Fields> fields = Read_Title(line);
    if (!fields) return;
    glossary_.Add_Title(fields->second, fields->first, fields->title);
    context.default_weight = fields->first;
  }

  void On_Word(Scan_Context&, const Entry_Line& entry) override {
    if (!glossary_.Add_Word(entry.weight, entry.short_form, entry.text)) {
      throw Glossary_Error(std::string(Word_Section_Error_Text));
    }
  }

  void On_Phrase(Scan_Context&, const Entry_Line& entry) override {
    short_form_.assign(entry.short_form);
    if (!glossary_.Add_Phrase(entry.savings, entry.weight, short_form_, entry.text)) {
      throw Glossary_Error(std::string(Phrase_Section_Error_Text));
    }
  }

  void On_Include(Scan_Context&, std::string_view line) override {
    glossary_.Add_Include(Read_Include_Name(line));
  }

 private:
  TGlossary& glossary_;
  std::string short_form_;  // Add_Phrase rewrites the short form in place
};

// Scans the glossary text bytes (of the file path) into glossary. Returns
// false after the scan's message, if any, and the not-a-glossary message.
bool Scan_Into(User_Interface& ui, std::string bytes, const std::string& path,
               TGlossary& glossary) {
  Load_Handlers handlers(glossary);
  Scan_Context context;
  if (!Scan_Glossary(ui, std::move(bytes), path, handlers, Loader_Digit_Limits, context)) {
    Show_Name_Message(ui, nullptr, path, Not_A_Glossary, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return false;
  }
  return true;
}

// Reads the glossary at path into glossary. Returns false after the loader's
// messages when it cannot be read or the scan fails.
bool Load_Glossary(User_Interface& ui, const std::string& path, TGlossary& glossary) {
  std::string bytes;
  try {
    bytes = Load_File(path);
  } catch (const EInOutError&) {
    Show_Message_Name(ui, nullptr, Cannot_Find_File, path, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return false;
  }
  return Scan_Into(ui, std::move(bytes), path, glossary);
}

}  // namespace

bool Rebuild_Glossary(User_Interface& ui, const std::string& path, bool by_short,
                      std::string* written_path, Write_Form form) {
  if (written_path != nullptr) written_path->clear();
  if (path.empty()) return false;
  Busy_Scope busy(ui);
  TGlossary glossary(ui, path, by_short ? Phrase_Order::By_Short : Phrase_Order::By_Group, form);
  if (!Load_Glossary(ui, path, glossary)) return false;
  const bool written = glossary.Write();
  if (written && written_path != nullptr) *written_path = glossary.File_Name();
  return true;
}

std::optional<std::string> Rebuilt_Text(User_Interface& ui, std::string bytes,
                                        const std::string& path, bool by_short, Write_Form form) {
  TGlossary glossary(ui, path, by_short ? Phrase_Order::By_Short : Phrase_Order::By_Group, form);
  if (!Scan_Into(ui, std::move(bytes), path, glossary)) return std::nullopt;
  return glossary.Text();
}

bool Reads_As_Glossary(const std::string& path) {
  Quiet_UI quiet;
  TGlossary glossary(quiet, path);
  return Load_Glossary(quiet, path, glossary);
}

}  // namespace zz
