// The merge dialog, "Glossary Merge": the window over a Merge_dialog, the
// core's state of one merge.
//
// On the left the Input list (the glossaries of one folder) under the Change
// Folder button; in the middle the Add and Back buttons; on the right the
// Merge list (the glossaries to merge, in merge order) with the Up and Down
// buttons beside it and the hints panel with the next-step text above it;
// below, Close, Help and Save Merged Glossary, and a status bar with the
// folder of the Input list (left) and the last merged glossary (right). The
// window only shows the session and passes the person's actions on to it.
//
// The components and actions carry the names of the window's design
// (Input_List, Merge_List, Add_button, ..., FocusInput_Action Ctrl+I,
// FocusMergeList_Action Ctrl+M) as their object names.
#pragma once

#include <QDialog>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/merge_session.h"
#include "io/messages.h"
#include "io/settings.h"
#include "gui/hint_timing.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QStatusBar;
class QToolButton;

namespace zz::gui {

// The window's size when it opens, and its smallest size (the Save button,
// the left of the Merge list, the Down button and 36 pixels wide; the top of
// the lists, their smallest height, the button row, two status bars and 20
// pixels high). Client sizes.
inline constexpr int Merge_Width = 640;
inline constexpr int Merge_Height = 405;
inline constexpr int Merge_Min_Width = 453;
inline constexpr int Merge_Min_Height = 291;

class TMergeForm : public QDialog {
  Q_OBJECT

 public:
  // The window, Merge_Width by Merge_Height, placed on the screen's work
  // area (centred when that is wider than Merge_Width; otherwise in its top
  // left corner, as wide as it and three quarters as high), with the hint
  // timings of the program in force until it is destroyed. program_folder
  // holds the help manual. The window shows nothing until Set_Dialog.
  // REQUIRES: a QApplication exists.
  explicit TMergeForm(std::string program_folder, QWidget* parent = nullptr);
  ~TMergeForm() override;

  // The session the window shows and works; nullptr for none (the handlers
  // then do nothing).
  // REQUIRES: dialog outlives the window or is detached before it ends.
  void Set_Dialog(Merge_dialog* dialog);
  Merge_dialog* Dialog() const { return dialog_; }

  // The help manual: the program folder followed by "/exe/RARudade.html".
  std::string Help_File() const;

  // The first exception a handler met; the window closed when it did.
  // Merge_Glossaries throws it again once the window is gone.
  std::exception_ptr Failure() const { return failure_; }

 public slots:
  void Back_buttonClick();
  void Add_buttonClick();
  void Up_buttonClick();
  void Down_buttonClick();
  void ChangeFolder_Click();
  void Save_buttonClick();
  // Opens the manual at its merge section with the desktop's viewer; a
  // message with its path when it is missing or no program opens it
  // (Open_Manual).
  void Help_buttonClick();
  void FocusInput_Execute();
  void FocusMerge_Execute();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Builds the components, loads the hints, sets the colours and shows the
  // first next-step text.
  void FormCreate();
  // Arranges the window.
  void FormShow();
  // The arrangement of the client area: both lists as high as the window
  // allows (at least Min_List_Height), the Merge list as wide as it allows
  // (at least Min_List_Width), the buttons beside and below them, the status
  // bar at the bottom. Nothing while no session is set.
  void FormResize();
  void Place_Window();

  QToolButton* Add_Speed_Button(const char* name, const char* caption, bool glyph_above);
  QPushButton* Add_Button(const char* name, const char* caption);
  QAction* Add_Action(const char* name, const QKeySequence& key, void (TMergeForm::*run)());
  // Runs a handler's work; an exception closes the window and is kept for
  // Merge_Glossaries (Qt's event loop must not see it).
  template <typename Work>
  void Guarded(Work work);

  // The session's state on the window.
  void Show_Input_List();
  void Show_Merge_List();
  void Show_Status();
  // Sizes the next-step label and its panel to the text (Show_Status, FormResize).
  void Fit_Next_Step();
  void Select_Merge_Row(std::optional<std::size_t> row);

  std::string program_folder_;
  Merge_dialog* dialog_ = nullptr;
  std::optional<Hint_Timing> hint_timing_;
  std::exception_ptr failure_;

  QStatusBar* merge_status_bar_ = nullptr;
  std::array<QLabel*, 2> status_panels_{};
  QListWidget* input_list_ = nullptr;
  QListWidget* merge_list_ = nullptr;
  QToolButton* back_button_ = nullptr;
  QToolButton* add_button_ = nullptr;
  QToolButton* up_button_ = nullptr;
  QToolButton* down_button_ = nullptr;
  QLabel* hints_label_ = nullptr;
  QFrame* note_panel_ = nullptr;
  QLabel* next_step_label_ = nullptr;
  QPushButton* folder_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* help_button_ = nullptr;
};

// The Merge command's dialog: shows the merge window modally over parent,
// with a fresh session on the glossary folder of folders (the temporary file
// of the join in folders.temp; the file choosers record their choices in
// settings), and returns what the session holds when the window is closed:
// the names of the glossaries merged last (joined by ", ") and the path of
// the merged glossary, both empty when nothing was saved.
//
// Returns two empty texts without showing anything while another merge
// window is open over parent. Throws what a handler met (see
// TMergeForm::Failure; EInOutError from the merge's file steps), after the
// window is gone.
// REQUIRES: a QApplication exists.
std::pair<std::string, std::string> Merge_Glossaries(QWidget* parent, User_Interface& ui,
                                                     Settings_File& settings,
                                                     const Working_Folders& folders);

}  // namespace zz::gui
