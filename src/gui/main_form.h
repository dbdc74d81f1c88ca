// The main window of the desktop program, "The Importer for Zididi Zezuve".
//
// Every piece of work is a command started by one of its buttons: five
// imports that build a glossary (text lines, formulas, a glossary PDB, a
// Scriblet PDB, a WordComplete dictionary), the export of a glossary to a PDB
// file, View, Merge, Help, About and Close. The commands themselves are the
// core's Main_Commands; the window gives them their buttons, shows the two
// status lines (Input and Result) at its bottom, and closes when a command
// met a severe fault, which ends the program.
//
// A local file dropped on the window is recognised by its content and runs
// the matching command (Main_Commands::Drop_Command); the window takes drops
// once it has a viewer, which a dropped glossary opens in.
//
// The components carry the names of the window's design (Text_button,
// Input_StatusBar, ...) as their object names.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/main_commands.h"
#include "io/messages.h"
#include "io/settings.h"
#include "gui/hint_timing.h"

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMimeData;
class QPushButton;
class QShowEvent;
class QStatusBar;

namespace zz::gui {

inline constexpr std::string_view Main_Caption = "The Importer for Zididi Zezuve";
inline constexpr int Main_Client_Width = 498;
inline constexpr int Main_Client_Height = 416;

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  using Viewer = Main_Commands::Viewer;
  using Merger = Main_Commands::Merger;

  // The window of an installed program: folders are the working folders the
  // install check found. Its dialogs and messages go through ui, its file
  // choosers record their choices in settings.
  // REQUIRES: a QApplication exists; ui and settings outlive the window.
  TMainForm(User_Interface& ui, Settings_File& settings, Working_Folders folders,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  // The glossary viewer and the merge dialog, which their own windows
  // provide. While one is not set, its button is disabled: the program has
  // no such window yet; without the viewer the window takes no drops.
  void Set_Viewer(Viewer viewer);
  void Set_Merger(Merger merger);

  const Main_Commands& Commands() const { return commands_; }
  // The help manual that the installation puts under the program folder.
  std::string Help_File() const;

 public slots:
  // The buttons' handlers.
  void Text_buttonClick();
  void Formulas_buttonClick();
  void PdbToGlo_buttonClick();
  void Scriblet_buttonClick();
  void WordComplete_ButtonClick();
  void GloToPdb_buttonClick();
  void View_buttonClick();
  void Merge_buttonClick();
  // Opens the help file with the desktop's viewer; a message with its path
  // when it is missing or no program opens it (Open_Manual).
  void Help_buttonClick();
  void About_buttonClick();
  // Runs the command for a file dropped on the window (Drop_Command).
  // REQUIRES: the viewer is set.
  void Drop_File(const std::string& path);

 protected:
  void showEvent(QShowEvent* event) override;
  // A drag that brings exactly one local file is taken; the drop runs its
  // command once the drop has ended, so that the program the file came from
  // is not held while the command's dialogs are up.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Builds the components.
  void FormCreate();
  // The first time the window is shown: the hint timings; every time: the
  // hints and the colours.
  void FormShow();
  // Puts the application's hint timings back.
  void FormDestroy();

  QPushButton* Add_Button(QWidget* parent, const char* name, const char* caption, int x, int y,
                          int width);
  QStatusBar* Add_Status_Line(const char* name, const char* label, QLabel*& text, int y);
  // Closes the window when the command met a severe fault.
  void Finish(Command_Outcome outcome);
  void Show_Status_Lines();

  Working_Folders folders_;
  Main_Commands commands_;
  Viewer viewer_;
  Merger merger_;
  std::optional<Hint_Timing> hint_timing_;
  bool shown_before_ = false;

  QWidget* import_group_ = nullptr;
  QWidget* export_group_ = nullptr;
  QLabel* import_label_ = nullptr;
  QLabel* export_label_ = nullptr;
  QPushButton* text_button_ = nullptr;
  QPushButton* formulas_button_ = nullptr;
  QPushButton* pdb_to_glo_button_ = nullptr;
  QPushButton* scriblet_button_ = nullptr;
  QPushButton* wordcomplete_button_ = nullptr;
  QPushButton* glo_to_pdb_button_ = nullptr;
  QPushButton* view_button_ = nullptr;
  QPushButton* merge_button_ = nullptr;
  QPushButton* help_button_ = nullptr;
  QPushButton* about_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QStatusBar* input_status_bar_ = nullptr;
  QStatusBar* result_status_bar_ = nullptr;
  QLabel* input_line_ = nullptr;
  QLabel* result_line_ = nullptr;
};

}  // namespace zz::gui
