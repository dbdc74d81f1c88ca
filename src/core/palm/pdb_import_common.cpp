/*
 * Runs the shared Palm database import. An empty path ends it at once. Otherwise a builder titled
 * after the output file takes whatever the caller's decoder reads from the whole database, and the
 * builder writes only after decoding succeeded.
 */
#include "palm/pdb_import_common.h"

#include "io/errors.h"
#include "palm/pdb_import.h"
#include "glossary/text_import.h"

namespace zz {

bool Import_Palm_Database(User_Interface& ui, const std::string& pdb_path,
                          std::string& glossary_path, Phrase_Order order, Write_Form form,
                          std::string_view caption, const Pdb_Decoder& decode) {
  if (pdb_path.empty() || glossary_path.empty()) return false;

  Busy_Scope busy(ui);
  TGlossary glossary(ui, glossary_path, order, form);
  TPalmPdb pdb;
  Add_File_Title(glossary, glossary_path);
  pdb.FileName = pdb_path;
  try {
    pdb.Read();
    Progress_Phase progress(ui, Progress_Text("Reading", pdb_path), pdb.Entries.size(),
                            Progress_Records_Step);
    decode(pdb, glossary, progress);
  } catch (const EIncorrect_Format&) {
    Show_Message(ui, nullptr, Pdb_Format_Error_Text, caption, Mb::Icon_Warning | Mb::Ok);
    return false;
  } catch (const EAbort&) {
    Show_Message(ui, nullptr, Pdb_Format_Error_Text, caption, Mb::Icon_Warning | Mb::Ok);
    return false;
  }
  // Reached only when reading and decoding threw nothing, so a format error leaves no file behind.
  glossary.Write();
  glossary_path = glossary.File_Name();
  return true;
}

}  // namespace zz
