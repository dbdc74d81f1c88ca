// The start of the desktop program: the install check, then the main window.
#pragma once

#include <memory>
#include <string_view>

#include "core/messages.h"
#include "core/settings.h"
#include "gui/main_form.h"

namespace zz::gui {

inline constexpr std::string_view Not_Installed_Text = "Zididi Zezuve is not correctly installed";
inline constexpr std::string_view Start_Caption = "Importer for Zididi Zezuve";

// Runs the install check on settings. Installed: creates the main window,
// shows it and returns it; the program then runs until it is closed. Not
// installed ("Program Directory" missing or "###"): shows Not_Installed_Text
// under Start_Caption with the error icon and no owner, and returns null; the
// program then ends.
// REQUIRES: a QApplication exists; ui and settings outlive the window.
std::unique_ptr<TMainForm> Start_Importer(User_Interface& ui, Settings_File& settings);

}  // namespace zz::gui
