// The case-insensitive order of the sorted lists of the program (the glossary
// PDB's lists, the viewer's display copy): ICU collation at secondary
// strength, so that letter case is ignored and accents are not.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zz {

class Text_Collator {
 public:
  // A collator for the ICU locale name locale; empty for the user's default
  // locale. A POSIX variant (ICU's name for the C locale) is dropped, since
  // its ASCII order ranks letter case first; the language's own collation is
  // taken instead. Throws std::runtime_error when ICU has no collator for it.
  explicit Text_Collator(const std::string& locale = {});
  ~Text_Collator();
  // A copy has an ICU collator of its own, so that another thread can make
  // keys with it. Throws std::runtime_error when ICU cannot clone it.
  Text_Collator(const Text_Collator& other);
  Text_Collator(Text_Collator&&) noexcept;
  Text_Collator& operator=(Text_Collator&&) noexcept;

  // The sort key of Windows-1252 text, without ICU's terminating 0 byte: keys
  // compare byte for byte (std::string's operator<) as the texts collate, and
  // two texts are collation-equal exactly when their keys are equal. Never
  // fails.
  std::string Sort_Key(std::string_view text) const;
  // Appends the key that Sort_Key gives for text to keys, without a string
  // of its own per text: for the keys of many texts in one block. scratch
  // holds the text's UTF-16 between calls. Never fails (but for memory).
  void Append_Sort_Key(std::string_view text, std::string& keys, std::u16string& scratch) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zz
