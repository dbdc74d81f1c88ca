#include "palm/scriblet_import.h"

#include <cstdint>

#include "io/errors.h"
#include "text/letters.h"
#include "palm/pdb_import_common.h"
#include "glossary/text_import.h"

namespace zz {

namespace {

struct Node {
  std::uint8_t character = 0;
  std::uint16_t weight = 0;
  std::uint16_t child = 0;
  std::uint16_t sibling = 0;
};

// Walks the tree of one record. The visit counter counts the visits in
// progress plus the visits that stopped early since the walk began.
class Record_Walker {
 public:
  Record_Walker(TGlossary& glossary, std::string_view record, const Visit_Counter_Trace& trace)
      : glossary_(glossary),
        record_(record),
        trace_(trace),
        visit_budget_(200 * (record.size() / Scriblet_Node_Size + 1)) {}

  void Walk() {
    if (record_.size() < Scriblet_Header_Size) return;
    if (Word_At(0) != record_.size()) {
      throw EIncorrect_Format("Scriblet record length differs from its size");
    }
    const char letter = record_[4];
    folded_letter_ = Folded(letter);
    phrases_ = folded_letter_ == Scriblet_Phrases_Letter;
    // A words record files every word under its letter, which a 0 byte is not.
    if (!phrases_ && letter == '\0') return;
    // A word begins with the letter as stored.
    if (!phrases_) word_.assign(1, letter);
    Visit(Word_At(10));
  }

 private:
  std::uint8_t Byte_At(std::size_t offset) const {
    return offset < record_.size() ? static_cast<std::uint8_t>(record_[offset]) : 0;
  }
  std::uint16_t Word_At(std::size_t offset) const {
    return static_cast<std::uint16_t>(Byte_At(offset) << 8 | Byte_At(offset + 1));
  }

  // A node whose last byte lies beyond the record still reads, that byte as 0;
  // a node that lacks more reads as all zeros.
  Node Read_Node(std::size_t offset) const {
    if (offset + Scriblet_Node_Size - 1 > record_.size()) return Node{};
    return Node{Byte_At(offset), Word_At(offset + 2), Word_At(offset + 6), Word_At(offset + 8)};
  }

  // 0 (no link) passes. A link to the node itself, off the grid of node
  // offsets or beyond the record does not. The grid is taken as signed
  // numbers, so 4 (14 - 10) lies on it and reads header bytes as a node.
  bool Valid_Link(std::uint16_t link, std::size_t own_offset) const {
    if (link == 0) return true;
    const int from_first_node = link - static_cast<int>(Scriblet_Header_Size);
    return std::size_t{link} != own_offset && from_first_node % 10 == 0 &&
           std::size_t{link} < record_.size();
  }

  void Count(int step) {
    counter_ += step;
    if (trace_) trace_(counter_);
  }

  void Emit(std::uint16_t weight) {
    if (phrases_) {
      Add_Initials_Phrase(glossary_, word_);
    } else {
      glossary_.Add_Word(weight, std::string_view(&folded_letter_, 1), word_);
    }
  }

  // Visits the node at offset with word_ holding the prefix; leaves word_ as
  // it found it.
  void Visit(std::size_t offset) {
    Count(+1);
    if (counter_ >= Scriblet_Visit_Limit) return;
    if (++visits_ > visit_budget_) {
      throw EIncorrect_Format("Scriblet record links its nodes into a runaway walk");
    }
    const Node node = Read_Node(offset);
    if (node.character == 0) return;

    word_.push_back(static_cast<char>(node.character));
    if (node.weight != 0) Emit(node.weight);
    if (!Valid_Link(node.child, offset) || !Valid_Link(node.sibling, offset)) {
      word_.pop_back();
      return;
    }
    if (node.child != 0) Visit(node.child);
    word_.pop_back();
    if (node.sibling != 0) Visit(node.sibling);
    Count(-1);
  }

  TGlossary& glossary_;
  std::string_view record_;
  const Visit_Counter_Trace& trace_;
  std::size_t visit_budget_;
  std::size_t visits_ = 0;
  int counter_ = 0;
  char folded_letter_ = '\0';
  bool phrases_ = false;
  std::string word_;
};

}  // namespace

void Add_Scriblet_Record(TGlossary& glossary, std::string_view record,
                         const Visit_Counter_Trace& trace) {
  Record_Walker(glossary, record, trace).Walk();
}

bool Scriblet_To_Glossary(User_Interface& ui, const std::string& pdb_path,
                          std::string& glossary_path, Phrase_Order order, Write_Form form) {
  return Import_Palm_Database(
      ui, pdb_path, glossary_path, order, form, "Converting Scriblet File: " + pdb_path,
      [](const TPalmPdb& pdb, TGlossary& glossary, Progress_Phase& progress) {
        const std::size_t count = pdb.Entries.size();
        for (std::size_t i = 1; i < count; ++i) {
          progress.Reached(i);
          Add_Scriblet_Record(glossary, pdb.Entries[i].Data);
        }
      });
}

}  // namespace zz
