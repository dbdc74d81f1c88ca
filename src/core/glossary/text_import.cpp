#include "glossary/text_import.h"

#include <algorithm>
#include <vector>

#include "io/file_io.h"
#include "glossary/glossary_format.h"
#include "text/letters.h"
#include "text/text_encoding.h"

namespace zz {

namespace {

enum class Import_Mode { Text_Lines, Formulas };

std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view Trim_Leading_Spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view Trim_Trailing_Spaces(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool Is_Folded_Letter(char c) {
  const char folded = Folded(c);
  return folded >= 'a' && folded <= 'z';
}

// The phrase of a line, with the initials taken from initials_source.
bool Add_Line_Phrase(TGlossary& glossary, std::string_view initials_source, std::string_view line) {
  std::string short_form = Derive_Initials(initials_source);
  if (short_form.size() < 2) return false;
  return glossary.Add_Phrase(Import_Savings, Import_Weight, short_form,
                             line.substr(0, Max_Expansion_Length));
}

void Show_Format_Error(User_Interface& ui, const std::string& input_path) {
  Show_Message(ui, nullptr, Format_Error_Text, input_path, Mb::Icon_Warning | Mb::Ok);
}

// The lines of an input that hold characters Windows-1252 lacks.
struct Left_Out_Lines {
  std::size_t count = 0;
  std::vector<std::size_t> first;  // the first Max_Listed_Lines line numbers, from 1
};

// Tells which lines of a converted text hold a character that the code page
// lacks, given the lines in order.
class Unmappable_Finder {
 public:
  explicit Unmappable_Finder(const Cp1252_Text& text)
      : base_(text.bytes.data()), offsets_(text.unmappable) {}

  // Whether line, a view into the text that comes after every line asked
  // about before, holds such a character.
  bool Holds_One(std::string_view line) {
    const auto start = static_cast<std::size_t>(line.data() - base_);
    while (next_ < offsets_.size() && offsets_[next_] < start) ++next_;
    return next_ < offsets_.size() && offsets_[next_] < start + line.size();
  }

 private:
  const char* base_;
  const std::vector<std::size_t>& offsets_;
  std::size_t next_ = 0;
};

// Reads the lines of text into glossary and adds the title at the end. A line
// with a character that the code page lacks is left out and counted in
// left_out. Returns false after the format message when a line is too long.
bool Read_Lines(User_Interface& ui, const std::string& input_path, Import_Mode mode,
                const Cp1252_Text& text, TGlossary& glossary, Left_Out_Lines& left_out) {
  Text_Line_Reader reader(text.bytes);
  Unmappable_Finder unmappable(text);
  Progress_Phase progress(ui, Progress_Text("Reading", input_path), text.bytes.size(),
                          Progress_Bytes_Step);
  std::size_t line_number = 0;
  while (!reader.At_End()) {
    const std::optional<std::string_view> read = reader.Read_Line();
    if (!read) {
      Show_Format_Error(ui, input_path);
      return false;
    }
    ++line_number;
    progress.Reached(static_cast<std::size_t>(read->data() - text.bytes.data()) + read->size());
    if (unmappable.Holds_One(*read)) {
      if (left_out.first.size() < Max_Listed_Lines) left_out.first.push_back(line_number);
      ++left_out.count;
      continue;
    }
    if (mode == Import_Mode::Formulas) {
      Add_Formula_Line(glossary, *read);
      continue;
    }
    const std::string_view line = Trim_Trailing_Spaces(Trim_Leading_Spaces(*read));
    if (line.empty()) continue;
    if (line.find(' ') != std::string_view::npos) {
      Add_Phrase_Line(glossary, line);
    } else {
      Add_Word_Line(glossary, line);
    }
  }
  return Add_File_Title(glossary, input_path);
}

// The note on the lines left out of input_path.
Import_Note Left_Out_Note(const std::string& input_path, const Left_Out_Lines& left_out) {
  const bool one = left_out.count == 1;
  std::string text = std::to_string(left_out.count) + (one ? " line of " : " lines of ") +
                     input_path +
                     (one ? " holds characters that a glossary cannot hold and was left out: line "
                          : " hold characters that a glossary cannot hold and were left out: "
                            "lines ");
  for (std::size_t i = 0; i < left_out.first.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(left_out.first[i]);
  }
  if (left_out.count > left_out.first.size()) {
    text += " and " + std::to_string(left_out.count - left_out.first.size()) + " more";
  }
  text += ".";
  return {std::move(text), std::string(Left_Out_Caption)};
}

bool Import(User_Interface& ui, const std::string& input_path, std::string& output_path,
            Import_Notes& notes, Import_Mode mode, Write_Form form) {
  std::string bytes;
  try {
    bytes = Load_File(input_path);
  } catch (const EInOutError& error) {
    // The message leaves the cause open; its detail gives it (a missing file,
    // a folder, a device, an input beyond the size limit).
    ui.Detailed_Message_Box(nullptr, Open_Error_Text, input_path, Mb::Icon_Warning | Mb::Ok,
                            error.what());
    // The import restores the arrow cursor on every way out, this one included.
    ui.Arrow_Cursor();
    return false;
  }
  Busy_Scope busy(ui);
  const Cp1252_Text text = To_Cp1252_Text(std::move(bytes));
  TGlossary glossary(ui, output_path, Phrase_Order::By_Group, form);
  Left_Out_Lines left_out;
  if (!Read_Lines(ui, input_path, mode, text, glossary, left_out)) return false;
  glossary.Write();
  output_path = glossary.File_Name();
  if (left_out.count > 0) notes.push_back(Left_Out_Note(input_path, left_out));
  return true;
}

}  // namespace

std::optional<std::string_view> Text_Line_Reader::Read_Line() {
  // Only the first Max_Line_Length + 1 bytes can hold the line end of a line
  // that is short enough.
  const std::size_t window = std::min(rest_.size(), Max_Line_Length + 1);
  std::size_t end = 0;
  while (end < window && rest_[end] != '\r' && rest_[end] != '\n') ++end;
  if (end > Max_Line_Length) return std::nullopt;

  const std::string_view line = rest_.substr(0, end);
  std::size_t next = end;
  if (next < rest_.size()) {
    const bool crlf = rest_[next] == '\r' && next + 1 < rest_.size() && rest_[next + 1] == '\n';
    next += crlf ? 2 : 1;
  }
  rest_.remove_prefix(next);
  return Up_To_Nul(line);
}

bool Text_To_Glossary(User_Interface& ui, const std::string& input_path, std::string& output_path,
                      Import_Notes& notes, Write_Form form) {
  return Import(ui, input_path, output_path, notes, Import_Mode::Text_Lines, form);
}

bool Formulas_To_Glossary(User_Interface& ui, const std::string& input_path,
                          std::string& output_path, Import_Notes& notes, Write_Form form) {
  return Import(ui, input_path, output_path, notes, Import_Mode::Formulas, form);
}

bool Add_Word_Line(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  if (glossary.Word_Count() >= TGlossary::Max_Entries) return false;
  if (line.empty() || !Is_Folded_Letter(line.front())) return false;
  const char short_form = Lower_Char(line.front());
  return glossary.Add_Word(Import_Weight, std::string_view(&short_form, 1),
                           line.substr(0, Max_Expansion_Length));
}

bool Add_Phrase_Line(TGlossary& glossary, std::string_view line) {
  line = Up_To_Nul(line);
  if (glossary.Phrase_Count() >= TGlossary::Max_Entries) return false;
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
  line = Trim_Trailing_Spaces(line);

  std::string short_form;
  for (const char c : line.substr(0, equals)) {
    if (short_form.size() == Max_Formula_Short) break;
    if (Folds_To_Alnum(c)) short_form += Folded(c);
  }
  std::string_view expansion = line.substr(equals + 1);
  expansion = Trim_Leading_Spaces(expansion).substr(0, Max_Expansion_Length);
  // An empty short form or expansion would make an entry no reader takes.
  if (short_form.empty() || expansion.empty()) return false;

  if (short_form.size() < 2) {
    if (!Is_Single_Word(expansion)) return false;
    return glossary.Add_Word(Import_Weight, short_form, expansion);
  }
  if (expansion.size() < 2) return false;
  return glossary.Add_Phrase(Import_Savings, Import_Weight, short_form, expansion);
}

bool Add_File_Title(TGlossary& glossary, const std::string& input_path) {
  return glossary.Add_Title(Import_Title_Second, Import_Title_First, File_Title(input_path));
}

}  // namespace zz
