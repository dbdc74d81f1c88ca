#include "app/merge_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <system_error>

#include "text/cp1252.h"
#include "app/file_chooser.h"
#include "io/file_io.h"
#include "app/folder_chooser.h"
#include "glossary/glossary_loader.h"
#include "io/paths.h"
#include "io/streams.h"

namespace zz {

namespace fs = std::filesystem;

namespace {

// String-table ids of the messages about a merge input.
constexpr int Opening_File_Fails = 210;  // "Opening File Fails"
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Not_A_Glossary = 251;      // " is not a glossary file or is empty."

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";  // U+2026 in UTF-8

// Holds back the messages of a step that works on the merge's temporary
// file, whose name means nothing to the person; questions, cursors and the
// rest go through, progress with its phases naming the temporary file (by
// temp_name) as "the merged glossary".
class Held_Messages : public Forwarding_UI {
 public:
  Held_Messages(User_Interface& ui, std::string temp_name)
      : Forwarding_UI(ui), temp_name_(std::move(temp_name)) {}

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    return Detailed_Message_Box(owner, text, caption, flags, {});
  }
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override {
    if (Is_Question(flags)) {
      return Next().Detailed_Message_Box(owner, text, caption, flags, detail);
    }
    held_.push_back({owner, std::string(text), std::string(caption), flags, std::string(detail)});
    return Answer::Ok;
  }
  void Progress(std::string_view phase, double fraction) override {
    const std::size_t at = temp_name_.empty() ? std::string_view::npos : phase.find(temp_name_);
    if (at == std::string_view::npos) {
      Next().Progress(phase, fraction);
      return;
    }
    std::string shown(phase);
    shown.replace(at, temp_name_.size(), "the merged glossary");
    Next().Progress(shown, fraction);
  }

  // Shows the held messages as they were.
  void Show_All() {
    for (const Held& m : held_)
      Next().Detailed_Message_Box(m.owner, m.text, m.caption, m.flags, m.detail);
    held_.clear();
  }
  // The held messages' texts, one a line, "caption: text".
  std::string Texts() const {
    std::string texts;
    for (const Held& m : held_) {
      if (!texts.empty()) texts += "\n";
      texts += m.caption + ": " + m.text;
    }
    return texts;
  }

 private:
  struct Held {
    Owner owner;
    std::string text;
    std::string caption;
    unsigned flags;
    std::string detail;
  };
  std::string temp_name_;
  std::vector<Held> held_;
};

char Ascii_Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Ascii_Lower(x) == Ascii_Lower(y);
         });
}

bool Has_Glossary_Extension(std::string_view name) {
  return name.size() > 4 && Equal_Ignoring_Case(name.substr(name.size() - 4), ".glo");
}

// A folder as messages show it: without a trailing "/", "." for none.
std::string Shown_Folder(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? "." : folder;
}

std::string With_Slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string Glossary_Display_Name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() >= 4 && Equal_Ignoring_Case(name.substr(name.size() - 4), ".glo")) {
    name.remove_suffix(4);
  }
  return std::string(name);
}

std::string Join_Merged_Names(const std::vector<std::string>& names) {
  std::string all;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) all += ", ";
    all += names[i];
  }
  if (Utf8_Length(all) <= Merged_Names_Limit) return all;

  // Whole names only, leaving room for the closing ellipsis.
  const std::size_t room = Merged_Names_Limit - 1;
  std::string kept;
  std::size_t used = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t length = Utf8_Length(names[i]) + (i > 0 ? 2 : 0);
    if (used + length > room) break;
    if (i > 0) kept += ", ";
    kept += names[i];
    used += length;
  }
  if (kept.empty()) kept = Utf8_Prefix(names.front(), room);
  kept += Ellipsis;
  return kept;
}

bool Run_Merge(User_Interface& ui, const Settings_File& settings,
               const std::vector<std::string>& inputs, const std::string& temp_folder,
               std::string& output, Glossary_Form form, std::string& merged_names) {
  std::optional<Temporary_File> temp;
  try {
    temp.emplace(temp_folder, Merge_Temp_Prefix, Merge_Temp_Suffix);
    temp->Close();
  } catch (const EInOutError& error) {
    Show_File_Error_Detailed(ui, output, Opening_File_Fails,
                             error.Reason() + " (creating the merge's temporary file in " +
                                 Shown_Folder(temp_folder) + ")");
    return false;
  }
  const std::string& temp_path = temp->Path();
  if (!Join_Files(ui, inputs, temp_path, output)) return false;
  std::vector<std::string> names;
  names.reserve(inputs.size());
  for (const std::string& input : inputs) names.push_back(Glossary_Display_Name(input));
  merged_names = Join_Merged_Names(names);

  Held_Messages held(ui, Split_Path(temp_path).base + Split_Path(temp_path).extension);
  bool rebuilt = false;
  try {
    // Rebuilt and, as the form says, condensed on the merge's own file, so
    // that the output is stored once, whole.
    rebuilt = Rebuild_Glossary(held, temp_path, true, nullptr, Form_Of(settings, form));
  } catch (const EInOutError& error) {
    throw EInOutError(output, error.Code(),
                      error.Reason() + " (writing the merge's temporary file in " +
                          Shown_Folder(temp_folder) + ")");
  }
  if (!rebuilt) {
    // The rebuild's messages name the merge's own file; name the inputs that
    // are no glossaries themselves, which are what the person can act on.
    bool named = false;
    for (const std::string& input : inputs) {
      if (Why_Unreadable(input).empty() && !Reads_As_Glossary(input)) {
        Show_Name_Message(ui, nullptr, input, Not_A_Glossary, Mb::Icon_Error, Open_Fails_Caption);
        named = true;
      }
    }
    if (!named) {
      ui.Detailed_Message_Box(nullptr, "The glossaries could not be merged into " + output + ".",
                              Merge_Caption, Mb::Icon_Error | Mb::Ok, held.Texts());
    }
    return false;
  }
  held.Show_All();
  const Progress_Phase copying(ui, Progress_Text("Copying to", output), 1, 1);
  return Copy_File(ui, output, temp_path, output);
}

bool Merge_Files(User_Interface& ui, const Settings_File& settings,
                 const std::vector<std::string>& inputs, std::string& output, Glossary_Form form,
                 std::string& merged_names) {
  if (output.empty() || inputs.empty()) return false;
  // Inputs named on a command line are checked first: a missing, unreadable
  // or empty one stops the merge before anything is written, naming it (the
  // join would pass over it silently).
  for (const std::string& input : inputs) {
    std::error_code error;
    if (!fs::is_regular_file(input, error) || !std::ifstream(input, std::ios::binary)) {
      std::string reason = Why_Unreadable(input);
      if (reason.empty()) reason = "not a regular file";
      Show_File_Error_Detailed(ui, input, Opening_File_Fails, reason);
      return false;
    }
    if (fs::file_size(input, error) == 0) {
      Show_Name_Message(ui, nullptr, input, Not_A_Glossary, Mb::Icon_Error, Open_Fails_Caption);
      return false;
    }
  }
  const std::string temp_folder = settings.Read_String(Setting::Temp_Directory.key, "",
                                                       Startup_Capacity);
  const bool beside_output = temp_folder.empty();
  const std::string output_folder = Split_Path(output).folder;
  // Beside the output, a missing folder is the output's own failure.
  if (beside_output) {
    std::error_code error;
    if (!fs::is_directory(output_folder.empty() ? "." : output_folder, error)) {
      Show_File_Error_Detailed(ui, output, Opening_File_Fails,
                               error ? error.message() : std::strerror(ENOTDIR));
      return false;
    }
  }
  return Run_Merge(ui, settings, inputs, beside_output ? output_folder : temp_folder, output, form,
                   merged_names);
}

Merge_dialog::Merge_dialog(User_Interface& ui, Settings_File& settings,
                           const Working_Folders& folders, Owner owner, Text_Collator collator)
    : ui_(ui),
      settings_(settings),
      owner_(owner),
      collator_(std::move(collator)),
      glossary_folder_(folders.glossary),
      temp_folder_(folders.temp) {
  Set_Folder(glossary_folder_);
}

void Merge_dialog::Set_Folder(std::string_view folder) {
  input_folder_ = With_Slash(folder.empty() ? glossary_folder_ : std::string(folder));
  Fill_Input();
}

bool Merge_dialog::Change_Folder() {
  Folder_Chooser chooser(ui_, owner_, glossary_folder_);
  if (!chooser.Choose_Folder()) return false;
  Set_Folder(chooser.Chosen_Folder());
  return true;
}

void Merge_dialog::Fill_Input() {
  struct Item {
    std::string key;
    std::string caption;
    std::string file;
  };
  std::vector<Item> items;
  std::error_code error;
  fs::directory_iterator it(fs::path(input_folder_), error);
  if (error) return;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::string name = entry.path().filename().string();
    if (name.starts_with('.') || !Has_Glossary_Extension(name)) continue;
    std::error_code entry_error;
    if (!entry.is_regular_file(entry_error)) continue;
    const std::uintmax_t size = entry.file_size(entry_error);
    if (entry_error || size == 0) continue;
    std::string caption = Glossary_Display_Name(name);
    std::string key = collator_.Sort_Key(Utf8_To_Cp1252(caption));
    items.push_back({std::move(key), std::move(caption), std::move(name)});
  }
  if (error) return;  // the folder could not be read to its end: keep the list
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.key != b.key ? a.key < b.key : a.caption < b.caption;
  });
  input_captions_.clear();
  input_files_.clear();
  for (Item& item : items) {
    input_captions_.push_back(std::move(item.caption));
    input_files_.push_back(std::move(item.file));
  }
}

namespace {

// The valid rows of rows (below count), ascending, each once.
std::vector<std::size_t> Valid_Rows(std::vector<std::size_t> rows, std::size_t count) {
  std::erase_if(rows, [count](std::size_t row) { return row >= count; });
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace

void Merge_dialog::Add(const std::vector<std::size_t>& selected_input_rows) {
  for (std::size_t row : Valid_Rows(selected_input_rows, input_files_.size())) {
    std::string path = input_folder_ + input_files_[row];
    const bool listed = std::any_of(merge_paths_.begin(), merge_paths_.end(),
                                    [&](const std::string& p) { return Equal_Ignoring_Case(p, path); });
    if (!listed) merge_paths_.push_back(std::move(path));
  }
  next_step_id_ = Next_Step::Order_Save;
}

std::optional<std::size_t> Merge_dialog::Back(const std::vector<std::size_t>& selected_merge_rows) {
  const std::vector<std::size_t> rows = Valid_Rows(selected_merge_rows, merge_paths_.size());
  // An empty Merge list asks for a selection again, also when this press had
  // nothing to remove (Add shows the next step even when it added nothing).
  if (merge_paths_.empty()) next_step_id_ = Next_Step::Select;
  if (rows.empty()) return std::nullopt;
  // Rows go from the top, so the last one removed stood at its own row less
  // the rows removed before it.
  const std::size_t position = rows.back() - (rows.size() - 1);
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    merge_paths_.erase(merge_paths_.begin() + static_cast<std::ptrdiff_t>(*row));
  }
  if (merge_paths_.empty()) {
    next_step_id_ = Next_Step::Select;
    return std::nullopt;
  }
  return std::min(position, merge_paths_.size() - 1);
}

std::optional<std::size_t> Merge_dialog::Up(const std::vector<std::size_t>& selected_merge_rows) {
  const std::vector<std::size_t> rows = Valid_Rows(selected_merge_rows, merge_paths_.size());
  if (rows.empty()) return std::nullopt;
  const std::size_t p = rows.front();
  if (p == 0) return 0;
  std::swap(merge_paths_[p], merge_paths_[p - 1]);
  return p - 1;
}

std::optional<std::size_t> Merge_dialog::Down(const std::vector<std::size_t>& selected_merge_rows) {
  const std::vector<std::size_t> rows = Valid_Rows(selected_merge_rows, merge_paths_.size());
  if (rows.empty()) return std::nullopt;
  const std::size_t p = rows.front();
  if (p + 1 == merge_paths_.size()) return p;
  std::swap(merge_paths_[p], merge_paths_[p + 1]);
  return p + 1;
}

bool Merge_dialog::Save() {
  if (merge_paths_.empty()) return false;
  // The next step is the same whatever the outcome, exceptions included.
  struct Done_Step {
    int& id;
    ~Done_Step() { id = Next_Step::Done; }
  } const done{next_step_id_};

  Full_Base_file chooser(ui_, settings_, owner_, Choosers::Glossary_Save);
  if (!chooser.Ask_Save_Name("")) return false;
  // The area the save dialog covered is drawn again before the merge starts.
  ui_.Update_Windows();
  output_path_ = chooser.Current_Name();
  if (!Run_Merge(ui_, settings_, merge_paths_, temp_folder_, output_path_,
                 Glossary_Form::As_Settings_Say, merged_names_)) {
    return false;
  }
  status_right_ = std::string(Glossary_Status_Prefix) + output_path_;
  return true;
}

std::string Merge_dialog::Status_Left() const {
  return std::string(Folder_Status_Prefix) + input_folder_;
}

}  // namespace zz
