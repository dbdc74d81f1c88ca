// zz-screenshot FOLDER: draws the program's windows, as a person meets them,
// into PNG files in FOLDER: the main window, a file chooser, the viewer with a
// find in progress, the entry editor, the merge dialog, its folder chooser,
// the first-start question and a progress dialog. The pictures of the manual
// (data/pictures) are made this way (./dev.sh screenshot).
//
// It runs the real program on a small example glossary: it clicks the
// buttons a person would click, and a scene driver waits for each window the
// program opens (most of them modal, inside the click), draws it, and goes
// on as the person would. It installs nothing: the settings file and the
// glossaries it works with live in a temporary folder. With
// QT_QPA_PLATFORM=offscreen it needs no display.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

#include "app/installation.h"
#include "io/settings.h"
#include "gui/importer.h"
#include "gui/merge_form.h"
#include "gui/qt_ui.h"
#include "gui/view_glossary.h"

namespace {

// The example glossaries, in Windows-1252 (ASCII here) with CR LF line ends.
constexpr const char* Office_Glossary =
    "[Glossary office   5   6]\r\n\r\n\r\n[Words]\r\n\r\n"
    "{    15} a\tappointment\r\n{     5} a\tattached\r\n{    10} c\tcolleagues\r\n"
    "{     5} m\tmeeting\r\n{     5} s\tschedule\r\n\r\n[Phrases]\r\n\r\n"
    "{   5    55} br\tBest regards\r\n{  10   160} fyi\tfor your information\r\n"
    "{   5    50} lmk\tlet me know\r\n{   5   100} ppa\tplease find attached\r\n"
    "{   5    30} th\tthank you\r\n{   5    70} tia\tthanks in advance\r\n"
    "{   5   130} wdyt\twhat do you think\r\n\r\n\r\n[end]\r\n\r\n\r\n";
constexpr const char* Travel_Glossary =
    "[Glossary travel   5   6]\r\n\r\n\r\n[Words]\r\n\r\n"
    "{     5} b\tboarding\r\n{     5} i\titinerary\r\n\r\n[Phrases]\r\n\r\n"
    "{   5    80} ete\testimated time of arrival\r\n{   5    45} rt\treturn ticket\r\n"
    "\r\n\r\n[end]\r\n\r\n\r\n";

// One step of a scene: the window it waits for, and what the person does
// there once it is shown.
struct Step {
  std::string what;
  std::function<QWidget*()> find;
  std::function<void(QWidget*)> act;
};

// Runs the steps in order, each as soon as its window is up. The steps run
// from a timer, so they also run inside the event loops of modal windows.
class Scene_Driver {
 public:
  explicit Scene_Driver(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(40);
    clock_.start();
  }

  bool Failed() const { return failed_; }
  bool Done() const { return steps_.empty(); }

 private:
  void Poll() {
    if (steps_.empty() || busy_) return;
    QWidget* window = steps_.front().find();
    if (window == nullptr || !window->isVisible()) {
      if (clock_.elapsed() > 20000) {
        std::cerr << "zz-screenshot: gave up waiting for " << steps_.front().what << "\n";
        failed_ = true;
        steps_.clear();
        QApplication::exit(1);
      }
      return;
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    clock_.restart();
    // An action may open a modal window: the next steps run inside it.
    busy_ = true;
    QApplication::processEvents();
    busy_ = false;
    QTimer::singleShot(0, [step, window] { step.act(window); });
  }

  std::deque<Step> steps_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool busy_ = false;
  bool failed_ = false;
};

// The visible top-level window with this object name, or of this class.
QWidget* Window_Named(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->objectName() == name) return window;
  }
  return nullptr;
}
template <typename Window>
QWidget* Window_Of_Class() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && qobject_cast<Window*>(window) != nullptr) return window;
  }
  return nullptr;
}

void Click(QWidget* window, const char* button) {
  auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
  if (found == nullptr) {
    std::cerr << "zz-screenshot: no button " << button << "\n";
    QApplication::exit(1);
    return;
  }
  found->click();
}

bool Write_Bytes(const QString& path, const char* bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: zz-screenshot FOLDER\n";
    return 2;
  }
  const QString pictures = QFile::decodeName(argv[1]);
  if (!QDir().mkpath(pictures)) {
    std::cerr << "zz-screenshot: cannot create " << argv[1] << "\n";
    return 1;
  }
  bool saved_all = true;
  const auto save = [&](QWidget* window, const char* name) {
    QApplication::processEvents();
    const QString path = pictures + "/" + QString::fromLatin1(name) + ".png";
    if (!window->grab().save(path, "PNG")) {
      std::cerr << "zz-screenshot: cannot write " << path.toStdString() << "\n";
      saved_all = false;
    }
  };

  const QTemporaryDir home;
  if (!home.isValid()) {
    std::cerr << "zz-screenshot: cannot create a temporary folder\n";
    return 1;
  }
  const std::string folder = zz::gui::Core_Path(home.path());
  const QString glossaries = home.path() + "/Glossary";
  QDir().mkpath(glossaries);
  QDir().mkpath(home.path() + "/Temp");
  const QString office = glossaries + "/office.glo";
  if (!Write_Bytes(office, Office_Glossary) ||
      !Write_Bytes(glossaries + "/travel.glo", Travel_Glossary)) {
    std::cerr << "zz-screenshot: cannot write the example glossaries\n";
    return 1;
  }
  zz::Settings_File settings(folder + "/" + std::string(zz::Settings_File_Name), folder);
  const std::pair<zz::Setting_Key, std::string> keys[] = {
      {zz::Setting::Program_Directory.key, folder},
      {zz::Setting::Glossary_Directory.key, folder + "/Glossary"},
      {zz::Setting::Temp_Directory.key, folder + "/Temp"},
  };
  for (const auto& [key, value] : keys) {
    if (!settings.Write_String(key, value)) {
      std::cerr << "zz-screenshot: cannot write " << settings.Path() << "\n";
      return 1;
    }
  }

  zz::gui::Qt_UI ui;
  const std::unique_ptr<zz::gui::TMainForm> form = zz::gui::Start_Importer(ui, settings);
  if (!form) return 1;
  zz::gui::Connect_Windows(*form, ui, settings);
  form->move(0, 0);
  QApplication::processEvents();
  save(form.get(), "main-window");

  const auto main_window = [&form]() -> QWidget* { return form.get(); };
  std::deque<Step> steps = {
      // View: the file chooser, then the viewer with a find typed.
      {"the main window", main_window, [](QWidget* w) { Click(w, "View_button"); }},
      {"the file chooser", Window_Of_Class<QFileDialog>,
       [&](QWidget* w) {
         auto* dialog = static_cast<QFileDialog*>(w);
         // Typed as a person types it: the name box takes it at once.
         if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
           name->setText(QStringLiteral("office.glo"));
         }
         dialog->selectFile(office);
         save(dialog, "file-chooser");
         static_cast<QDialog*>(dialog)->accept();
       }},
      {"the viewer", [] { return Window_Named(QStringLiteral("Viewer_form")); },
       [&](QWidget* w) {
         if (auto* find = w->findChild<QLineEdit*>(QStringLiteral("Find_edit"))) {
           find->setFocus();
           QTest::keyClicks(find, QStringLiteral("th"));
         }
         save(w, "viewer");
         Click(w, "Edit_button");
       }},
      {"the entry editor", [] { return Window_Named(QStringLiteral("Editor_form")); },
       [&](QWidget* w) {
         save(w, "editor");
         static_cast<QDialog*>(w)->reject();
       }},
      {"the viewer again", [] { return Window_Named(QStringLiteral("Viewer_form")); },
       [](QWidget* w) { Click(w, "Close_button"); }},
      // Merge: the dialog with a glossary on the Merge list, then its folder
      // chooser.
      {"the main window again", main_window, [](QWidget* w) { Click(w, "Merge_button"); }},
      {"the merge dialog", [] { return Window_Named(QStringLiteral("MergeForm")); },
       [&](QWidget* w) {
         if (auto* input = w->findChild<QListWidget*>(QStringLiteral("Input_List"))) {
           if (input->count() > 0) input->setCurrentRow(0);
         }
         Click(w, "Add_button");
         save(w, "merge");
         Click(w, "Folder_button");
       }},
      {"the folder chooser", Window_Of_Class<QFileDialog>,
       [&](QWidget* w) {
         save(w, "folder-chooser");
         static_cast<QDialog*>(w)->reject();
       }},
      {"the merge dialog again", [] { return Window_Named(QStringLiteral("MergeForm")); },
       [](QWidget* w) { Click(w, "Close_button"); }},
      // The first start: the program is not installed yet.
      {"the main window at the end", main_window,
       [&](QWidget*) {
         // The question names where it would install: a folder of the
         // picture's own, as it would read on a person's computer.
         zz::Settings_File none(folder + "/none/" + std::string(zz::Settings_File_Name), folder);
         zz::Install_Options install;
         install.program_folder = "/home/me/Zididi Zezuve";
         std::unique_ptr<zz::gui::TMainForm> fresh = zz::gui::Start_Importer(ui, none, install);
         if (fresh) fresh->close();
       }},
      {"the first-start question", Window_Of_Class<QMessageBox>,
       [&](QWidget* w) {
         save(w, "first-start");
         auto* box = static_cast<QMessageBox*>(w);
         if (QAbstractButton* no = box->button(QMessageBox::No)) {
           no->click();
         } else {
           box->accept();
         }
       }},
      // A progress dialog, as a long import shows it.
      {"the main window for the progress", main_window,
       [&](QWidget*) {
         zz::Busy_Scope busy(ui);
         ui.Progress("Reading words.txt", 0.42);
         QProgressDialog* progress = nullptr;
         for (QWidget* window : QApplication::topLevelWidgets()) {
           if (auto* found = qobject_cast<QProgressDialog*>(window)) progress = found;
         }
         if (progress == nullptr) {
           std::cerr << "zz-screenshot: no progress dialog\n";
           saved_all = false;
         } else {
           progress->show();
           save(progress, "progress");
         }
       }},
      {"the end", main_window, [](QWidget*) { QApplication::exit(0); }},
  };
  const Scene_Driver driver(std::move(steps));
  const int status = QApplication::exec();
  return status != 0 || driver.Failed() || !saved_all ? 1 : 0;
}
