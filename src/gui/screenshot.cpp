// zz-screenshot OUTPUT.png: draws the main window, as the program starts it,
// into a PNG file. It installs nothing: the settings file it starts with lives
// in a temporary folder. With QT_QPA_PLATFORM=offscreen it needs no display.
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <iostream>
#include <string>

#include "core/settings.h"
#include "gui/importer.h"
#include "gui/qt_ui.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: zz-screenshot OUTPUT.png\n";
    return 2;
  }
  const QTemporaryDir home;
  if (!home.isValid()) {
    std::cerr << "zz-screenshot: cannot create a temporary folder\n";
    return 1;
  }
  const std::string folder = zz::gui::Core_Path(home.path());
  zz::Settings_File settings(folder + "/" + std::string(zz::Settings_File_Name), folder);
  if (!settings.Write_String(zz::Setting::Program_Directory.key, folder)) {
    std::cerr << "zz-screenshot: cannot write " << settings.Path() << "\n";
    return 1;
  }
  zz::gui::Qt_UI ui;
  const std::unique_ptr<zz::gui::TMainForm> form = zz::gui::Start_Importer(ui, settings);
  if (!form) return 1;
  QApplication::processEvents();
  const QString output = QFile::decodeName(argv[1]);
  if (!form->grab().save(output, "PNG")) {
    std::cerr << "zz-screenshot: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
