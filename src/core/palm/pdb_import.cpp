/*
 * Imports a glossary PDB by giving Import_Palm_Database a decoder that hands each decoded record
 * entry to the builder. Words keep their weight, key and text. Phrases go in with 0 first and the
 * entry's weight second.
 */
#include "palm/pdb_import.h"

#include <string>

#include "palm/glossary_pdb.h"
#include "palm/palm_database.h"
#include "palm/pdb_import_common.h"

namespace zz {

bool Pdb_To_Glossary(User_Interface& ui, const std::string& pdb_path, std::string& glossary_path,
                     Phrase_Order order, Write_Form form) {
  // The records are decoded in one go; the database of a handheld is small.
  const auto add_entries = [](const TPalmPdb& pdb, TGlossary& glossary, Progress_Phase&) {
    // The progress phase is not told of any record here.
    for (Glossary_Pdb_Entry& entry : Decode_Glossary_Pdb(pdb)) {
      if (entry.is_word) {
        glossary.Add_Word(entry.weight, entry.key, entry.text);
      } else {
        glossary.Add_Phrase(0, entry.weight, entry.key, entry.text);
      }
    }
  };
  return Import_Palm_Database(ui, pdb_path, glossary_path, order, form,
                              std::string(Pdb_Import_Caption) + pdb_path, add_entries);
}

}  // namespace zz
