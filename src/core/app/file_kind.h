// What kind of input a file is, told from its content: the recogniser behind
// a file dropped on the main window and behind `zz-convert import`, so that
// neither the person nor a script has to say which import to run.
//
// The rules, in this order (written up in docs/formats/recognition.md):
//
// 1. A file of at least 78 bytes whose bytes 72 to 75 (the next-record-list
//    field of a Palm database header) are 0 and that does not begin with a
//    byte-order mark is looked at as a Palm database:
//    - type "DATA" and creator "RIDO": a glossary PDB (the header alone
//      decides; the import reports a damaged body);
//    - otherwise the file is read whole; a file that is no sound Palm
//      database is Unknown;
//    - entry 0 begins with "I_AM_A_CIC_WORDCOMPLETE_DICT" and a 0 byte: a
//      WordComplete dictionary;
//    - entry 0 begins with the bytes 0 and 1 (a glossary PDB's header
//      record) and the database has no further entry or its entry 1 is a
//      4-byte marker record: a glossary PDB under other codes;
//    - every entry after entry 0 of at least 14 bytes begins with its own
//      length, and there is at least one: a Scriblet database (the Scriblet
//      format names no codes; this is its record layout);
//    - any other database: Unknown.
// 2. Text: a file that holds no 0 byte in its first Recognition_Sample bytes,
//    or begins with a UTF-16 byte-order mark. Those bytes are decoded as the
//    text imports decode them (text_encoding.h) and split into lines (a last
//    line cut by the end of the sample is left out):
//    - a line that is a words or phrases header ("[Words]", "[fullwords]",
//      "[Phrases]", "[tuples]", whole line, ASCII case ignored), or a first
//      non-blank line that is a title line ("[Glossary..."): a glossary;
//    - no line holding anything but blanks: Unknown (an empty file gives
//      nothing to import);
//    - more than half of the non-blank lines hold "=": formulas;
//    - otherwise: a word list (the text-line import).
// 3. Anything else (0 bytes without a UTF-16 byte-order mark: a binary file,
//    UTF-16 without its mark included): Unknown.
//
// At most Recognition_Sample bytes are read, except for a Palm database
// whose codes do not decide, which is read whole (as its import will).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zz {

enum class File_Kind {
  Glossary,
  Glossary_Pdb,
  Scriblet,
  WordComplete,
  Formulas,
  Word_List,
  Unknown
};

// The bytes of a text file that decide its kind.
inline constexpr std::size_t Recognition_Sample = 64 * 1024;

// The kind of the regular file at path (rules above). Throws EInOutError
// naming path when it cannot be read: missing, a folder, a device or pipe, no
// permission, or larger than Input_Size_Limit when it has to be read whole.
File_Kind Recognise_File(const std::string& path);

// The kind for a person: "a glossary", "a glossary PDB", "a Scriblet PDB",
// "a WordComplete dictionary", "a file of formulas", "a word list", or "not a
// file the program can import" for Unknown.
std::string_view Kind_Name(File_Kind kind);

}  // namespace zz
