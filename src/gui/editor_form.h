// The entry editor: the small modal dialog in which the glossary viewer asks
// for one glossary entry, a short form and its expansion. It has three modes:
// add (empty fields to fill in), edit (the entry's fields to change) and
// delete (the entry shown greyed out, to confirm). It checks nothing; what the
// person leaves in the fields comes back. Its one piece of logic is the
// short-form suggestion: whenever the person enters the short-form box from
// another control of the dialog (Tab, Shift+Tab, a click, its access key) in
// add or edit mode, it is filled with the initials of the expansion. The focus
// coming back when the dialog is activated again or a popup closes leaves the
// box as it is.
//
// The texts handed in and out are Windows-1252, as in the glossary; the
// dialog shows and edits them as Unicode. A line break typed into the
// expansion comes back as the byte 182 (a pilcrow), so the expansion stays
// one line; a byte 182 handed in shows as that character.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace zz::gui {

enum class Editor_Mode { Add = 0, Edit = 1, Delete = 2 };

inline constexpr std::string_view Add_Entry_Caption = "Add an Entry to the Glossary";
inline constexpr std::string_view Edit_Entry_Caption = "Edit a Glossary Entry";
inline constexpr std::string_view Delete_Entry_Caption = "Delete a Glossary Entry";
inline constexpr std::string_view Delete_Note_Text =
    "Press OK to delete the entry. Press Cancel otherwise.";
inline constexpr int Editor_Client_Width = 464;
inline constexpr int Editor_Client_Height = 228;

class TEditor_form : public QDialog {
  Q_OBJECT

 public:
  // The dialog for one entry (Windows-1252 texts), centred over parent (the
  // screen when there is none), with a fixed frame of the client size
  // Editor_Client_Width by Editor_Client_Height.
  // REQUIRES: a QApplication exists; mode is one of the three modes.
  TEditor_form(Editor_Mode mode, std::string_view short_form, std::string_view expansion,
               QWidget* parent = nullptr);

  Editor_Mode Mode() const { return mode_; }
  // What the fields hold, as the dialog returns it: the short form unchanged,
  // the expansion with every line break turned into byte 182. Once the
  // dialog was closed with OK, what they held at that moment.
  std::string Short_Text() const;
  std::string Expansion_Text() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormCreate();
  // The colours, and the short-form box, its label and both buttons on one line.
  void FormShow();
  // The short-form suggestion; the person has just entered the short-form box.
  void Short_editEnter();

  Editor_Mode mode_;
  // The texts taken when OK closed the dialog.
  std::optional<std::pair<std::string, std::string>> result_;
  QLabel* entry_label_ = nullptr;
  QLabel* short_label_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPlainTextEdit* extenso_memo_ = nullptr;
  QLineEdit* short_edit_ = nullptr;
  QLabel* note_panel_ = nullptr;
};

// Shows the editor modally over parent. In add and edit mode, OK replaces
// short_form and expansion by the dialog's texts. Returns true when the
// dialog was closed with OK; false when it was cancelled or closed otherwise
// (the texts then stay as they were), and false at once for a value of mode
// that is none of the three. Delete mode never changes the texts.
// REQUIRES: a QApplication exists.
bool Edit_Entry(QWidget* parent, std::string& short_form, std::string& expansion, Editor_Mode mode);

}  // namespace zz::gui
