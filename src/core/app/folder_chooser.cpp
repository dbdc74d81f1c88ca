/*
 * Checks whether a folder holds a visible regular file, and keeps reopening the folder browser
 * until such a folder is picked or the browser is cancelled. Check_Folder reads the folder with
 * error codes instead of exceptions. Choose_Folder stores each pick in chosen_, runs the check,
 * shows a refusal when the check fails, and then opens the browser again.
 */
#include "app/folder_chooser.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace zz {

namespace fs = std::filesystem;

Folder_Check Check_Folder(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), error);
  if (error) return Folder_Check::Cannot_Open;
  // The error from increment is checked after the loop, to tell a failed read from a finished one.
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    if (entry.path().filename().string().starts_with('.')) continue;
    std::error_code type_error;
    // type_error is ignored, so an entry whose type cannot be read counts as no plain file; a
    // symbolic link to a regular file counts as one.
    if (entry.is_regular_file(type_error)) return Folder_Check::Has_Files;
  }
  // A read error part-way through: what was seen held no plain file.
  return error ? Folder_Check::Cannot_Open : Folder_Check::No_Files;
}

Folder_Chooser::Folder_Chooser(User_Interface& ui, Owner owner, std::string start_folder)
    : ui_(ui), owner_(owner), start_folder_(std::move(start_folder)) {}

bool Folder_Chooser::Choose_Folder() {
  Folder_Dialog dialog{owner_, std::string(Folder_Browser_Title),
                       std::string(Folder_Browser_Caption), start_folder_};
  for (;;) {
    std::optional<std::string> folder = ui_.Choose_Directory(dialog);
    if (!folder) return false;
    chosen_ = std::move(*folder);
    switch (Check_Folder(chosen_)) {
      case Folder_Check::Has_Files:
        return true;
      case Folder_Check::No_Files:
        Show_Message(ui_, owner_,
                     std::string(No_Files_Prefix) + chosen_ + std::string(No_Files_Suffix),
                     No_Files_Caption, Mb::Icon_Warning | Mb::Ok);
        break;
      case Folder_Check::Cannot_Open:
        Show_Message(ui_, nullptr,
                     std::string(Cannot_Open_Prefix) + chosen_ + std::string(Cannot_Open_Suffix),
                     Cannot_Open_Caption, Mb::Ok);
        break;
    }
    // The next browser starts at the refused folder; the dialog built above keeps start_folder_
    // only for the first browser of each call.
    dialog.folder = chosen_;
  }
}

}  // namespace zz
