// zz-importer: the desktop program. It takes no options of its own (Qt's
// standard ones, such as -platform, still apply).
#include <QApplication>

#include "io/file_io.h"
#include "app/installation.h"
#include "io/settings.h"
#include "gui/importer.h"
#include "gui/qt_ui.h"

int main(int argc, char** argv) {
  zz::Remove_Temporary_Files_On_Signals();
  QApplication application(argc, argv);
  zz::gui::Qt_UI ui;
  zz::Settings_File settings(zz::Default_Settings_Path());
  const std::unique_ptr<zz::gui::TMainForm> form =
      zz::gui::Start_Importer(ui, settings, zz::User_Install_Options({}, settings.Path()));
  if (!form) return 1;
  zz::gui::Connect_Windows(*form, ui, settings);
  return QApplication::exec();
}
