// The text-line and formula imports: glossaries built from plain text files.
//
// The text-line import takes one entry per line. A line of one word becomes a
// word entry filed under its first letter; a line of several words becomes a
// phrase whose short form is made of the initials of its words. The formula
// import takes lines of the form short=expansion, where the person chose the
// short form. Both load the input whole, read it line by line, hand every entry
// to a TGlossary with weight 5 (and savings 0), name the glossary after the
// input's base name and let the builder write it in full form.
//
// Input files are UTF-8, UTF-16 or Windows-1252 text (see text_encoding.h for
// how the encoding is told); the imports convert them to Windows-1252 before
// they split lines, so initials, index letters and folding work on the real
// letters, and a Windows-1252 file is read byte for byte. A line that holds a
// character Windows-1252 lacks is left out, not imported garbled: the import
// counts such lines and leaves a note naming them (Import_Notes). A line ends
// at CR LF, at a lone LF or at a lone CR; the last line needs no line end. A
// line holds at most Max_Line_Length characters, counted in Windows-1252; a 0
// byte in a line ends the line's text there.
//
// The line operations (Add_Word_Line, Add_Phrase_Line, Add_Initials_Phrase)
// take one line and a builder, and are shared with the other importers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "glossary/import_notes.h"
#include "text/letters.h"
#include "io/messages.h"

namespace zz {

// The messages of the imports, shown with the input path as caption and the
// warning icon.
inline constexpr std::string_view Open_Error_Text = "Error opening file";
// The message of a failed read. The imports read lines from a file loaded whole
// into memory, where a read cannot fail, so it is never shown.
inline constexpr std::string_view Read_Error_Text = "Error reading file";
inline constexpr std::string_view Format_Error_Text = "Improper file format";

// The note on lines left out: its caption, and the most line numbers it lists
// (further lines are counted: "and 5 more").
inline constexpr std::string_view Left_Out_Caption = "Lines left out";
inline constexpr std::size_t Max_Listed_Lines = 10;

// The weight of every entry the imports add, and the savings of their phrases.
inline constexpr std::int32_t Import_Weight = 5;
inline constexpr std::int32_t Import_Savings = 0;
// The title numbers the imports give their glossary (Add_Title(6, 5, title)).
inline constexpr std::int32_t Import_Title_First = 5;
inline constexpr std::int32_t Import_Title_Second = 6;
// The most characters a formula's short form keeps.
inline constexpr std::size_t Max_Formula_Short = 20;

// Reads lines from text loaded whole: a view over the bytes, which must outlive
// the reader.
class Text_Line_Reader {
 public:
  explicit Text_Line_Reader(std::string_view bytes) : rest_(bytes) {}

  // True when every byte has been read. An input that ends with a line end
  // gives no empty line after it.
  bool At_End() const { return rest_.empty(); }

  // The next line without its line end (CR LF, LF or CR), cut at its first 0
  // byte; empty at the end of the input. The view points into the bytes.
  // Returns nullopt, and stays where it was, when the line has more than
  // Max_Line_Length characters (counted before the cut at a 0 byte).
  std::optional<std::string_view> Read_Line();

 private:
  std::string_view rest_;
};

// Builds the glossary output_path from the text lines of input_path: a line is
// trimmed of its leading and trailing spaces (spaces only; tabs stay), then a
// line with a space goes to Add_Phrase_Line and any other non-empty line to
// Add_Word_Line; the title is the input's base name.
// Returns true when the whole input was read and the builder's Write was
// called; when lines were left out for characters Windows-1252 lacks, a note
// under Left_Out_Caption is then added to notes: "3 lines of <input_path>
// hold characters that a glossary cannot hold and were left out: lines 2, 7,
// 9." Returns false, having written nothing, after "Error opening file"
// (with the file and the reason as its detail) when input_path cannot be
// loaded, and after "Improper file format" when a line is longer than
// Max_Line_Length (both with input_path as caption and the warning icon).
// Shows the busy cursor while it works and the arrow cursor on
// every way out, the failed load included. Throws EInOutError, from the
// builder's Write, when the glossary cannot be stored. When output_path is
// read-only and the person chooses to save under another name, output_path
// becomes that name.
// form: full, or condensed before the one store (TGlossary::Write).
bool Text_To_Glossary(User_Interface& ui, const std::string& input_path, std::string& output_path,
                      Import_Notes& notes, Write_Form form = Write_Form::Full);

// Builds the glossary output_path from the formulas of input_path: see
// Add_Formula_Line. Results, messages and exceptions as Text_To_Glossary.
bool Formulas_To_Glossary(User_Interface& ui, const std::string& input_path,
                          std::string& output_path, Import_Notes& notes,
                          Write_Form form = Write_Form::Full);

// Adds line (cut at its first 0 byte) as a word entry: the word is the whole
// line, at most Max_Expansion_Length characters, under the short form that is
// its first character in lower case (Lower_Char). Returns false, adding
// nothing, when the first character does not fold to a letter a-z (an empty
// line included) and, without a message, when the builder already holds
// TGlossary::Max_Entries words. Otherwise returns Add_Word's result.
bool Add_Word_Line(TGlossary& glossary, std::string_view line);

// Adds line (cut at its first 0 byte) as a phrase: the short form is
// Derive_Initials of the line without its braced parts (Strip_Braced_Text);
// the expansion is the whole line, braced parts included, at most
// Max_Expansion_Length characters. Returns false, adding nothing, when the short
// form has fewer than 2 characters and, without a message, when the builder
// already holds TGlossary::Max_Entries phrases. Otherwise returns Add_Phrase's
// result.
bool Add_Phrase_Line(TGlossary& glossary, std::string_view line);

// As Add_Phrase_Line, except that the initials are taken from the whole line:
// braced parts give initials too.
bool Add_Initials_Phrase(TGlossary& glossary, std::string_view line);

// Adds one formula line (cut at its first 0 byte). A line without "=" adds
// nothing. Otherwise, after the line's trailing spaces are removed, the short
// form is made of the characters before the first "=" that fold (Fold_Char) to
// a-z or 0-9, folded, at most Max_Formula_Short of them; the expansion is what
// follows that "=" without the spaces right after it, at most
// Max_Expansion_Length characters. A short form of 2 or more characters and an
// expansion of 2 or more give a phrase; a short form of 1 character and an
// expansion that Is_Single_Word give a word entry filed under that character.
// Everything else, an empty short form or expansion included, adds nothing.
// The builder's own message appears when its list is full.
// Returns true when an entry was added or merged.
bool Add_Formula_Line(TGlossary& glossary, std::string_view line);

// Adds the title section named after input_path (File_Title), with N1 = 5 and
// N2 = 6. Returns Add_Title's result.
bool Add_File_Title(TGlossary& glossary, const std::string& input_path);

}  // namespace zz
