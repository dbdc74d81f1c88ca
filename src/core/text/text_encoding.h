// The encodings of the text files that the importers read, and their
// conversion to Windows-1252, the code page of all glossary content.
//
// A text file says its encoding by a byte-order mark (UTF-8 EF BB BF, UTF-16
// little-endian FF FE, UTF-16 big-endian FE FF). Without one, a file that is
// well-formed UTF-8 and holds at least one multi-byte sequence is UTF-8; every
// other file is Windows-1252 and is taken byte for byte, as it always was. A
// pure ASCII file is therefore the same in every reading.
//
// Conversion keeps the line ends (CR and LF are single bytes again afterwards),
// so that lines are split after it. A character that Windows-1252 has no byte
// for cannot be part of a glossary: it becomes "?" and its place is recorded,
// so that the importer can leave out the line that holds it instead of writing
// a garbled entry. The bytes of an ill-formed sequence in a file whose
// byte-order mark says UTF-8 or UTF-16 (an odd last byte of UTF-16, a lone
// surrogate) count as such a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zz {

enum class Text_Encoding { Windows_1252, Utf8, Utf16_Le, Utf16_Be };

// A text file's content in Windows-1252.
struct Cp1252_Text {
  Text_Encoding encoding = Text_Encoding::Windows_1252;
  // The text without its byte-order mark; for Windows_1252 the file's bytes.
  std::string bytes;
  // The offsets in bytes, ascending, of the characters that Windows-1252
  // cannot hold; each stands there as one "?". Always empty for Windows_1252.
  std::vector<std::size_t> unmappable;
};

// The content of a text file in Windows-1252, its encoding detected as the
// header comment says. Never fails: what cannot be converted is recorded in
// unmappable. Throws std::runtime_error only when ICU lacks a converter it
// ships with (a broken installation).
Cp1252_Text To_Cp1252_Text(std::string file_bytes);

}  // namespace zz
