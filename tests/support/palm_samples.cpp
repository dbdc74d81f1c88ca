/*
 * Builds small Palm databases in memory: each sample fills a TPalmPdb with records and passes it
 * to Database, which sets type, creator and dates and serializes it.
 */
#include "support/palm_samples.h"

#include <cstdint>

#include "palm/palm_database.h"

namespace zz::test {

namespace {

// High byte first: 54 becomes 0x00 then 0x36.
void Put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value >> 8);
  bytes += static_cast<char>(value & 0xFF);
}

// A node of a Scriblet tree: character, weight, child, sibling.
void Put_Node(std::string& record, char character, std::uint16_t weight, std::uint16_t child,
              std::uint16_t sibling) {
  // Each node takes 10 bytes: character, a zero byte, weight, a zero word, child, sibling.
  record += character;
  record += '\0';
  Put16(record, weight);
  Put16(record, 0);
  Put16(record, child);
  Put16(record, sibling);
}

std::string Database(TPalmPdb& pdb, std::string_view type, std::string_view creator) {
  pdb.DbType = StrToCode(type);
  pdb.Creator = StrToCode(creator);
  // Both dates are fixed at 0 in every sample.
  pdb.CreationDate = pdb.ModificationDate = 0;
  return pdb.Serialize();
}

}  // namespace

std::string Scriblet_Sample() {
  std::string record;
  // 54 matches the record's final size: 14 bytes before the first node plus four 10-byte nodes.
  Put16(record, 54);
  record += std::string(2, '\0');
  record += 'c';
  record += std::string(5, '\0');
  // 14 is the offset of the first node, a.
  Put16(record, 14);
  Put16(record, 0);
  // Nodes sit at offsets 14, 24, 34 and 44, so a's child is t and its sibling is o, and o's child
  // is w.
  Put_Node(record, 'a', 0, 24, 34);
  Put_Node(record, 't', 3, 0, 0);
  Put_Node(record, 'o', 0, 44, 0);
  Put_Node(record, 'w', 2, 0, 0);
  TPalmPdb pdb;
  pdb.Name = "Scriblet";
  pdb.AddRecord().Data = "scriblet settings";
  pdb.AddRecord().Data = record;
  return Database(pdb, "DATA", "Test");
}

std::string WordComplete_Sample() {
  TPalmPdb pdb;
  pdb.Name = "WordComplete";
  pdb.IsResourceDb = true;
  pdb.Attributes = 1;
  TPalmRec& name = pdb.AddRecord();
  name.Kind = Palm_Kind::Resource;
  name.ResType = StrToCode("dict");
  name.AppendZ("I_AM_A_CIC_WORDCOMPLETE_DICT");
  TPalmRec& words = pdb.AddRecord();
  words.Kind = Palm_Kind::Resource;
  words.ResType = StrToCode("dict");
  words.ResId = 1;
  words.Data = std::string(1024, '\0') + std::string("\0nt\0pe\0\0x", 10);
  return Database(pdb, "Dict", "WdCp");
}

std::string Glossary_Pdb_Sample(std::string_view type, std::string_view creator) {
  TPalmPdb pdb;
  pdb.Name = "fruit";
  pdb.AddRecord().Data = std::string("\0\1fruit\0", 8);
  pdb.AddRecord().Data = std::string("w\0\0\0", 4);
  pdb.AddRecord().Data = std::string("\0\5a\0apple\0\0", 12);
  pdb.AddRecord().Data = std::string("p\0\0\0", 4);
  pdb.AddRecord().Data = std::string("\0\5ty\0thank you\0\0", 17);
  return Database(pdb, type, creator);
}

}  // namespace zz::test
