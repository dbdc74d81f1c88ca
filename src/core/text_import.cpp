/*
 * Imports a text file into a glossary: the file's bytes are loaded, Text_Line_Reader hands them
 * out line by line, and each line becomes a word, a phrase or a formula entry. The file's base
 * name is then added as the title, and the glossary is written. Read_Line consumes the reader's
 * remaining text as it goes. A line that is too long makes it return nullopt, which stops the
 * import with a format message before anything is written. The Add_*_Line functions first cut a
 * line at its first NUL and refuse entries once the glossary's count reaches Max_Entries.
 */
#include "core/text_import.h"

#include <algorithm>

#include "core/cp1252.h"
#include "core/file_io.h"
#include "core/letters.h"
#include "core/paths.h"

namespace zz {

namespace {

// Text_Lines sorts each trimmed line into a word or a phrase; Formulas reads each line as short
// form, "=", expansion.
enum class Import_Mode { Text_Lines, Formulas };

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// A text of spaces only, or an empty one, gives an empty view.
std::string_view Trim_Leading_Spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view Trim_Trailing_Spaces(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Whether c, after folding, is one of the ASCII letters a to z.
bool Is_Folded_Letter(char c) {
  const char folded = Folded(c);
  return folded >= 'a' && folded <= 'z';
}

// The phrase of a line, with the initials taken from initials_source.
bool Add_Line_Phrase(TGlossary& glossary, std::string_view initials_source, std::string_view line) {
  std::string short_form = Derive_Initials(initials_source);
  // A phrase needs a short form of at least two initials; otherwise nothing is added and the
  // result is false.
  if (short_form.size() < 2) return false;
  return glossary.Add_Phrase(Import_Savings, Import_Weight, short_form,
                             line.substr(0, Max_Expansion_Length));
}

void Show_Format_Error(User_Interface& ui, const std::string& input_path) {
  Show_Message(ui, nullptr, Format_Error_Text, input_path, Mb::Icon_Warning | Mb::Ok);
}

// Reads the lines of reader into glossary and adds the title at the end.
// Returns false after the format message when a line is too long.
bool Read_Lines(User_Interface& ui, const std::string& input_path, Import_Mode mode,
                Text_Line_Reader& reader, TGlossary& glossary) {
  while (!reader.At_End()) {
    const std::optional<std::string_view> read = reader.Read_Line();
    // nullopt means a line longer than Max_Line_Length; returning here skips the title and the
    // write.
    if (!read) {
      Show_Format_Error(ui, input_path);
      return false;
    }
    // Formula lines go on untrimmed and may be empty; Add_Formula_Line trims and checks them
    // itself.
    if (mode == Import_Mode::Formulas) {
      Add_Formula_Line(glossary, *read);
      continue;
    }
    const std::string_view line = Trim_Trailing_Spaces(Trim_Leading_Spaces(*read));
    if (line.empty()) continue;
    // Any space left after trimming makes a phrase: "ice cream" is a phrase and "ice" is a word.
    if (line.find(' ') != std::string_view::npos) {
      Add_Phrase_Line(glossary, line);
    } else {
      Add_Word_Line(glossary, line);
    }
  }
  // The title comes after all the lines, and its result is the result of the whole read.
  return Add_File_Title(glossary, input_path);
}

bool Import(User_Interface& ui, const std::string& input_path, std::string& output_path,
            Import_Mode mode, Write_Form form) {
  std::string bytes;
  try {
    bytes = Load_File(input_path);
  } catch (const EInOutError&) {
    Show_Message(ui, nullptr, Open_Error_Text, input_path, Mb::Icon_Warning | Mb::Ok);
    // The import restores the arrow cursor on every way out, this one included.
    ui.Arrow_Cursor();
    return false;
  }
  // The busy cursor starts only after a successful load, so the open-failure branch restores the
  // arrow cursor itself.
  Busy_Scope busy(ui);
  TGlossary glossary(ui, output_path, Phrase_Order::By_Group, form);
  Text_Line_Reader reader(bytes);
  if (!Read_Lines(ui, input_path, mode, reader, glossary)) return false;
  glossary.Write();
  // output_path is updated only after a successful write.
  output_path = glossary.File_Name();
  return true;
}

}  // namespace

// The window check lets a line of exactly Max_Line_Length bytes pass, because its line end sits at
// that index. A line with no line end within the window ends the scan at Max_Line_Length + 1 and
// is refused. A last line without a line end and shorter than the window is returned whole.
std::optional<std::string_view> Text_Line_Reader::Read_Line() {
  // Only the first Max_Line_Length + 1 bytes can hold the line end of a line
  // that is short enough.
  const std::size_t window = std::min(rest_.size(), Max_Line_Length + 1);
  std::size_t end = 0;
  while (end < window && rest_[end] != '\r' && rest_[end] != '\n') ++end;
  // On refusal rest_ keeps its content.
  if (end > Max_Line_Length) return std::nullopt;

  const std::string_view line = rest_.substr(0, end);
  std::size_t next = end;
  // When the line runs to the end of the input, there is no line end to skip.
  if (next < rest_.size()) {
    // CR LF counts as one line end, and a lone CR or LF as one byte: "a\r\nb" gives "a", and rest_
    // becomes "b".
    const bool crlf = rest_[next] == '\r' && next + 1 < rest_.size() && rest_[next + 1] == '\n';
    next += crlf ? 2 : 1;
  }
  rest_.remove_prefix(next);
  // The NUL cut comes after the line end is consumed, so the bytes after a NUL are dropped and do
  // not become a line.
  return Up_To_Nul(line);
}

bool Text_To_Glossary(User_Interface& ui, const std::string& input_path, std::string& output_path,
                      Write_Form form) {
  return Import(ui, input_path, output_path, Import_Mode::Text_Lines, form);
}

bool Formulas_To_Glossary(User_Interface& ui, const std::string& input_path,
                          std::string& output_path, Write_Form form) {
  return Import(ui, input_path, output_path, Import_Mode::Formulas, form);
}

bool Add_Word_Line(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  if (glossary.Word_Count() >= TGlossary::Max_Entries) return false;
  // The short form is the first character, lowercased, so a line that does not begin with a letter
  // is refused.
  if (line.empty() || !Is_Folded_Letter(line.front())) return false;
  const char short_form = Lower_Char(line.front());
  return glossary.Add_Word(Import_Weight, std::string_view(&short_form, 1),
                           line.substr(0, Max_Expansion_Length));
}

bool Add_Phrase_Line(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  if (glossary.Phrase_Count() >= TGlossary::Max_Entries) return false;
  // With braces, the initials are taken from the text left after Strip_Braced_Text; the full line
  // is still the expansion.
  if (line.find('{') == std::string_view::npos) {
    return Add_Line_Phrase(glossary, line.substr(0, Max_Expansion_Length), line);
  }
  return Add_Line_Phrase(glossary, Strip_Braced_Text(line), line);
}

bool Add_Initials_Phrase(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  if (glossary.Phrase_Count() >= TGlossary::Max_Entries) return false;
  return Add_Line_Phrase(glossary, line.substr(0, Max_Expansion_Length), line);
}

bool Add_Formula_Line(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  // Trimming only takes spaces from the end and keeps the non-space "=", so equals stays valid.
  line = Trim_Trailing_Spaces(line);

  std::string short_form;
  // Only characters that fold to letters or digits before the "=" count, up to Max_Formula_Short
  // of them: "a b = x" gives the short form "ab".
  for (const char c : line.substr(0, equals)) {
    if (short_form.size() == Max_Formula_Short) break;
    if (Folds_To_Alnum(c)) short_form += Folded(c);
  }
  std::string_view expansion = line.substr(equals + 1);
  expansion = Trim_Leading_Spaces(expansion).substr(0, Max_Expansion_Length);
  // An empty short form or expansion would make an entry no reader takes.
  if (short_form.empty() || expansion.empty()) return false;

  // A one-character short form is stored as a word, and only for a single-word expansion.
  if (short_form.size() < 2) {
    if (!Is_Single_Word(expansion)) return false;
    return glossary.Add_Word(Import_Weight, short_form, expansion);
  }
  if (expansion.size() < 2) return false;
  return glossary.Add_Phrase(Import_Savings, Import_Weight, short_form, expansion);
}

bool Add_File_Title(TGlossary& glossary, const std::string& input_path) {
  // The base name of the path is converted from UTF-8 to Windows-1252 before it becomes the title.
  return glossary.Add_Title(Import_Title_Second, Import_Title_First,
                            Utf8_To_Cp1252(Split_Path(input_path).base));
}

}  // namespace zz
