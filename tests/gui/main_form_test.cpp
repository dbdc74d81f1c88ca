/*
 * Drives the main window of the importer through Qt widgets, with a scripted interface that
 * answers file dialogs and questions in the order they were queued. The tests cover start-up with
 * and without an installation, the window's look and layout, each button's command through to the
 * files and settings it writes, the two status lines, the handling of ordinary and severe faults,
 * help and about, and dropped files. The MainForm fixture writes a settings file that names the
 * temporary folder as the program folder, writes a small word list, and then starts the window.
 * Tests queue dialog answers with Choose_Next before clicking, because the command and its dialogs
 * run inside the click; only the access key needs a wait. Url_Recorder takes the place of the
 * desktop's handler for file URLs, so Help can be checked without any program opening the manual.
 */
#include "gui/main_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>

#include "io/file_io.h"
#include "app/installation.h"
#include "gui/about_form.h"
#include "gui/help_manual.h"
#include "gui/importer.h"
#include "gui/modal_window.h"
#include "gui/qt_ui.h"
#include "support/folder_snapshot.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz::gui {

// Receives what the program asks the desktop to open.
class Url_Recorder : public QObject {
  Q_OBJECT

 public:
  // Each URL passed to Open, in the order received.
  QList<QUrl> opened;

 public slots:
  // Registered by the name "Open" with QDesktopServices, so the slot's name must stay as it is.
  void Open(const QUrl& url) { opened.append(url); }
};

namespace {

using test::Expect_One_Message;
using test::On_Next_Modal;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// Completion messages are this text followed directly by the output path.
constexpr std::string_view Import_Done =
    "Conversion of the input file is completed.\r\nThe converted glossary is the file:\r\n\r\n";
constexpr std::string_view Export_Done =
    "Conversion of the glossary is completed.\r\nThe converted PDB file is the file:\r\n\r\n";
constexpr std::string_view Generic_Error =
    "An error occurred in the current function\r\n\r\nwhich prevented its completion.";
constexpr std::string_view Severe_Error =
    "An error occurred in the previous actions.\r\n\r\nThe Importer will be terminated.";

class MainForm : public ::testing::Test {
 protected:
  MainForm() {
    // Program Directory names the temporary folder, so Start_Importer finds an installation and
    // the help file is looked for under its exe folder.
    Write_File(settings_.Path(), "[Directories]\r\nProgram Directory=" + dir_.Path() + "\r\n");
    Write_File(dir_.File("fruit.txt"), test::Lines({"apple", "banana", "banana", "good morning",
                                                    "thank you", "thank you very much"}));
    // Started without installation options, since this settings file already counts as an
    // installation.
    form_ = Start_Importer(ui_, settings_);
  }

  // A missing button is reported under its name, and null is returned so callers can skip it
  // rather than crash.
  QPushButton* Button(const char* name) const {
    auto* button = form_->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  void Click(const char* name) const {
    if (QPushButton* button = Button(name)) button->click();
  }
  // What a status line shows.
  std::string Shown(const char* status_bar) const {
    // The text half of a status line is the label named after the bar with "_text" added; its text
    // is turned back into a path string.
    const auto* text = form_->findChild<QLabel*>(QString::fromLatin1(status_bar) + "_text");
    EXPECT_NE(text, nullptr) << status_bar;
    return text != nullptr ? Core_Path(text->text()) : std::string();
  }
  // Runs the text import of fruit.txt into output.
  void Import_Fruit(const std::string& output) {
    // Two answers are queued: the text file for the open dialog, then the output for the save
    // dialog, used in that order by the click.
    ui_.Choose_Next(dir_.File("fruit.txt"));
    ui_.Choose_Next(output);
    Click("Text_button");
  }

  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  std::unique_ptr<TMainForm> form_;
};

// The installation that the first start offers, inside dir.
Install_Options Test_Install(const Temp_Dir& dir, const Settings_File& settings) {
  return User_Install_Options(dir.File("Zididi Zezuve"), settings.Path(), dir.File("data"),
                              dir.File("zz-importer"));
}

// Searches every top-level widget, so a main window left hidden would also be found.
void Expect_No_Main_Window() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<TMainForm*>(window), nullptr) << "no window is created";
  }
}

// Three ways of lacking an installation: no settings file, no Program Directory, or a "###"
// placeholder. Each leads to the same Yes/No question, and the answer No returns no window and
// leaves the folder unchanged.
TEST(StartImporter, WithoutInstallationTheMessageOffersIt_NoEnds) {
  const struct {
    const char* name;
    const char* settings;  // nullptr: no settings file
  } cases[] = {
      {"no settings file", nullptr},
      {"no Program Directory", "[Directories]\r\nGlossary Directory=/g\r\n"},
      {"placeholder", "[Directories]\r\nProgram Directory=###\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Dir dir;
    Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
    if (c.settings != nullptr) Write_File(settings.Path(), c.settings);
    // A snapshot of every file's bytes, compared after the start to prove that nothing was
    // written.
    const test::Folder_Snapshot before = test::Snapshot(dir.Path());
    Scripted_UI ui;
    ui.Answer_Next(Answer::No);
    EXPECT_EQ(Start_Importer(ui, settings, Test_Install(dir, settings)), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "Zididi Zezuve is not correctly installed\r\n\r\nInstall it "
              "now for this user, in " +
                  dir.File("Zididi Zezuve") +
                  ", as \"zz-convert install\" does? Yes installs it and "
                  "opens the Importer; No ends the Importer.");
    EXPECT_EQ(ui.Messages()[0].caption, "Importer for Zididi Zezuve");
    EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Error | Mb::Yes_No);
    EXPECT_EQ(ui.Messages()[0].owner, nullptr);
    EXPECT_EQ(test::Changes(before, test::Snapshot(dir.Path())), std::vector<std::string>{})
        << "No installs nothing";
    Expect_No_Main_Window();
  }
}

// Answering Yes installs into the folder the options name and opens the window. The empty
// zz-importer file gives the install options an existing program file to use.
TEST(StartImporter, YesInstallsAsTheToolDoesAndOpensTheWindow) {
  Temp_Dir dir;
  Settings_File settings(dir.File("config/RARUDADE.INI"), dir.Path());
  Write_File(dir.File("zz-importer"), "");
  Scripted_UI ui;
  ui.Answer_Next(Answer::Yes);
  const std::unique_ptr<TMainForm> form = Start_Importer(ui, settings, Test_Install(dir, settings));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  // The help file now lies under the exe folder of the new installation.
  EXPECT_EQ(form->Help_File(), dir.File("Zididi Zezuve") + "/exe/RARudade.html");
  // The question, then only the outcome (no message for each folder).
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[1].text,
            "Zididi Zezuve is installed in " + dir.File("Zididi Zezuve") + ".");
  EXPECT_EQ(ui.Messages()[1].caption, "Installation");

  // Exactly what the installation of `zz-convert install` leaves, given the
  // same options.
  Temp_Dir tool;
  Settings_File tool_settings(tool.File("config/RARUDADE.INI"), tool.Path());
  Write_File(tool.File("zz-importer"), "");
  // The same install options applied to a second folder by the install routine directly, for
  // comparison.
  ASSERT_TRUE(Install(Test_Install(tool, tool_settings)).Succeeded());
  // Each file by its place under its folder, with the folder's own name
  // replaced, so the two installations compare.
  const auto relative = [](const Temp_Dir& root) {
    std::map<std::string, std::string> files;
    for (auto [path, bytes] : test::Snapshot(root.Path())) {
      for (std::size_t at; (at = bytes.find(root.Path())) != std::string::npos;) {
        bytes.replace(at, root.Path().size(), "ROOT");
      }
      files[path.substr(root.Path().size())] = bytes;
    }
    return files;
  };
  EXPECT_EQ(relative(dir), relative(tool));
}

// A plain file in the place of the program folder makes the installation fail. The last message
// must give the reason, no settings file may be left behind, and no window is opened.
TEST(StartImporter, AFailedInstallationEndsAfterSayingWhy) {
  Temp_Dir dir;
  Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  Write_File(dir.File("Zididi Zezuve"), "a file where the program folder would go");
  Scripted_UI ui;
  ui.Answer_Next(Answer::Yes);
  EXPECT_EQ(Start_Importer(ui, settings, Test_Install(dir, settings)), nullptr);
  ASSERT_GE(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages().back().flags, Mb::Icon_Error);
  EXPECT_NE(ui.Messages().back().text.find("The installation is not complete"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(settings.Path()));
  Expect_No_Main_Window();
}

// The settings path is taken by a folder or by a named pipe. Neither can serve as the settings
// file, and the message's detail names the path and the kind of object found there.
TEST(StartImporter, AnUnusableSettingsFileIsNamedWithItsReason) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  } cases[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "directory"},
      {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Dir dir;
    Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
    c.make(settings.Path());
    Scripted_UI ui;  // no answer queued: no question may come
    EXPECT_EQ(Start_Importer(ui, settings, Test_Install(dir, settings)), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Zididi Zezuve is not correctly installed");
    EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Error | Mb::Ok);
    // The detail is the settings object's own problem text, which starts with the path and ": ".
    EXPECT_EQ(ui.Messages()[0].detail, settings.Problem());
    EXPECT_TRUE(ui.Messages()[0].detail.starts_with(settings.Path() + ": "))
        << ui.Messages()[0].detail;
    EXPECT_NE(ui.Messages()[0].detail.find(c.reason), std::string::npos) << ui.Messages()[0].detail;
    EXPECT_FALSE(std::filesystem::exists(dir.File("Zididi Zezuve"))) << "nothing installed";
    Expect_No_Main_Window();
  }
}

TEST_F(MainForm, StartsAsTheProgramsWindow) {
  ASSERT_NE(form_, nullptr);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("The Importer for Zididi Zezuve"));
  // The minimum and maximum sizes are equal, so the window cannot be resized from 498 by 416.
  EXPECT_EQ(form_->size(), QSize(498, 416));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize()) << "a window of fixed size";
  EXPECT_EQ(form_->Help_File(), dir_.Path() + "/exe/RARudade.html");
}

// The & in each caption marks the access key, checked as the Alt shortcut. A null hint means no
// tooltip; each hint shown stays for 10000 ms.
TEST_F(MainForm, ButtonsCarryTheirNamesCaptionsAccessKeysAndHints) {
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
    const char* hint;  // nullptr: none
  } buttons[] = {
      {"Text_button", "&Text File", Qt::Key_T,
       "Import lines of a text file to create \nan Varnel glossary."},
      {"Formulas_button", "&Formulas", Qt::Key_F,
       "Import entries that are \"short=expansion\" \nformulas to create an Varnel glossary."},
      {"PdbToGlo_button", "Varnel PDB F&ile", Qt::Key_I,
       "Import entries of an Varnel PDB file \nto create an Varnel glossary."},
      {"Scriblet_button", "Scriblet &PDB File", Qt::Key_P,
       "Import entries of a Scriblet PDB file \nto create an Varnel glossary."},
      {"WordComplete_Button", "&WordComplete PDB File", Qt::Key_W,
       "Import entries of a WordComplete list \nto create an Varnel glossary."},
      {"GloToPdb_button", "Varnel &Glossary", Qt::Key_G,
       "Convert an Varnel glossary \ninto an Varnel PDB File that \ncan be loaded to a Palm "
       "device."},
      {"View_button", "&View", Qt::Key_V, "Show entries of the last glossary."},
      {"Merge_button", "&Merge", Qt::Key_M, "Merge two or more glossaries."},
      {"Help_button", "&Help", Qt::Key_H, nullptr},
      {"About_button", "&About", Qt::Key_A, nullptr},
      {"Close_button", "&Close", Qt::Key_C, nullptr},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    const QPushButton* button = Button(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::ALT | b.key));
    EXPECT_EQ(button->toolTip(), b.hint != nullptr ? QString::fromLatin1(b.hint) : QString());
    if (b.hint != nullptr) {
      EXPECT_EQ(button->toolTipDuration(), 10000);
    }
  }

  // An access key starts its command.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // Cancelling the open dialog ends the command after its first dialog, which is all this check
  // needs.
  ui_.Choose_Next(std::nullopt);
  QTest::keyClick(form_->windowHandle(), Qt::Key_T, Qt::AltModifier);
  // The button shows itself pressed for a moment before it acts.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !ui_.Dialogs().empty(); }, 2000));
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Text File");
}

// Setting a viewer and a merger enables View and Merge, so they take part in the focus chain. The
// loop follows nextInFocusChain from the export button around to itself and keeps the enabled push
// buttons that accept Tab focus.
TEST_F(MainForm, TheFocusMovesFromTheExportThroughTheImportsToClose) {
  form_->Set_Viewer([](const std::string&) {});
  form_->Set_Merger([] { return std::pair<std::string, std::string>{}; });
  EXPECT_EQ(form_->focusWidget(), Button("GloToPdb_button"));
  QStringList order;
  QWidget* widget = Button("GloToPdb_button");
  do {
    if (qobject_cast<QPushButton*>(widget) != nullptr && widget->isEnabled() &&
        (widget->focusPolicy() & Qt::TabFocus) != 0) {
      order.append(widget->objectName());
    }
    widget = widget->nextInFocusChain();
  } while (widget != Button("GloToPdb_button"));
  EXPECT_EQ(order,
            (QStringList{"GloToPdb_button", "Text_button", "Formulas_button", "PdbToGlo_button",
                         "Scriblet_button", "WordComplete_Button", "View_button", "Merge_button",
                         "Help_button", "About_button", "Close_button"}));
}

// The purple window, the cream panels and status bars, and the white bold labels are checked both
// in the palettes and in the drawn image.
TEST_F(MainForm, WearsTheProgramsColours) {
  const QColor purple(34, 0, 34);
  const QColor cream(255, 238, 221);
  EXPECT_EQ(form_->palette().color(QPalette::Window), purple);
  for (const char* name : {"Import_panel", "Export_panel", "Input_StatusBar", "Result_StatusBar"}) {
    SCOPED_TRACE(name);
    const auto* panel = form_->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->palette().color(QPalette::Window), cream);
    EXPECT_TRUE(panel->autoFillBackground());
  }
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"Import_label", "Convert to Varnel Glossary:"},
                {"Export_label", "Convert to PDB File:"}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.name);
    const auto* label = form_->findChild<QLabel*>(QString::fromLatin1(l.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(l.text));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
  }

  // As drawn: the window's corner, the inside of a group, a status bar.
  const QImage image = form_->grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), purple);
  // 6 pixels to the left of a button's top-left corner lies inside its group panel.
  EXPECT_EQ(image.pixelColor(Button("Text_button")->mapTo(form_.get(), QPoint(-6, 0))), cream);
  EXPECT_EQ(image.pixelColor(Button("GloToPdb_button")->mapTo(form_.get(), QPoint(-6, 0))), cream);
  EXPECT_EQ(image.pixelColor(470, 405), cream);
}

TEST_F(MainForm, StatusLinesHaveALabelAndAText) {
  for (const auto& [bar_name, label] :
       {std::pair{"Input_StatusBar", "Input:"}, std::pair{"Result_StatusBar", "Result:"}}) {
    SCOPED_TRACE(bar_name);
    const auto* bar = form_->findChild<QStatusBar*>(QString::fromLatin1(bar_name));
    ASSERT_NE(bar, nullptr);
    // Only direct child labels count. The label half is 50 pixels wide and right-aligned; the text
    // half starts at x 50 and is 450 pixels wide.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->text(), QString::fromLatin1(label));
    EXPECT_EQ(panels[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(panels[0]->width(), 50);
    EXPECT_EQ(panels[1]->width(), 450);
    EXPECT_EQ(panels[1]->x(), 50);
    EXPECT_EQ(panels[1]->text(), QString()) << "both lines start empty";
  }
  EXPECT_LT(form_->findChild<QStatusBar*>("Input_StatusBar")->y(),
            form_->findChild<QStatusBar*>("Result_StatusBar")->y());
}

// The whole text import: two dialogs owned by the form, a save name made from the input's base
// name with .glo added, the condensed glossary, both status lines, one redraw, and the dialog
// choices stored in the settings.
TEST_F(MainForm, ATextImportRunsEndToEndAndViewProposesItsGlossary) {
  const std::string output = dir_.File("fruit.glo");
  Import_Fruit(output);

  ASSERT_EQ(ui_.Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Text File");
  EXPECT_EQ(ui_.Dialogs()[0].owner, Owner_Of(form_.get()));
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "fruit.glo");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Import_Done) + output);
  EXPECT_EQ(ui_.Messages()[0].caption, "Importer");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Ok);
  EXPECT_EQ(Read_File(output), test::Fruit_Condensed);
  EXPECT_EQ(Shown("Input_StatusBar"), dir_.File("fruit.txt"));
  EXPECT_EQ(Shown("Result_StatusBar"), output);
  EXPECT_EQ(ui_.Updates(), 1) << "the window is redrawn before the conversion";

  // The confirmed dialogs are recorded in the settings file.
  EXPECT_EQ(settings_.Read_String("Last Use", "Text Name", "", 257), dir_.File("fruit.txt"));
  EXPECT_EQ(settings_.Read_String("Directories", "Text Directory", "", 257), dir_.Path());
  EXPECT_EQ(settings_.Read_String("Last Use", "Glossary Name", "", 257), output);
  EXPECT_EQ(settings_.Read_String("Directories", "Glossary Directory", "", 257), dir_.Path());

  // View proposes the last result as its file name; the queued answer is the path that is handed
  // to the viewer.
  std::string viewed;
  form_->Set_Viewer([&viewed](const std::string& path) { viewed = path; });
  ui_.Choose_Next(output);
  Click("View_button");
  ASSERT_EQ(ui_.Dialogs().size(), 3u);
  EXPECT_EQ(ui_.Dialogs()[2].title, "Select a Glossary to view");
  EXPECT_EQ(ui_.Dialogs()[2].file_name, output) << "View proposes the last result";
  EXPECT_EQ(viewed, output);
  EXPECT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(Shown("Result_StatusBar"), output) << "View changes no status line";
}

TEST_F(MainForm, AFormulaImportFollowsTheSettingsForm) {
  // Comments=1 under Customization selects the full form for the formula output.
  Write_File(settings_.Path(), "[Directories]\r\nProgram Directory=" + dir_.Path() +
                                   "\r\n[Customization]\r\nComments=1\r\n");
  Write_File(dir_.File("fruit.formulas.txt"),
             test::Lines({"a=apple", "b=banana", "b=banana", "gm=good morning", "ty=thank you",
                          "tyvm=thank you very much"}));
  // The output goes to a subfolder, so the recorded glossary folder differs from the formula
  // folder.
  std::filesystem::create_directory(dir_.File("out"));
  ui_.Choose_Next(dir_.File("fruit.formulas.txt"));
  ui_.Choose_Next(dir_.File("out/fruit.glo"));
  Click("Formulas_button");

  ASSERT_EQ(ui_.Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Text File Containing Formulas");
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "fruit.glo") << "the base name ends at the first dot";
  EXPECT_EQ(Read_File(dir_.File("out/fruit.glo")), test::Fruit_Full) << "Comments=1 keeps it full";
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Import_Done) + dir_.File("out/fruit.glo"));
  EXPECT_EQ(settings_.Read_String("Directories", "Formula Directory", "", 257), dir_.Path());
  EXPECT_EQ(settings_.Read_String("Directories", "Glossary Directory", "", 257), dir_.File("out"));
}

TEST_F(MainForm, TheExportWritesTheDatabaseAndItImportsBack) {
  Write_File(dir_.File("fruit.glo"), test::Fruit_Full);
  ui_.Choose_Next(dir_.File("fruit.glo"));
  ui_.Choose_Next(dir_.File("fruit.pdb"));
  Click("GloToPdb_button");

  ASSERT_EQ(ui_.Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Glossary to Convert to PDB Format");
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save the resulting PDB file");
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "fruit.pdb");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Export_Done) + dir_.File("fruit.pdb"));
  EXPECT_EQ(ui_.Messages()[0].caption, "Importer");
  const std::string pdb = Read_File(dir_.File("fruit.pdb"));
  // A Palm database header is 78 bytes long; bytes 60 to 67 hold its type and creator.
  ASSERT_GE(pdb.size(), 78u);
  EXPECT_EQ(pdb.substr(60, 8), "DATARIDO") << "a glossary database";
  EXPECT_EQ(Shown("Input_StatusBar"), dir_.File("fruit.glo"));
  EXPECT_EQ(Shown("Result_StatusBar"), dir_.File("fruit.pdb"));

  // The database just written is imported back, which shows that the export produced a file the
  // importer reads.
  ui_.Choose_Next(dir_.File("fruit.pdb"));
  ui_.Choose_Next(dir_.File("back.glo"));
  Click("PdbToGlo_button");
  ASSERT_EQ(ui_.Dialogs().size(), 4u);
  EXPECT_EQ(ui_.Dialogs()[2].title, "Select an Varnel File PDB file");
  ASSERT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[1].text, std::string(Import_Done) + dir_.File("back.glo"));
  EXPECT_EQ(Shown("Result_StatusBar"), dir_.File("back.glo"));
  EXPECT_NE(Read_File(dir_.File("back.glo")).find("thank you"), std::string::npos);
}

// Each conversion is run twice: once with its input dialog cancelled, which leaves the input line
// as it was, and once with an input chosen and the save dialog cancelled, which shows the new
// input but keeps the earlier result on the result line.
TEST_F(MainForm, CancellingADialogEndsTheCommandSilently) {
  Import_Fruit(dir_.File("fruit.glo"));
  const std::size_t messages = ui_.Messages().size();
  const std::string result = dir_.File("fruit.glo");
  const struct {
    const char* button;
    const char* input_title;
  } commands[] = {
      {"Text_button", "Select a Text File"},
      {"Formulas_button", "Select a Text File Containing Formulas"},
      {"PdbToGlo_button", "Select an Varnel File PDB file"},
      {"Scriblet_button", "Select a Scriblet PDB file"},
      {"WordComplete_Button", "Select a WordComplete PRC file"},
      {"GloToPdb_button", "Select a Glossary to Convert to PDB Format"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.button);
    const std::string input_before = Shown("Input_StatusBar");
    ui_.Choose_Next(std::nullopt);
    Click(c.button);
    EXPECT_EQ(ui_.Dialogs().back().title, c.input_title);
    EXPECT_EQ(Shown("Input_StatusBar"), input_before) << "cancelled at the input";

    // This file need not exist, because the command stops at the save dialog before reading it.
    const std::string input = dir_.File(std::string(c.button) + ".in");
    ui_.Choose_Next(input);
    ui_.Choose_Next(std::nullopt);
    Click(c.button);
    EXPECT_EQ(Shown("Input_StatusBar"), input) << "the new input stays";
    EXPECT_EQ(Shown("Result_StatusBar"), result) << "the result keeps its old text";
  }
  form_->Set_Viewer([](const std::string&) { ADD_FAILURE() << "nothing to view"; });
  ui_.Choose_Next(std::nullopt);
  Click("View_button");
  EXPECT_EQ(ui_.Messages().size(), messages) << "no message after a cancel";
  // All queued answers were taken, so no command skipped a dialog that the test expected it to
  // show.
  EXPECT_EQ(ui_.Unused_Choices(), 0u);
  EXPECT_TRUE(form_->isVisible());
}

// A missing input file gives only the reader's error. The result line stays empty and no output
// file is created.
TEST_F(MainForm, AFailedImportShowsOnlyTheImportersMessage) {
  ui_.Choose_Next(dir_.File("missing.txt"));
  ui_.Choose_Next(dir_.File("out.glo"));
  Click("Text_button");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, "Error opening file");
  EXPECT_EQ(Shown("Input_StatusBar"), dir_.File("missing.txt"));
  EXPECT_EQ(Shown("Result_StatusBar"), "");
  EXPECT_FALSE(File_Exists(dir_.File("out.glo")));
}

// View and Merge are enabled only while a viewer and a merger are set; setting the viewer to null
// disables View again.
TEST_F(MainForm, ViewAndMergeWaitForTheirWindows) {
  EXPECT_FALSE(Button("View_button")->isEnabled());
  EXPECT_FALSE(Button("Merge_button")->isEnabled());
  form_->Set_Viewer([](const std::string&) {});
  form_->Set_Merger([] { return std::pair<std::string, std::string>{}; });
  EXPECT_TRUE(Button("View_button")->isEnabled());
  EXPECT_TRUE(Button("Merge_button")->isEnabled());
  form_->Set_Viewer(nullptr);
  EXPECT_FALSE(Button("View_button")->isEnabled());
}

// The merger returns the text for the input line and the merged file's path. An empty pair means
// nothing was merged and empties both lines.
TEST_F(MainForm, MergeReplacesBothLinesAndViewProposesTheMergedGlossary) {
  Import_Fruit(dir_.File("fruit.glo"));
  const std::string merged = dir_.File("merged.glo");
  form_->Set_Merger([&] { return std::pair<std::string, std::string>{"a.glo, b.glo", merged}; });
  Click("Merge_button");
  EXPECT_EQ(Shown("Input_StatusBar"), "a.glo, b.glo");
  EXPECT_EQ(Shown("Result_StatusBar"), merged);

  form_->Set_Viewer([](const std::string&) {});
  ui_.Choose_Next(std::nullopt);
  Click("View_button");
  EXPECT_EQ(ui_.Dialogs().back().file_name, merged);

  form_->Set_Merger([] { return std::pair<std::string, std::string>{}; });
  Click("Merge_button");
  EXPECT_EQ(Shown("Input_StatusBar"), "") << "nothing merged empties both lines";
  EXPECT_EQ(Shown("Result_StatusBar"), "");
}

// An exception such as runtime_error from a command gives the generic error message, and the
// window stays open and keeps working.
TEST_F(MainForm, AnOrdinaryFaultLeavesTheWindowUsable) {
  form_->Set_Merger(
      []() -> std::pair<std::string, std::string> { throw std::runtime_error("disk full"); });
  Click("Merge_button");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, Generic_Error);
  EXPECT_EQ(ui_.Messages()[0].caption, "Error in the Importer");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error | Mb::Ok);
  EXPECT_TRUE(form_->isVisible());

  // The window goes on working.
  Import_Fruit(dir_.File("fruit.glo"));
  EXPECT_EQ(Shown("Result_StatusBar"), dir_.File("fruit.glo"));
}

// bad_alloc is treated as severe: the severe message, then the generic one, and the main window
// closes.
TEST_F(MainForm, ASevereFaultEndsTheProgramAfterBothMessages) {
  form_->Set_Viewer([](const std::string&) { throw std::bad_alloc(); });
  // Answers the View dialog, so the command reaches the viewer that throws.
  ui_.Choose_Next(dir_.File("fruit.txt"));
  Click("View_button");
  ASSERT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[0].text, Severe_Error);
  EXPECT_EQ(ui_.Messages()[0].caption, "Error in the Importer");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error | Mb::Ok);
  EXPECT_EQ(ui_.Messages()[1].text, Generic_Error);
  EXPECT_FALSE(form_->isVisible()) << "the main window is closed";
}

TEST_F(MainForm, HelpOpensTheManualOrSaysWhereItShouldBe) {
  Url_Recorder desktop;
  // File URLs are sent to the recorder instead of the desktop until the handler is removed.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
  Click("Help_button");
  EXPECT_TRUE(desktop.opened.isEmpty());
  Expect_One_Message(ui_,
                     "The manual " + dir_.File("exe/RARudade.html") +
                         " is missing.\r\n\r\nInstalling the program again (zz-convert install) "
                         "puts it back.",
                     "Help", Mb::Icon_Warning | Mb::Ok);
  EXPECT_EQ(ui_.Messages()[0].owner, Owner_Of(form_.get()));

  std::filesystem::create_directory(dir_.File("exe"));
  Write_File(dir_.File("exe/RARudade.html"), "<html></html>");
  Click("Help_button");
  // The handler is removed so that later tests use the desktop again.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(Qt_Path(dir_.File("exe/RARudade.html"))));
  EXPECT_EQ(ui_.Messages().size(), 1u) << "no further message";
}

// Open_Manual returns what the opener returns. The section name becomes the URL's fragment, and a
// false result adds a warning that names the manual.
TEST(OpenManual, NoProgramToOpenItIsSaidWithThePath) {
  Temp_Dir dir;
  const std::string manual = dir.File("manual.html");
  Write_File(manual, "<html></html>");
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "a program opens it" : "no program opens it");
    Scripted_UI ui;
    QUrl asked;
    EXPECT_EQ(Open_Manual(ui, nullptr, manual, "merge",
                          [&](const QUrl& url) {
                            asked = url;
                            return opens;
                          }),
              opens);
    EXPECT_EQ(asked.fragment(), QStringLiteral("merge"));
    EXPECT_EQ(Core_Path(asked.toLocalFile()), manual);
    if (opens) {
      EXPECT_TRUE(ui.Messages().empty());
    } else {
      Expect_One_Message(
          ui, "No program could open the manual " + manual + ".\r\n\r\nOpen it in a web browser.",
          "Help", Mb::Icon_Warning | Mb::Ok);
    }
  }
}

TEST_F(MainForm, AboutShowsTheProgramModally) {
  bool seen = false;
  // Runs when the About window is shown modally, checks it, and clicks OK, which ends the modal
  // run so that Click can return.
  On_Next_Modal([&](QWidget& window) {
    auto* about = qobject_cast<TAboutForm*>(&window);
    ASSERT_NE(about, nullptr);
    seen = true;
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About the Importer..."));
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "a fixed frame";
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(34, 0, 34));
    const auto* panel = about->findChild<QWidget*>(QStringLiteral("About_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 238, 221));
    const QList<QLabel*> lines = panel->findChildren<QLabel*>();
    // Eight centred lines, the second one holding the program's name.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[1]->text(), QStringLiteral("Zididi Zezuve"));
    for (const QLabel* line : lines) EXPECT_EQ(line->alignment(), Qt::AlignCenter);
    about->findChild<QPushButton*>(QStringLiteral("OK_button"))->click();
    EXPECT_FALSE(about->isVisible()) << "OK closes it";
  });
  Click("About_button");
  EXPECT_TRUE(seen);
  // No About form remains as a child of the main window once it is closed.
  EXPECT_TRUE(form_->findChildren<TAboutForm*>().isEmpty()) << "destroyed when closed";
}

TEST(AboutTexts, NameVersionReleaseAndBuildDate) {
  // The build date is given as the compiler's __DATE__ string: a month abbreviation, a
  // space-padded day and the year. The release line takes major.minor from the version and the
  // month and year from the date. A date that cannot be read leaves the month out of the release
  // line and appears as given in the built line.
  const About_Lines lines = About_Texts("0.1.0", "Jun  5 2025");
  EXPECT_EQ(lines[1], "Zididi Zezuve");
  EXPECT_EQ(lines[2], "Version 0.1.0");
  EXPECT_EQ(lines[3], "Release 0.1 (development), June 2025");
  EXPECT_EQ(lines[4], "Built on 5 June 2025");
  EXPECT_EQ(About_Texts("2.3.1", "Dec 24 2031")[4], "Built on 24 December 2031");
  EXPECT_EQ(About_Texts("1.0", "someday")[3], "Release 1 (development)");
  EXPECT_EQ(About_Texts("1.0", "someday")[4], "Built on someday");
  for (const std::string& line : lines) EXPECT_FALSE(line.empty());
}

TEST(MainFormHints, TimingsHoldWhileTheWindowExists) {
  // The style's name and its own tooltip delay are recorded so that their restoration can be
  // checked after the window is gone.
  const QString style_before = QApplication::style()->name();
  const int delay_before = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
  // If the style already used 1000 ms, the window's setting could not be told apart from it.
  ASSERT_NE(delay_before, 1000) << "the test needs a style with another delay";
  Temp_Dir dir;
  Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  Scripted_UI ui;
  {
    TMainForm form(ui, settings, Working_Folders{dir.Path(), "", "", "", ""});
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), delay_before)
        << "set when the window is first shown";
    form.show();
    // The 1000 ms delay holds from the first show, and showing the window again keeps it.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);
    form.hide();
    form.show();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);
  }
  // Destroying the window restores both the delay and the style.
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), delay_before);
  EXPECT_EQ(QApplication::style()->name(), style_before);
}

// Drags urls onto the window and drops them where the drag was taken; true
// when the window took the drag. The drop's command runs once the drop has
// ended, so events are processed afterwards.
bool Drag_And_Drop(QWidget& window, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  // The enter event takes an integer point and the drop event a floating one, so both come from
  // the same centre.
  const QPointF centre(window.width() / 2.0, window.height() / 2.0);
  QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  // A refused drag gets no drop, just as in a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  // Runs the command that the drop queued, so its dialogs and messages are recorded before this
  // returns.
  QApplication::processEvents();
  return drop.isAccepted();
}

QUrl Url_Of(const std::string& path) { return QUrl::fromLocalFile(Qt_Path(path)); }

TEST_F(MainForm, AFileDroppedOnTheWindowRunsTheCommandOfItsKind) {
  // The window accepts drops only once a viewer is set.
  EXPECT_FALSE(form_->acceptDrops()) << "no drops before the viewer is there";
  std::vector<std::string> viewed;
  form_->Set_Viewer([&viewed](const std::string& path) { viewed.push_back(path); });
  EXPECT_TRUE(form_->acceptDrops());

  const std::string output = dir_.File("dropped.glo");
  // A dropped text file skips the open dialog, so only the save dialog's answer is queued.
  ui_.Choose_Next(output);
  ASSERT_TRUE(Drag_And_Drop(*form_, {Url_Of(dir_.File("fruit.txt"))}));
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[0].file_name, "fruit.glo");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Import_Done) + output);
  EXPECT_EQ(Read_File(output), test::Fruit_Condensed);
  EXPECT_EQ(Shown("Input_StatusBar"), dir_.File("fruit.txt"));
  EXPECT_EQ(Shown("Result_StatusBar"), output);

  // A glossary opens in the viewer.
  ASSERT_TRUE(Drag_And_Drop(*form_, {Url_Of(output)}));
  EXPECT_EQ(viewed, std::vector<std::string>{output});
  EXPECT_EQ(ui_.Messages().size(), 1u);

  // A file of no known kind is named in a message.
  const std::string picture = dir_.File("picture.png");
  // The file starts with a PNG header, a kind the window cannot convert.
  Write_File(picture, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  ASSERT_TRUE(Drag_And_Drop(*form_, {Url_Of(picture)}));
  ASSERT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[1].caption, "Dropped File");
  // The warning begins with the dropped file's path.
  EXPECT_EQ(ui_.Messages()[1].text.substr(0, picture.size()), picture);
  EXPECT_EQ(ui_.Messages()[1].flags, Mb::Icon_Warning | Mb::Ok);
  EXPECT_EQ(ui_.Messages()[1].owner, nullptr);

  // Only one local file is taken.
  EXPECT_FALSE(Drag_And_Drop(*form_, {Url_Of(output), Url_Of(picture)}));
  EXPECT_FALSE(Drag_And_Drop(*form_, {QUrl(QStringLiteral("https://example.org/words.txt"))}));
  EXPECT_FALSE(Drag_And_Drop(*form_, {}));
  EXPECT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(viewed.size(), 1u);
}

}  // namespace
}  // namespace zz::gui

#include "main_form_test.moc"
