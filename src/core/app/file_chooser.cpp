#include "app/file_chooser.h"

#include <filesystem>
#include <system_error>

#include "io/paths.h"
#include "io/string_table.h"

namespace zz {

namespace {

// Titles and filters are loaded into buffers of 256 characters.
constexpr std::size_t Dialog_Text_Capacity = 256;

// The folder a path names a file in; "." for a bare name.
std::string Folder_Of(const std::string& path) {
  const std::string folder = Split_Path(path).folder;
  return folder.empty() ? std::string(".") : folder;
}

bool Is_Folder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

bool Is_Name_Pattern(std::string_view path) {
  const Path_Parts parts = Split_Path(path);
  return path.substr(parts.folder.size()).find_first_of(Pattern_Characters) !=
         std::string_view::npos;
}

std::string Refusal_Of_Save_Name(const std::string& path) {
  const Path_Parts parts = Split_Path(path);
  if (Is_Name_Pattern(path)) {
    return path.substr(parts.folder.size()) + " is a pattern, not a file name: a name cannot " +
           "contain * or ?.";
  }
  if (Is_Folder(Folder_Of(path))) return {};
  std::string folder = parts.folder;
  if (folder.size() > 1 && folder.back() == Native_Separator) folder.pop_back();
  return "The folder " + folder + " does not exist.";
}

Full_Base_file::Full_Base_file(User_Interface& ui, Settings_File& settings, Owner owner,
                               const Chooser_Kind& kind)
    : ui_(ui), settings_(settings), owner_(owner), kind_(kind) {}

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
  // A pattern is what the dialog's filter list offers, never a name.
  file_name_ = Is_Name_Pattern(name) ? std::string() : std::string(name);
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
  for (;;) {
    const std::optional<File_Choice> choice = ui_.Choose_File(dialog);
    if (!choice) return false;
    if (dialog.mode == File_Dialog::Mode::Save) {
      // A front end whose dialog let such a name through: say why, and ask again.
      const std::string refusal = Refusal_Of_Save_Name(choice->path);
      if (!refusal.empty()) {
        Show_Message(ui_, owner_, refusal, dialog.title, Mb::Icon_Warning | Mb::Ok);
        dialog.file_name = Is_Name_Pattern(choice->path) ? std::string() : choice->path;
        dialog.filter_index = choice->filter_index;
        continue;
      }
    }
    file_name_ = choice->path;
    current_name_ = file_name_;
    filter_index_ = choice->filter_index;
    Record();
    return true;
  }
}

bool Full_Base_file::Ask_Open_Name() {
  File_Dialog dialog = Prepare(File_Dialog::Mode::Open);
  return Run(dialog);
}

bool Full_Base_file::Ask_Save_Name(std::string_view proposed) {
  // Without a proposal the box stays empty: the kind's files ("*.glo") are
  // what the first filter shows.
  Set_Proposed_Name(proposed);
  File_Dialog dialog = Prepare(File_Dialog::Mode::Save);
  return Run(dialog);
}

void Full_Base_file::Record() {
  // A folder that does not exist (gone since the dialog closed) would become
  // the starting folder of every later dialog of the kind.
  if (!Is_Folder(Folder_Of(current_name_))) return;
  settings_.Write_String(Setting::Last_Use, Chooser_Name_Key(kind_.name), current_name_);
  std::string folder = Split_Path(current_name_).folder;
  // A folder is recorded without its final separator, but the root keeps it.
  if (folder.size() > 1 && folder.back() == Native_Separator) folder.pop_back();
  settings_.Write_String(Setting::Directories, Chooser_Folder_Key(kind_.name), folder);
  remembered_folder_ = folder;
}

}  // namespace zz
