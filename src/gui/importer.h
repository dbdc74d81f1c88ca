// The start of the desktop program: the install check, then the main window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/installation.h"
#include "io/messages.h"
#include "io/settings.h"
#include "gui/main_form.h"

namespace zz::gui {

inline constexpr std::string_view Not_Installed_Text = "Zididi Zezuve is not correctly installed";
inline constexpr std::string_view Start_Caption = "Importer for Zididi Zezuve";

// The question that follows Not_Installed_Text when the installation can be
// offered: program_folder is where it would install (left out when empty).
std::string Install_Question(std::string_view program_folder);

// Runs the install check on settings. Installed: creates the main window,
// shows it and returns it; the program then runs until it is closed.
//
// Not installed ("Program Directory" missing or "###"): shows
// Not_Installed_Text under Start_Caption with the error icon and no owner.
// When the settings file exists but cannot be read (Settings_File::Problem),
// the message has the file and the reason as its detail and one OK button,
// and null is returned: the installation never replaces a settings file.
// Otherwise the message asks, Yes or No, whether to install now: Yes runs
// Install(install) (by default User_Install_Options("", settings.Path()), as
// `zz-convert install` does), reports only its warnings and outcome, and on
// success creates the window as above; No, or a failed installation, returns
// null. The program then ends.
// REQUIRES: a QApplication exists; ui and settings outlive the window.
std::unique_ptr<TMainForm> Start_Importer(User_Interface& ui, Settings_File& settings,
                                          const std::optional<Install_Options>& install = {});

// Gives the main window its viewer (View_Glossary) and its merge dialog
// (Merge_Glossaries on the working folders of settings), which enables View,
// Merge and dropping files.
// REQUIRES: ui and settings outlive form.
void Connect_Windows(TMainForm& form, User_Interface& ui, Settings_File& settings);

}  // namespace zz::gui
