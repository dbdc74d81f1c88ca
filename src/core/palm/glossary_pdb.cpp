/*
 * Turns glossary word and phrase entries into the records of a Palm record database, and reads
 * those entries back from one. Palm_Glossary collects entries into two lists. Save then adds the
 * header record, sorts each list by collator sort key, and packs consecutive entries that share a
 * first key byte into group records behind a marker record. Finally it writes the file.
 * Decode_Glossary_Pdb walks the records after the header, switching between words and phrases at
 * each 4-byte record and splitting group records into entries.
 */
#include "palm/glossary_pdb.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "io/streams.h"
#include "text/collation.h"
#include "text/cp1252.h"
#include "io/errors.h"
#include "text/letters.h"
#include "io/paths.h"
#include "palm/rtf_text.h"

namespace zz {

namespace {

// Weights are stored in two bytes, so this is the largest that fits.
constexpr std::int32_t Max_Stored_Weight = std::numeric_limits<std::uint16_t>::max();

// With no 0 byte, find gives npos and the whole text is kept.
std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The positions of list in sorted order: by sort key, and equal keys in
// reverse order of arrival.
// progress counts the sort keys made, on from done_before.
template <typename Entry>
std::vector<std::size_t> Sorted_Order(const std::vector<Entry>& list, bool words,
                                      const Text_Collator& collator, Progress_Phase& progress,
                                      std::size_t done_before) {
  // Keys are made once per entry so the sort compares ready strings rather than collating on every
  // comparison.
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const Entry& entry : list) {
    progress.Reached(done_before + keys.size());
    // For words the text follows the key, so words with equal keys are ordered by their text.
    keys.push_back(collator.Sort_Key(words ? entry.key + entry.text : entry.key));
  }
  std::vector<std::size_t> order(list.size());
  // Filling from the back gives n-1 down to 0 (for 3 entries: 2, 1, 0). The stable sort then keeps
  // later arrivals first among equal keys.
  std::iota(order.rbegin(), order.rend(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

// Adds the group records of list, in order, to pdb and empties list.
// progress counts the entries added, on from done_before.
template <typename Entry>
void Add_Groups(TPalmPdb& pdb, std::vector<Entry>& list, const std::vector<std::size_t>& order,
                Progress_Phase& progress, std::size_t done_before) {
  std::string group;
  // Moves the collected entries into a new record and ends it with the 0 byte that the decoder
  // treats as the record's end.
  auto flush = [&] {
    TPalmRec& record = pdb.AddRecord();
    record.Data = std::move(group);
    record.AppendByte(0);
    group.clear();
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    progress.Reached(done_before + i);
    Entry& entry = list[order[i]];
    // The key is never empty here, because Add_Word and Add_Phrase drop empty keys, so front() has
    // a byte to read.
    if (i > 0 && entry.key.front() != list[order[i - 1]].key.front()) flush();
    // High byte first; a weight of 300 becomes the bytes 1 and 44.
    group += static_cast<char>(entry.weight >> 8);
    group += static_cast<char>(entry.weight & 0xFF);
    group += entry.key;
    group += '\0';
    group += entry.text;
    group += '\0';
  }
  // An empty list adds no group record at all.
  if (!order.empty()) flush();
  list.clear();
  list.shrink_to_fit();
}

// The bytes of data from pos up to the next 0 byte, and pos past that byte;
// without one, the rest of data, pos at its end and complete false.
std::string_view Take_Field(std::string_view data, std::size_t& pos, bool& complete) {
  // Example: with data "ab\0c" and pos 0, the field is "ab", pos becomes 3 and complete is true. A
  // second call returns "c", sets pos to 4 and complete to false.
  const std::size_t end = data.find('\0', pos);
  complete = end != std::string_view::npos;
  const std::string_view field = data.substr(pos, complete ? end - pos : std::string_view::npos);
  pos = complete ? end + 1 : data.size();
  return field;
}

}  // namespace

// Examples: 0 and -5 become 1, and 70,000 becomes 65,535.
std::uint16_t Stored_Weight(std::int32_t weight) {
  return static_cast<std::uint16_t>(std::clamp<std::int32_t>(weight, 1, Max_Stored_Weight));
}

std::vector<Glossary_Pdb_Entry> Decode_Glossary_Pdb(const TPalmPdb& pdb) {
  if (pdb.Entries.empty()) throw EIncorrect_Format("the database has no header record");
  const std::string& header = pdb.Entries.front().Data;
  if (header.size() < 2 || header[0] != 0 || header[1] != 1) {
    throw EIncorrect_Format("the header record does not begin with the bytes 0 and 1");
  }
  std::vector<Glossary_Pdb_Entry> entries;
  // The mode stays phrases until a words marker is seen.
  bool words = false;
  for (std::size_t index = 1; index < pdb.Entries.size(); ++index) {
    const std::string_view data = pdb.Entries[index].Data;
    // Length alone marks a record as a marker; its contents only choose between words and phrases.
    if (data.size() == Words_Marker.size()) {
      words = Up_To_Nul(data) == "w";
      continue;
    }
    std::size_t pos = 0;
    // The last byte of a group record is its final 0 byte.
    while (pos + 1 < data.size()) {
      // The bytes 1 and 44 give 300.
      const auto weight = static_cast<std::uint16_t>(static_cast<unsigned char>(data[pos]) << 8 |
                                                     static_cast<unsigned char>(data[pos + 1]));
      pos += 2;
      bool complete = true;
      const std::string_view key = Take_Field(data, pos, complete);
      // When the key had no 0 byte, the record is used up, so the text is empty.
      const std::string_view text = complete ? Take_Field(data, pos, complete) : "";
      entries.push_back({words, weight, std::string(key.substr(0, Max_Pdb_Key_Length)),
                         std::string(text.substr(0, Max_Pdb_Text_Length))});
      if (!complete) break;
    }
  }
  return entries;
}

Palm_Glossary::Palm_Glossary(std::string pdb_path, std::string locale)
    : locale_(std::move(locale)) {
  pdb_.FileName = std::move(pdb_path);
  // Records use the 8-byte list entry form rather than the resource form.
  pdb_.IsResourceDb = false;
}

void Palm_Glossary::Add_Word(std::int32_t weight, std::string_view key, std::string_view text) {
  key = Up_To_Nul(key);
  if (key.empty()) return;
  words_.push_back({Stored_Weight(weight), std::string(key), std::string(Up_To_Nul(text))});
}

void Palm_Glossary::Add_Phrase(std::int32_t weight, std::int32_t /*savings*/, std::string_view key,
                               std::string_view text) {
  key = Up_To_Nul(key);
  text = Up_To_Nul(text);
  if (key.empty() || Has_Command_Marker(text)) return;
  // Rich_To_Plain may yield a 0 byte, so the next line cuts at it; the stored text must hold none,
  // since a 0 byte ends the field.
  std::string stored = Has_Rich_Marker(text) ? Rich_To_Plain(text) : std::string(text);
  stored.resize(Up_To_Nul(stored).size());
  phrases_.push_back({Stored_Weight(weight), std::string(key), std::move(stored)});
}

std::string Palm_Glossary::Save(User_Interface* ui) {
  const Text_Collator collator(locale_);
  const std::string name = Utf8_To_Cp1252(Split_Path(pdb_.FileName).base);

  // The database starts with no entries, so this header becomes entry 0, as Decode_Glossary_Pdb
  // expects. A second Save would add another header.
  TPalmRec& header = pdb_.AddRecord();
  header.AppendByte(0);
  header.AppendByte(1);
  header.AppendZ(std::string_view(name).substr(0, Header_Record_Name_Limit));

  pdb_.Name = name;
  pdb_.DbType = StrToCode(Glossary_Pdb_Type);
  pdb_.Creator = StrToCode(Glossary_Pdb_Creator);

  Quiet_UI quiet;
  // Quiet_UI lets the progress phases run the same way when there is no user interface.
  User_Interface& shown = ui != nullptr ? *ui : quiet;
  const std::size_t word_count = words_.size();
  const std::size_t entries = word_count + phrases_.size();
  std::vector<std::size_t> word_order;
  std::vector<std::size_t> phrase_order;
  {
    // One phase counts both lists: words from 0, then phrases from word_count, up to entries.
    Progress_Phase sorting(shown, "Sorting the glossary", entries, Progress_Entries_Step);
    word_order = Sorted_Order(words_, true, collator, sorting, 0);
    phrase_order = Sorted_Order(phrases_, false, collator, sorting, word_count);
  }
  {
    Progress_Phase building(shown, Progress_Text("Building", pdb_.FileName), entries,
                            Progress_Entries_Step);
    if (!words_.empty()) {
      pdb_.AddRecord().AppendBytes(Words_Marker);
      Add_Groups(pdb_, words_, word_order, building, 0);
    }
    if (!phrases_.empty()) {
      pdb_.AddRecord().AppendBytes(Phrases_Marker);
      Add_Groups(pdb_, phrases_, phrase_order, building, word_count);
    }
  }
  // Without a user interface the path cannot change.
  if (ui == nullptr) {
    pdb_.Write();
    return pdb_.FileName;
  }
  std::string path = pdb_.FileName;
  Save_To_File(*ui, pdb_.Serialize(), path);
  return path;
}

}  // namespace zz
