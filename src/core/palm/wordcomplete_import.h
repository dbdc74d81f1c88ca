// The WordComplete import: a glossary of words built from the dictionary of
// the WordComplete word-completion product.
//
// Entry 0 of the dictionary names it; every later entry holds, after its first
// 1,024 bytes, words as zero-terminated byte strings without their first
// letter, grouped by that letter in the order A to Z, then a to z. A second 0
// byte after a word closes the group. The import restores each word's letter
// from the group it stands in and hands it to a TGlossary with weight 1. The
// layout is written up in docs/formats/wordcomplete.md.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "io/messages.h"

namespace zz {

// What entry 0 of a dictionary holds, followed by a 0 byte.
inline constexpr std::string_view WordComplete_Signature = "I_AM_A_CIC_WORDCOMPLETE_DICT";
// The bytes at the start of every later entry that hold no words.
inline constexpr std::size_t WordComplete_Skipped_Bytes = 1024;

// Builds the glossary glossary_path, words only, from the WordComplete
// dictionary pdb_path (a record or a resource database), as
// Import_Palm_Database does (pdb_import_common.h). Returns true once the
// builder's Write has run, with glossary_path naming the file written. Returns
// false, without a message, when a path is empty; and, having written nothing,
// after "Incorrect file format. Conversion aborted." under "Converting
// WordComplete File: " + pdb_path (warning icon) when the database has no
// entry 0, entry 0 does not begin with WordComplete_Signature and a 0 byte, or
// the database has a chained record list. Throws EInOutError when the
// dictionary cannot be read or the glossary cannot be stored.
bool WordComplete_To_Glossary(User_Interface& ui, const std::string& pdb_path,
                              std::string& glossary_path, Write_Form form = Write_Form::Full);

}  // namespace zz
