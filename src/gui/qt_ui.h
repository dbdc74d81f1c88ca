// The desktop program's User_Interface: the core's messages, questions and
// file dialogs as Qt dialogs, its busy state as the wait cursor.
//
// Every dialog is application-modal: no other window of the program reacts
// while one is up. The core's texts are UTF-8 with CR LF line breaks; they
// reach Qt as plain text (never markup) with LF line breaks. Paths are the
// platform's own bytes and go through QFile::decodeName/encodeName.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"

class QProgressDialog;
class QWidget;

namespace zz::gui {

// The Owner that stands for a window (nullptr for none), and the window
// behind an Owner. REQUIRES for Widget_Of: owner is nullptr or came from
// Owner_Of.
Owner Owner_Of(const QWidget* window);
QWidget* Widget_Of(Owner owner);

// A core text for Qt: UTF-8, "\r\n" becomes "\n". Invalid UTF-8 sequences
// become replacement characters.
QString Qt_Text(std::string_view text);

// A path between the core (the platform's bytes) and Qt.
QString Qt_Path(std::string_view path);
std::string Core_Path(const QString& path);

// The Qt name filters of a file dialog's list of file types, one per entry:
// "Glossary Files (*.glo)" with the pattern "*.GLO" becomes
// "Glossary Files (*.glo *.GLO)". File names on Linux are case-sensitive, so
// every pattern is offered in lower and upper case; "*.*" (every file, dot or
// not) becomes "*". The description's own parenthesised list, if any, is
// replaced by the patterns that are really matched. Never fails.
QStringList Name_Filters(const std::vector<File_Filter>& filters);

// The folder chooser's view of the file system: every folder, and the
// glossaries (names ending in ".glo", in any letter case) greyed out and not
// selectable; other files are left out. REQUIRES: the source model gives file
// names in column 0 (a QFileSystemModel, as QFileDialog sets it).
class Folders_And_Glossaries : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  Qt::ItemFlags flags(const QModelIndex& index) const override;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

 private:
  bool Is_Folder(const QModelIndex& source_index) const;
};

class Qt_UI : public User_Interface {
 public:
  Qt_UI() = default;
  // Takes back a busy cursor that is still set.
  ~Qt_UI() override;
  Qt_UI(const Qt_UI&) = delete;
  Qt_UI& operator=(const Qt_UI&) = delete;

  // A QMessageBox over the owner's window (none for nullptr): caption, text,
  // the error (Critical) or warning icon or none, OK or Yes and No (Escape
  // answers No), or OK and Cancel (Escape answers Cancel). The detail, when
  // there is one, shows under the text (QMessageBox's informative text). The
  // arrow cursor shows while it is up.
  // REQUIRES: a QApplication exists (for all operations).
  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override;
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override;

  // The wait cursor over every window of the program, and its end. Calls
  // nest; an Arrow_Cursor without a Busy_Cursor does nothing.
  void Busy_Cursor() override;
  void Arrow_Cursor() override;

  // A QFileDialog with the dialog's title, folder, file-name box, filters
  // (Name_Filters) and filter index. Open: the file must exist. Save: the
  // default extension is added to a name typed without one, replacing an
  // existing file is confirmed first, and a name that Refusal_Of_Save_Name
  // refuses (a pattern, a folder that does not exist) is answered with its
  // message while the dialog stays open. nullopt when cancelled.
  std::optional<File_Choice> Choose_File(const File_Dialog& dialog) override;

  // Qt's own QFileDialog (not the platform's) that picks an existing folder:
  // the dialog's caption as the window title, its title as the label above
  // the folders ("Look in"), its start folder, and beside the folders the
  // glossaries (*.glo) they hold, greyed and not selectable
  // (Folders_And_Glossaries), so the person sees where glossaries are. The
  // chosen folder without a trailing "/", or nullopt when cancelled.
  std::optional<std::string> Choose_Directory(const Folder_Dialog& dialog) override;

  // Repaints every visible window at once, after the window system has
  // caught up with the dialogs that just closed (their areas are exposed and
  // drawn again). Input that comes in meanwhile is dropped, so that no second
  // command starts inside this one.
  void Update_Windows() override;

  // One QProgressDialog for the work under way: application-modal over the
  // program's active window, captioned Progress_Caption, the phase as its
  // label, fraction × Progress_Steps as its value, no Cancel button (Escape
  // and the window's close button do nothing). It appears once the work has
  // lasted Progress_Delay_Ms (Qt's minimum duration) and is painted at every
  // call; it closes when the work ends: when the busy state ends, when a
  // phase ends outside a busy state, and before a message box.
  void Progress(std::string_view phase, double fraction) override;

  // The progress dialog while one is open (shown or waiting to be), else
  // nullptr. For tests.
  QProgressDialog* Progress_Dialog() const;

  static constexpr int Progress_Delay_Ms = 500;
  static constexpr int Progress_Steps = 1000;
  static constexpr std::string_view Progress_Caption = "Importer";

 private:
  // Closes the progress dialog, if one is open.
  void End_Progress();

  int busy_depth_ = 0;
  QPointer<QProgressDialog> progress_;
  QElapsedTimer progress_clock_;  // since the work's first progress
};

}  // namespace zz::gui
