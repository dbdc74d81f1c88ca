// What the imports of Palm databases share: read the database, let a decoder
// hand its entries to a glossary builder, and answer an input of the wrong
// format with one message.
//
// Every such import names its glossary after the output file, orders its
// phrases as its caller says, shows the busy cursor while it works, and writes
// nothing when the input turns out not to be of its format.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "io/messages.h"
#include "palm/palm_database.h"

namespace zz {

// How often a decoder reports its progress: after this many records.
inline constexpr std::uint64_t Progress_Records_Step = 64;

// Reads the entries of a database into a glossary, telling progress the
// number of records read so far. Throws EIncorrect_Format (or EAbort) when the
// entries are not of the format it reads.
using Pdb_Decoder =
    std::function<void(const TPalmPdb& pdb, TGlossary& glossary, Progress_Phase& progress)>;

// Builds the glossary glossary_path from the Palm database pdb_path: a builder
// with the phrase order and write form given, the title section named after glossary_path's
// base name (Add_File_Title), the database read whole, then decode, then the
// builder's Write, whose own result is not consulted.
// Returns true once Write has run; glossary_path then names the file the
// builder stored (the read-only question may have chosen another name).
// Returns false, without a message, when either path is empty. Returns false
// after "Incorrect file format. Conversion aborted." (Pdb_Format_Error_Text,
// pdb_import.h) under caption, with the warning icon, when reading the
// database or decode throws EIncorrect_Format or EAbort; nothing is written
// then. Throws EInOutError when the database cannot be read or the glossary
// cannot be stored, and passes every other exception of decode on; nothing is
// written then either. Shows the busy cursor from the start of the work and
// the arrow cursor on every way out. The decoding is the progress phase
// "Reading NAME" (NAME: pdb_path's file name), in records.
bool Import_Palm_Database(User_Interface& ui, const std::string& pdb_path,
                          std::string& glossary_path, Phrase_Order order, Write_Form form,
                          std::string_view caption, const Pdb_Decoder& decode);

}  // namespace zz
