// The glossary PDB import: turns a glossary PDB (glossary_pdb.h), as it comes
// back from the handheld, into a glossary file written by the glossary builder.
#pragma once

#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "io/messages.h"

namespace zz {

inline constexpr std::string_view Pdb_Format_Error_Text =
    "Incorrect file format. Conversion aborted.";
inline constexpr std::string_view Pdb_Import_Caption = "Converting Varnel File: ";

// Reads the glossary PDB at pdb_path and writes its entries, under the title
// of glossary_path's base name (N1 5, N2 6), to glossary_path through the
// glossary builder with the phrase order order. Shows the busy cursor while it
// runs.
// Returns true once the builder's Write ran, whatever its result; glossary_path
// is then the name the file was written under (the read-only question may have
// chosen another). Returns false, writing nothing, when a path is empty (no
// message), and after Pdb_Format_Error_Text (caption Pdb_Import_Caption +
// pdb_path, warning icon, OK) when the file is not a glossary PDB: no entry,
// a first entry that does not begin with the bytes 0 and 1, or a record list
// the container rejects. Throws EInOutError, writing nothing, when the PDB
// cannot be read or is shorter than its header, list or data, and when the
// glossary cannot be stored; other errors pass as well.
bool Pdb_To_Glossary(User_Interface& ui, const std::string& pdb_path, std::string& glossary_path,
                     Phrase_Order order, Write_Form form = Write_Form::Full);

}  // namespace zz
