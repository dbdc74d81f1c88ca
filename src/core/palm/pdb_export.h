// The glossary PDB export: turns a glossary file into the glossary PDB that is
// loaded onto the handheld (glossary_pdb.h).
//
// The glossary is read by the glossary scanner with handlers that hand every
// word entry and phrase entry to a Palm_Glossary, in file order, with the
// condenser's digit limits; no condensed copy is written.
#pragma once

#include <cstddef>
#include <string>

#include "io/messages.h"

namespace zz {

// What an export wrote.
struct Export_Result {
  std::string written_path;  // the name the PDB was written under
  std::size_t entries = 0;   // the words and phrases it holds
  // False when the scan ended without a message before the glossary's end:
  // the file is empty, or its last line is not an empty line, an [end] line or
  // an [include] line, so it may have been cut off (the condenser refuses to
  // condense such a file). The entries read up to there are written.
  bool sound = true;
};

// Writes the glossary PDB of the glossary at glossary_path to pdb_path. locale
// is the ICU locale name for the collation of the lists; empty for the user's
// default locale. Shows the busy cursor while it runs.
// Returns true once the PDB is written; a scan that ends without a message
// (an empty file, a last line that is an entry line or a section header) has
// delivered every entry, and the PDB is written with them. Returns false,
// writing nothing, when a path is empty (no message); after "Cannot find
// file: " + glossary_path (caption "Attempt to open Glossary fails", error
// icon) when the glossary cannot be read; and after the scanner's own message
// when the scan stops at an error. A read-only PDB is asked about first (the
// read-only question of Save_To_File); *written_path, when given, receives the
// name the PDB was written under, and *result, when given, what was written.
// Throws EInOutError when the PDB cannot be written (the old file is then
// unchanged).
bool Glossary_To_Pdb(User_Interface& ui, const std::string& glossary_path,
                     const std::string& pdb_path, const std::string& locale = {},
                     std::string* written_path = nullptr, Export_Result* result = nullptr);

}  // namespace zz
