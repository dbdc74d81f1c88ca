#include "palm/wordcomplete_import.h"

#include "io/errors.h"
#include "text/letters.h"
#include "palm/pdb_import_common.h"

namespace zz {

namespace {

// The letter after letter in the cycle A to Z, a to z, A again.
char Next_Letter(char letter) {
  if (letter == 'Z') return 'a';
  if (letter == 'z') return 'A';
  return static_cast<char>(letter + 1);
}

void Check_Signature(const TPalmPdb& pdb) {
  if (pdb.Entries.empty()) throw EIncorrect_Format("WordComplete dictionary without entry 0");
  const std::string_view data = pdb.Entries[0].Data;
  const std::size_t length = WordComplete_Signature.size();
  if (data.size() <= length || data.substr(0, length) != WordComplete_Signature ||
      data[length] != '\0') {
    throw EIncorrect_Format("not a WordComplete dictionary");
  }
}

// Reads the words of the entries one after another; the current letter
// carries over from one entry to the next.
//
// Within an entry, positions p count from 1 over the bytes after the skipped
// ones, up to m, the last of them; R(p) is the byte at p. The last byte is
// never taken into a word, and no byte beyond it is read.
class Word_Reader {
 public:
  explicit Word_Reader(TGlossary& glossary) : glossary_(glossary) {}

  void Read_Entry(std::string_view entry) {
    if (entry.size() <= WordComplete_Skipped_Bytes) return;
    rest_ = entry.substr(WordComplete_Skipped_Bytes);
    m_ = rest_.size();
    p_ = 1;

    Skip_Zeros();
    std::string word(1, letter_);
    while (p_ < m_) {
      if (R(p_) != '\0') {
        word += R(p_);
        ++p_;
      }
      if (R(p_) != '\0') continue;
      const char short_form = Folded(letter_);
      glossary_.Add_Word(1, std::string_view(&short_form, 1), word);
      ++p_;
      // The word ended at the entry's last byte: nothing is left to close the
      // group.
      if (p_ > m_) break;
      if (R(p_) == '\0') Close_Group();
      word.assign(1, letter_);
    }
  }

 private:
  char R(std::size_t p) const { return rest_[p - 1]; }

  void Skip_Zeros() {
    while (p_ < m_ && R(p_) == '\0') ++p_;
  }

  // The 0 byte at p_ has closed the current letter's group. After Z and z the
  // zeros that follow are passed one by one; after any other letter, every 0
  // met in steps of two moves the letter on once more.
  void Close_Group() {
    if (letter_ == 'Z' || letter_ == 'z') {
      letter_ = Next_Letter(letter_);
      Skip_Zeros();
      return;
    }
    while (p_ < m_ && R(p_) == '\0') {
      p_ += 2;
      letter_ = Next_Letter(letter_);
    }
  }

  TGlossary& glossary_;
  char letter_ = 'A';
  std::string_view rest_;
  std::size_t m_ = 0;
  std::size_t p_ = 1;
};

}  // namespace

bool WordComplete_To_Glossary(User_Interface& ui, const std::string& pdb_path,
                              std::string& glossary_path, Write_Form form) {
  // Phrases order is moot: a dictionary gives words only.
  return Import_Palm_Database(
      ui, pdb_path, glossary_path, Phrase_Order::By_Short, form,
      "Converting WordComplete File: " + pdb_path,
      [](const TPalmPdb& pdb, TGlossary& glossary, Progress_Phase& progress) {
        Check_Signature(pdb);
        const std::size_t count = pdb.Entries.size();
        Word_Reader reader(glossary);
        for (std::size_t i = 1; i < count; ++i) {
          progress.Reached(i);
          reader.Read_Entry(pdb.Entries[i].Data);
        }
      });
}

}  // namespace zz
