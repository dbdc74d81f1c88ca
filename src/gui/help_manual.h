// Opening the help manual (an HTML file) with the desktop's program for it.
#pragma once

#include <QUrl>
#include <functional>
#include <string>
#include <string_view>

#include "io/messages.h"

namespace zz::gui {

inline constexpr std::string_view Help_Caption = "Help";

// QDesktopServices::openUrl: false when no program opens url.
bool Open_With_Desktop(const QUrl& url);

// Opens the manual at fragment (the start when empty) through open, the
// desktop's handler of the URL by default. When the manual does not exist, or
// open returns false (no program can show it), says so with the manual's
// path under Help_Caption, with the warning icon, over owner. Returns true
// when the manual was handed to a program.
bool Open_Manual(User_Interface& ui, Owner owner, const std::string& manual,
                 std::string_view fragment = {},
                 const std::function<bool(const QUrl&)>& open = &Open_With_Desktop);

}  // namespace zz::gui
