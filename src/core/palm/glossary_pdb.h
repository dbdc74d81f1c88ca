// The glossary PDB: the Palm record database (type "DATA", creator "RIDO") in
// which a glossary travels to the handheld. Palm_Glossary builds one from word
// and phrase entries; Decode_Glossary_Pdb reads the entries of one back.
//
// Records, in order: the header record (the bytes 0 and 1, the database name
// cut to 32 bytes, a 0 byte); when there are words, the words marker ("w" and
// three 0 bytes) and the word group records; when there are phrases, the
// phrases marker ("p" and three 0 bytes) and the phrase group records. A group
// record holds entries back to back and one final 0 byte; an entry is its
// weight (two bytes, high byte first), its key and a 0 byte, its text and a 0
// byte. The layout is written up in docs/formats/glossary-pdb.md.
//
// Keys and texts are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"
#include "palm/palm_database.h"

namespace zz {

inline constexpr std::string_view Glossary_Pdb_Type = "DATA";
inline constexpr std::string_view Glossary_Pdb_Creator = "RIDO";
// The name in the header record holds at most this many bytes.
inline constexpr std::size_t Header_Record_Name_Limit = 32;
// The records that switch the reader to words and to phrases.
inline constexpr std::string_view Words_Marker{"w\0\0\0", 4};
inline constexpr std::string_view Phrases_Marker{"p\0\0\0", 4};
// The longest key and text the import takes from a record; longer ones are cut.
inline constexpr std::size_t Max_Pdb_Key_Length = 511;
inline constexpr std::size_t Max_Pdb_Text_Length = 31950;

// The weight as stored: 1 for 0 and below, 65,535 for 65,535 and above.
std::uint16_t Stored_Weight(std::int32_t weight);

// One entry of a glossary PDB as stored.
struct Glossary_Pdb_Entry {
  bool is_word;
  std::uint16_t weight;
  std::string key;
  std::string text;

  bool operator==(const Glossary_Pdb_Entry&) const = default;
};

// The entries of a glossary PDB read into a container, in record order. Entry
// 0 must be the header record; of the later entries, one of 4 bytes is a
// marker (words when its bytes up to the first 0 byte are "w", phrases
// otherwise), any other is a group record read in the current mode, which is
// phrases at the start. A key or text whose 0 byte is missing runs to the end
// of the record, which then ends with that entry; keys are cut to
// Max_Pdb_Key_Length bytes and texts to Max_Pdb_Text_Length. Throws
// EIncorrect_Format when there is no entry at all or entry 0 does not begin
// with the bytes 0 and 1.
std::vector<Glossary_Pdb_Entry> Decode_Glossary_Pdb(const TPalmPdb& pdb);

// Builds the glossary PDB of one export: collects the entries, then Save sorts
// them, groups them into records and writes the database.
//
// Each list is sorted by ICU's collation of its sort strings (a word's key
// followed by its text, a phrase's key) decoded from Windows-1252, at
// secondary strength: case is ignored, accents are not. Strings that collate
// equal stand in reverse order of arrival. A group record takes the entries
// that follow each other in that order with the same first byte of the key,
// so keys beginning with "A" and "a" can alternate and start new records.
class Palm_Glossary {
 public:
  // A glossary PDB to be written to pdb_path. locale is the ICU locale name
  // whose collation orders the lists; empty for the user's default locale. A
  // POSIX variant (ICU's name for the C locale) is dropped, since its ASCII
  // order does not ignore case.
  explicit Palm_Glossary(std::string pdb_path, std::string locale = {});

  // Adds a word under key. Key and text are taken up to their first 0 byte;
  // nothing is added when the key is then empty.
  void Add_Word(std::int32_t weight, std::string_view key, std::string_view text);

  // Adds a phrase with the short form key; savings are not stored. Key and
  // text are taken up to their first 0 byte; nothing is added when the key is
  // then empty or the text holds {COMMAND} in any letter case. A text that
  // holds the rich-text mark « is stored as its plain text.
  void Add_Phrase(std::int32_t weight, std::int32_t savings, std::string_view key,
                  std::string_view text);

  // Sorts and groups the entries and writes the database to the PDB path,
  // named after the path's base name (converted from UTF-8 to Windows-1252,
  // "?" for what the code page cannot hold). Empties both lists. Throws
  // EInOutError when the file cannot be written, EAbort when it would hold
  // more than 65,535 records, std::runtime_error when ICU has no collator for
  // the locale. With a user interface, a read-only PDB is asked about first
  // (Save_To_File); without one it is replaced. Returns the path written (the
  // read-only question may choose another name). With a user interface, the
  // progress is reported as the phases "Sorting the glossary" and
  // "Building NAME" (NAME: the PDB's file name). REQUIRES: called once.
  std::string Save(User_Interface* ui = nullptr);

  std::size_t Word_Count() const { return words_.size(); }
  std::size_t Phrase_Count() const { return phrases_.size(); }

 private:
  struct Entry_Record {
    std::uint16_t weight;
    std::string key;
    std::string text;
  };

  std::string locale_;
  TPalmPdb pdb_;
  std::vector<Entry_Record> words_;
  std::vector<Entry_Record> phrases_;
};

}  // namespace zz
