/*
 * Opens the manual after checking that its file exists, and turns each failure into a warning over
 * the owner. The opening function is passed in, so a caller can give its own; the default asks the
 * desktop.
 */
#include "gui/help_manual.h"

#include <QDesktopServices>

#include "io/file_io.h"
#include "gui/qt_ui.h"

namespace zz::gui {

bool Open_With_Desktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool Open_Manual(User_Interface& ui, Owner owner, const std::string& manual,
                 std::string_view fragment, const std::function<bool(const QUrl&)>& open) {
  if (!File_Exists(manual)) {
    Show_Message(ui, owner,
                 "The manual " + manual +
                     " is missing.\r\n\r\nInstalling the program again (zz-convert install) puts "
                     "it back.",
                 Help_Caption, Mb::Icon_Warning | Mb::Ok);
    return false;
  }
  QUrl url = QUrl::fromLocalFile(Qt_Path(manual));
  // An empty fragment is left unset, so the URL opens the manual at its start.
  if (!fragment.empty()) url.setFragment(Qt_Text(fragment));
  // A false result from open means no program took the URL, which gets the second warning.
  if (open(url)) return true;
  Show_Message(ui, owner,
               "No program could open the manual " + manual + ".\r\n\r\nOpen it in a web browser.",
               Help_Caption, Mb::Icon_Warning | Mb::Ok);
  return false;
}

}  // namespace zz::gui
