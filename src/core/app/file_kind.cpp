/*
 * Decides which import suits a file by looking at its bytes: first as a Palm database header, and
 * failing that as decoded text. Recognise_File loads a leading sample and applies the header
 * tests. It parses the whole database only when the type and creator codes do not settle the kind;
 * otherwise it hands the sample to the line classifier. The helpers are stateless and take views
 * of the loaded bytes, which must outlive each call.
 */
#include "app/file_kind.h"

#include <algorithm>
#include <vector>

#include "io/errors.h"
#include "io/file_io.h"
#include "glossary/glossary_format.h"
#include "palm/glossary_pdb.h"
#include "palm/palm_database.h"
#include "palm/scriblet_import.h"
#include "text/text_encoding.h"
#include "palm/wordcomplete_import.h"

namespace zz {

namespace {

// The Palm database header and the field that is always 0.
constexpr std::size_t Palm_Header_Size = 78;
// Offsets into the header. A start shorter than Palm_Header_Size is rejected before any of these
// is read.
constexpr std::size_t Next_List_Offset = 72;
constexpr std::size_t Type_Offset = 60;
constexpr std::size_t Creator_Offset = 64;

// A text file beginning with a UTF-8 or UTF-16 byte-order mark is never taken as a database, even
// when its bytes 72 to 75 happen to be 0.
bool Starts_With_Bom(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
         bytes.starts_with("\xFE\xFF");
}

bool Starts_With_Utf16_Bom(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The size test comes first, so the four bytes at Next_List_Offset always exist.
bool Looks_Like_Palm_Database(std::string_view start) {
  return start.size() >= Palm_Header_Size && !Starts_With_Bom(start) &&
         start.substr(Next_List_Offset, 4) == std::string_view("\0\0\0\0", 4);
}

// Called only after Looks_Like_Palm_Database, whose size test keeps both four-byte reads inside
// the start.
bool Has_Glossary_Pdb_Codes(std::string_view start) {
  return start.substr(Type_Offset, 4) == Glossary_Pdb_Type &&
         start.substr(Creator_Offset, 4) == Glossary_Pdb_Creator;
}

// Reads a big-endian 16-bit value: the bytes 0x01 0x2C give 300. The caller must ensure that
// offset + 1 is inside data.
std::uint16_t Word_At(std::string_view data, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[offset]) << 8 |
                                    static_cast<std::uint8_t>(data[offset + 1]));
}

File_Kind Recognise_Palm_Database(std::string_view bytes, const std::string& path) {
  TPalmPdb pdb;
  // A database Parse cannot read (EAbort or EInOutError) is simply Unknown; any other exception
  // passes to the caller.
  try {
    pdb.Parse(bytes, path);
  } catch (const EAbort&) {
    return File_Kind::Unknown;
  } catch (const EInOutError&) {
    return File_Kind::Unknown;
  }
  const std::vector<TPalmRec>& entries = pdb.Entries;
  if (entries.empty()) return File_Kind::Unknown;
  const std::string_view first = entries[0].Data;

  // The signature is matched with its 0 byte, so a longer name that merely starts with it does not
  // count.
  std::string signature(WordComplete_Signature);
  signature.push_back('\0');
  if (first.starts_with(signature)) return File_Kind::WordComplete;

  if (first.starts_with(std::string_view("\0\1", 2)) &&
      (entries.size() == 1 || entries[1].Size() == Words_Marker.size())) {
    return File_Kind::Glossary_Pdb;
  }

  bool tree_records = false;
  // Entry 0 is skipped, and shorter entries are ignored rather than refused. A single longer entry
  // whose first word is not its own length makes the whole database Unknown; a 300-byte entry must
  // begin 0x01 0x2C.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const std::string_view record = entries[i].Data;
    if (record.size() < Scriblet_Header_Size) continue;
    if (Word_At(record, 0) != record.size()) return File_Kind::Unknown;
    tree_records = true;
  }
  return tree_records ? File_Kind::Scriblet : File_Kind::Unknown;
}

bool Is_Blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The lines of text, split at CR LF, LF or CR; the text after the last line
// end is a line only when complete.
std::vector<std::string_view> Split_Lines(std::string_view text, bool complete) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  // Trace "a\r\nb\rc" with complete false: it yields "a" and "b", and "c" is dropped as cut off.
  // "a\n" yields only "a", with no empty line after it.
  while (begin < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      if (complete) lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
    // CR LF is one line end; LF CR counts as two, leaving an empty line between them.
    if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') ++begin;
  }
  return lines;
}

File_Kind Recognise_Text(std::string sample, bool whole_file) {
  // Decoded as the text imports decode, so lines are classified as those imports will see them.
  const Cp1252_Text text = To_Cp1252_Text(std::move(sample));
  const std::vector<std::string_view> lines = Split_Lines(text.bytes, whole_file);

  std::size_t filled = 0;
  std::size_t formulas = 0;
  for (const std::string_view line : lines) {
    const Line_Kind kind = Classify_Line(line);
    // A words or phrases header anywhere in the sample decides, even after other lines.
    if (kind == Line_Kind::Words_Header || kind == Line_Kind::Phrases_Header) {
      return File_Kind::Glossary;
    }
    if (Is_Blank(line)) continue;
    if (filled == 0 && kind == Line_Kind::Title) return File_Kind::Glossary;
    ++filled;
    if (line.find('=') != std::string_view::npos) ++formulas;
  }
  if (filled == 0) return File_Kind::Unknown;
  // With 5 non-blank lines, 3 holding '=' give 6 > 5: formulas; 2 give 4, which is not above 5: a
  // word list. Exactly half is a word list.
  return 2 * formulas > filled ? File_Kind::Formulas : File_Kind::Word_List;
}

}  // namespace

File_Kind Recognise_File(const std::string& path) {
  File_Start start = Load_File_Start(path, Recognition_Sample);
  // When the sample holds all of the file, its last line counts as complete and a database need
  // not be read again.
  const bool whole = start.bytes.size() >= start.size;
  if (Looks_Like_Palm_Database(start.bytes)) {
    if (Has_Glossary_Pdb_Codes(start.bytes)) return File_Kind::Glossary_Pdb;
    if (whole) return Recognise_Palm_Database(start.bytes, path);
    // Read again, whole, up to Input_Size_Limit, since the sample may stop inside the database's
    // records.
    return Recognise_Palm_Database(Load_File(path, Input_Size_Limit, Input_Kinds::Files_Only),
                                   path);
  }
  const bool has_zero = start.bytes.find('\0') != std::string::npos;
  // 0 bytes without a UTF-16 mark mean binary content, which no text import reads.
  if (has_zero && !Starts_With_Utf16_Bom(start.bytes)) return File_Kind::Unknown;
  return Recognise_Text(std::move(start.bytes), whole);
}

std::string_view Kind_Name(File_Kind kind) {
  switch (kind) {
    case File_Kind::Glossary:
      return "a glossary";
    case File_Kind::Glossary_Pdb:
      return "a glossary PDB";
    case File_Kind::Scriblet:
      return "a Scriblet PDB";
    case File_Kind::WordComplete:
      return "a WordComplete dictionary";
    case File_Kind::Formulas:
      return "a file of formulas";
    case File_Kind::Word_List:
      return "a word list";
    case File_Kind::Unknown:
      break;
  }
  // Unknown, and any value the switch does not name, ends here.
  return "not a file the program can import";
}

}  // namespace zz
