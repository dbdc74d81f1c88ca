// The glossary viewer window: the entries of one glossary in a two-column
// table (short form, expansion) with a find box that finds entries as the
// person types, and buttons that add, edit and delete single entries through
// the entry editor. The window works on a Viewer_Document, which keeps the
// display copy, the glossary text and the counters; the window shows them.
//
// The table is a view over Viewer_Table_Model, which reads the document's
// entries when a row is drawn, so a glossary of a million entries opens and
// scrolls without copying anything. Row i of the model is entry i of the
// document; entry 0 is the empty entry.
//
// The components carry the names of the window's design (Viewer_grid,
// Find_edit, Viewer_statusbar, ...) as their object names, and so do its
// actions (Find_Action Alt+F, Viewer_Action Alt+V, NormalSearch_Action F3,
// ReverseSearch_Action Shift+F3).
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/viewer_document.h"
#include "gui/editor_form.h"
#include "gui/hint_timing.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QStatusBar;
class QTableView;

namespace zz::gui {

inline constexpr std::string_view Viewer_Caption = "Glossary Viewer";
inline constexpr int Viewer_Width = 622;
inline constexpr int Viewer_Height = 417;
inline constexpr int Viewer_Min_Width = 600;
inline constexpr int Viewer_Min_Height = 350;

// The entry editor as the viewer calls it: Windows-1252 texts in and out,
// true when the person confirmed. Edit_Entry in the program; tests script it.
using Entry_Editor =
    std::function<bool(std::string& short_form, std::string& expansion, Editor_Mode mode)>;

// The table of the viewer over a document: two columns, "Short" and
// "Expansion", one row per entry. The texts are Windows-1252 in the document
// and Unicode in the table; converted when a row is shown.
class Viewer_Table_Model : public QAbstractTableModel {
  Q_OBJECT

 public:
  // REQUIRES: document outlives the model and changes only through it.
  explicit Viewer_Table_Model(Viewer_Document& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The document's changes, with the notifications of the table. Add returns
  // the new entry's row.
  // REQUIRES for Edit and Delete: row < document's Size().
  std::size_t Add(const std::string& short_form, const std::string& expansion);
  void Edit(std::size_t row, const std::string& short_form, const std::string& expansion);
  void Delete(std::size_t row);

  const Viewer_Document& Document() const { return document_; }

 private:
  Viewer_Document& document_;
};

class TViewer_form : public QDialog {
  Q_OBJECT

 public:
  // The window over document, the glossary at path (the platform's bytes),
  // of size Viewer_Width by Viewer_Height, centred on the screen, with the
  // caption "Glossary Viewer - " and the base name of path, the counts and
  // path in the status bar, and the first entry shown. editor defaults to
  // Edit_Entry over this window.
  // REQUIRES: a QApplication exists; document outlives the window.
  TViewer_form(Viewer_Document& document, const std::string& path, Entry_Editor editor = {},
               QWidget* parent = nullptr);
  ~TViewer_form() override;

  // The entry in the table's top row (0 when the table is empty). An entry
  // that was shown near the end, where the table cannot scroll it up to the
  // top, counts as the top row until the table scrolls.
  std::size_t Top_Entry() const;
  // The entry of the top row of the selection (nullopt when nothing is
  // selected).
  std::optional<std::size_t> Selected_Entry() const;

 public slots:
  // Incremental find: the first short form that begins with the text, else
  // the first expansion that contains it, is shown.
  void Find_editChange();
  void Add_buttonClick();
  void Delete_buttonClick();
  void Edit_buttonClick();
  void Viewer_gridDblClick();
  void Find_ActionExecute();
  void Viewer_ActionExecute();
  void NormalSearch_ActionExecute();
  void ReverseSearch_ActionExecute();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  // The first time: the hint timings; every time: hints, colours, layout.
  void FormShow();
  // Puts the application's hint timings back.
  void FormDestroy();
  // The layout: whole rows in the grid, the button row under it, the status
  // bar at the bottom.
  void FormResize();
  // The keys the find box hands on; true when the key was consumed.
  bool NavigationKeys(const QKeyEvent& key);

  QPushButton* Add_Button(const char* name, const char* caption);
  QAction* Add_Action(const char* name, const QKeySequence& key, void (TViewer_form::*run)());
  // F3 and Shift+F3 from the entry of the top row.
  void Find_Next(int direction);
  // Makes the entry's row the top row and selects it.
  void Show_Entry(std::size_t entry);
  void Show_Counts();
  // The status panels: the three counters at least Count_Panel_Width wide and
  // as wide as their text, the path panel the rest (at least
  // Path_Panel_Width); a path that does not fit is shortened in its middle
  // and shown whole in the panel's tool tip.
  void Arrange_Status_Panels();
  // The window width at which every status panel shows its whole text.
  int Status_Panels_Width() const;
  std::string Find_Text() const;

  Viewer_Table_Model model_;
  Entry_Editor editor_;
  std::optional<Hint_Timing> hint_timing_;
  bool shown_before_ = false;
  // The entry Show_Entry put at the top, while the table has not scrolled since.
  std::optional<std::size_t> shown_top_;
  bool showing_ = false;

  QStatusBar* viewer_statusbar_ = nullptr;
  std::array<QLabel*, 4> status_panels_{};
  QString path_text_;  // what the path panel shows when it fits
  QPushButton* add_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* edit_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QTableView* viewer_grid_ = nullptr;
  QLineEdit* find_edit_ = nullptr;
  QLabel* find_label_ = nullptr;
};

}  // namespace zz::gui
