/*
 * Runs a file chooser dialog for one kind of file and keeps its result in the settings. Prepare
 * builds the dialog from the kind's filter and title strings, the folder recorded for the kind and
 * the current or proposed file name. Run shows the dialog through the user interface and, when a
 * file is chosen, keeps its name and filter index and calls Record, which writes the name and its
 * folder back to the settings. Prepare clears the current name and resets the filter index to 1,
 * so after Run they describe only the latest dialog.
 */
#include "core/file_chooser.h"

#include "core/paths.h"
#include "core/string_table.h"

namespace zz {

namespace {

// Titles and filters are loaded into buffers of 256 characters.
constexpr std::size_t Dialog_Text_Capacity = 256;

// Keeps at most capacity - 1 characters, the room a buffer of capacity leaves beside its
// terminating null; with 256, a 300-character text keeps its first 255.
std::string Cut(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity - 1));
}

}  // namespace

Full_Base_file::Full_Base_file(User_Interface& ui, Settings_File& settings, Owner owner,
                               const Chooser_Kind& kind)
    : ui_(ui), settings_(settings), owner_(owner), kind_(kind) {}

// Reads "description|pattern" pairs, so "Glossary|*.txt|All|*.*" gives two filters. It stops at an
// empty description or at one with no bar after it; a final pattern without a bar runs to the end
// of the text.
std::vector<File_Filter> Full_Base_file::Parse_Filter(std::string_view text) {
  std::vector<File_Filter> filters;
  while (!text.empty()) {
    const std::size_t bar = text.find('|');
    const std::string_view description = text.substr(0, bar);
    if (bar == std::string_view::npos || description.empty()) break;
    text.remove_prefix(bar + 1);
    const std::size_t next = text.find('|');
    filters.push_back({std::string(description), std::string(text.substr(0, next))});
    if (next == std::string_view::npos) break;
    text.remove_prefix(next + 1);
  }
  return filters;
}

void Full_Base_file::Set_Proposed_Name(std::string_view name) {
  file_name_ = Cut(name, Chooser_Name_Capacity);
}

File_Dialog Full_Base_file::Prepare(File_Dialog::Mode mode) {
  current_name_.clear();
  filter_index_ = 1;
  remembered_folder_ = Chooser_Folder(settings_, kind_.name);

  File_Dialog dialog;
  dialog.mode = mode;
  dialog.owner = owner_;
  dialog.filters = Parse_Filter(Load_String(kind_.filter_id, Dialog_Text_Capacity));
  dialog.filter_index = filter_index_;
  dialog.folder = remembered_folder_;
  dialog.file_name = file_name_;
  dialog.default_extension = std::string(kind_.extension);
  dialog.title =
      Load_String(mode == File_Dialog::Mode::Open ? kind_.open_title_id : kind_.save_title_id,
                  Dialog_Text_Capacity);
  return dialog;
}

bool Full_Base_file::Run(File_Dialog& dialog) {
  const std::optional<File_Choice> choice = ui_.Choose_File(dialog);
  if (!choice) return false;
  file_name_ = Cut(choice->path, Chooser_Name_Capacity);
  current_name_ = file_name_;
  filter_index_ = choice->filter_index;
  Record();
  return true;
}

bool Full_Base_file::Ask_Open_Name() {
  File_Dialog dialog = Prepare(File_Dialog::Mode::Open);
  return Run(dialog);
}

// An empty proposal becomes "*." plus the kind's extension, so the save dialog opens on a wildcard
// name.
bool Full_Base_file::Ask_Save_Name(std::string_view proposed) {
  Set_Proposed_Name(proposed.empty() ? "*." + std::string(kind_.extension) : proposed);
  File_Dialog dialog = Prepare(File_Dialog::Mode::Save);
  return Run(dialog);
}

void Full_Base_file::Record() {
  settings_.Write_String(Setting::Last_Use, Chooser_Name_Key(kind_.name), current_name_);
  // The folder is taken from the chosen name and also becomes the remembered folder for the next
  // Prepare.
  std::string folder = Split_Path(current_name_).folder;
  // A folder is recorded without its final separator, but the root keeps it.
  if (folder.size() > 1 && folder.back() == Native_Separator) folder.pop_back();
  settings_.Write_String(Setting::Directories, Chooser_Folder_Key(kind_.name), folder);
  remembered_folder_ = folder;
}

}  // namespace zz
