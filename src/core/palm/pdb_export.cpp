#include "palm/pdb_export.h"

#include <utility>

#include "io/file_io.h"
#include "glossary/glossary_format.h"
#include "palm/glossary_pdb.h"
#include "glossary/glossary_scanner.h"

namespace zz {

namespace {

// String-table ids of the load failure's message, shared with the condenser.
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Cannot_Find_File = 252;    // "Cannot find file: "

class Export_Handlers : public Scan_Handlers {
 public:
  explicit Export_Handlers(Palm_Glossary& glossary) : glossary_(glossary) {}

  void On_Word(Scan_Context&, const Entry_Line& entry) override {
    glossary_.Add_Word(entry.weight, entry.short_form, entry.text);
  }
  void On_Phrase(Scan_Context&, const Entry_Line& entry) override {
    glossary_.Add_Phrase(entry.weight, entry.savings, entry.short_form, entry.text);
  }

 private:
  Palm_Glossary& glossary_;
};

}  // namespace

bool Glossary_To_Pdb(User_Interface& ui, const std::string& glossary_path,
                     const std::string& pdb_path, const std::string& locale,
                     std::string* written_path, Export_Result* result) {
  if (glossary_path.empty() || pdb_path.empty()) return false;
  Busy_Scope busy(ui);
  std::string bytes;
  try {
    bytes = Load_File(glossary_path);
  } catch (const EInOutError&) {
    Show_Message_Name(ui, nullptr, Cannot_Find_File, glossary_path, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return false;
  }
  Palm_Glossary glossary(pdb_path, locale);
  Export_Handlers handlers(glossary);
  // The scanner shows a message exactly when an error stopped the scan.
  Counting_UI watch(ui);
  Scan_Context context;
  const bool complete = Scan_Glossary(watch, std::move(bytes), glossary_path, handlers,
                                     Condenser_Digit_Limits, context);
  if (!complete && watch.Messages() > 0) return false;
  // Counted before the save, which hands the entries on to the records.
  const std::size_t entries = glossary.Word_Count() + glossary.Phrase_Count();
  const std::string written = glossary.Save(&ui);
  if (written_path != nullptr) *written_path = written;
  if (result != nullptr) *result = {written, entries, complete};
  return true;
}

}  // namespace zz
