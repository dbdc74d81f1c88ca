// The folder chooser of the merge dialog's Change Folder button.
//
// It shows the platform's folder browser (title "Choose a Folder", caption
// "Select Folder" where the platform shows one) and accepts only a folder that
// can be opened and that holds at least one plain file: a regular file whose
// name does not start with "." (read-only files count; folders, hidden files
// and special files do not). Any other choice is refused with a message that
// names the folder, and the browser opens again on the folder just refused;
// the loop ends with a good folder or a cancel.
//
// The chooser never changes the process's current directory.
#pragma once

#include <string>
#include <string_view>

#include "io/messages.h"

namespace zz {

inline constexpr std::string_view Folder_Browser_Title = "Choose a Folder";
inline constexpr std::string_view Folder_Browser_Caption = "Select Folder";

// The refusals. The "no files" box has the warning icon and the chooser's
// owner; the "cannot be opened" box has no icon and no owner. The text is
// prefix + folder + suffix.
inline constexpr std::string_view No_Files_Caption = "No Files in the Folder";
inline constexpr std::string_view No_Files_Prefix = "The folder ";
inline constexpr std::string_view No_Files_Suffix = " holds no files.";
inline constexpr std::string_view Cannot_Open_Caption = "Cannot Open the Folder";
inline constexpr std::string_view Cannot_Open_Prefix = "The folder ";
inline constexpr std::string_view Cannot_Open_Suffix = " cannot be opened.";

// What a chosen folder is like.
enum class Folder_Check {
  Has_Files,    // it can be opened and holds a plain file
  No_Files,     // it can be opened but holds no plain file
  Cannot_Open,  // it does not exist, is no folder, or cannot be read
};

// Checks folder (with or without a trailing "/"). Never throws for a file
// system failure: such a folder counts as Cannot_Open.
Folder_Check Check_Folder(const std::string& folder);

class Folder_Chooser {
 public:
  // owner: the window the browser and the "no files" message belong to.
  // start_folder: where every Choose_Folder starts (the glossary folder).
  Folder_Chooser(User_Interface& ui, Owner owner, std::string start_folder);

  // Runs the choice to its end. Returns true when a folder was chosen and
  // passed the check (see Chosen_Folder); false when the person cancelled
  // the browser. Every call starts at the start folder, whatever the last
  // choice was.
  bool Choose_Folder();

  // The folder chosen last, as the browser gave it (no "/" is added); empty
  // before a choice. After a cancel, the last folder refused in that call (or
  // the one before it).
  const std::string& Chosen_Folder() const { return chosen_; }

 private:
  User_Interface& ui_;
  Owner owner_;
  std::string start_folder_;
  std::string chosen_;
};

}  // namespace zz
