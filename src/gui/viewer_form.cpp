/*
 * Shows the entries of a Viewer_Document in a dialog built by hand: a table model reads each row's
 * Windows-1252 texts from the document only when the view paints it. The window's slots change the
 * document only through the model's Add, Edit and Delete, which keep the table's notifications
 * paired with the change, then refresh the counters and the selection. Layout is not left to Qt
 * layouts: FormResize places every widget from the window size, and runs at creation, on each show
 * and on each resize. shown_top_ and showing_ remember the entry Show_Entry put at the top, so
 * that F3 searches go on from it until the person scrolls. Keys typed into the find box pass
 * through eventFilter first.
 */
#include "gui/viewer_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "text/cp1252.h"
#include "io/paths.h"
#include "io/string_table.h"
#include "gui/colours.h"
#include "gui/qt_ui.h"
#include "gui/widget_helpers.h"

namespace zz::gui {

namespace {

// Design sizes, in pixels.
constexpr int Status_Height = 21;
constexpr int Count_Panel_Width = 100;
constexpr int Path_Panel_Width = 50;
constexpr int Button_Width = 80;
constexpr int Close_Button_Width = 90;
constexpr int Button_Height = 28;
constexpr int Find_Label_Left = 14;
constexpr int Find_Label_Width = 32;
// The find box starts 3 pixels right of its label: 14 + 32 = 46, and the box begins at 49.
constexpr int Find_Edit_Left = 49;
constexpr int Find_Edit_Width = 72;
constexpr int Short_Column_Width = 100;

// Windows-1252 text as a QString, one character per byte, without a UTF-8
// copy on the way: the table asks for its cells whenever it paints.
QString Display_Text(std::string_view cp1252) {
  // Built once, on the first call, by converting each byte on its own; a byte that converts to
  // nothing shows as '?', and only the first UTF-16 unit of a conversion is kept.
  static const std::array<char16_t, 256> characters = [] {
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      const QString one = QString::fromStdString(Cp1252_To_Utf8(std::string(1, static_cast<char>(byte))));
      table[static_cast<std::size_t>(byte)] = one.isEmpty() ? u'?' : one.at(0).unicode();
    }
    return table;
  }();
  // One character per byte, so 5 bytes give a string of length 5; the loop writes every slot,
  // which is why the string may start uninitialised.
  QString text(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    // The cast keeps bytes 0x80 to 0xFF at indexes 128 to 255 where char is signed, instead of
    // negative indexes.
    out[i] = QChar(characters[static_cast<unsigned char>(cp1252[i])]);
  }
  return text;
}

// Pixel size rather than point size, so the text matches the pixel design sizes above.
QFont Arial(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

// A label whose access key is shown underlined without being a shortcut of
// its own: the window's Find_Action owns Alt+F.
class Access_Key_Label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // The text is drawn through the style with TextShowMnemonic, so the letter after & is underlined
  // although the label has no buddy and so adds no shortcut of its own.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(alignment()) | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), foregroundRole());
  }
};

// The grid. Typing into it finds nothing by itself; finding is the find
// box's work (and a search through every row of a large glossary on each key
// would stall the window).
class Viewer_Table_View : public QTableView {
 public:
  using QTableView::QTableView;
  // Left empty: letters typed into the grid do not move the selection.
  void keyboardSearch(const QString&) override {}
};

}  // namespace

// --- the table -----------------------------------------------------------

Viewer_Table_Model::Viewer_Table_Model(Viewer_Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

// A flat table: only the invisible root has rows, one per document entry, the empty entry 0
// included.
int Viewer_Table_Model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(document_.Size());
}

int Viewer_Table_Model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

// Only display text is given; a row beyond the document, as the view may ask for around a reset,
// yields an empty value instead of reading past the entries.
QVariant Viewer_Table_Model::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 ||
      static_cast<std::size_t>(index.row()) >= document_.Size()) {
    return {};
  }
  const Display_Entry entry = document_.Entry(static_cast<std::size_t>(index.row()));
  // Column 0 is the short form; any other column shows the expansion.
  return Display_Text(index.column() == 0 ? entry.short_form : entry.expansion);
}

QVariant Viewer_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section == 0) return QStringLiteral("Short");
  if (section == 1) return QStringLiteral("Expansion");
  return {};
}

// A full reset rather than an insertion, because the new entry's row is known only once the
// document has added it. On a throw the reset is still ended, so begin and end stay paired, and
// the exception goes on to the caller.
std::size_t Viewer_Table_Model::Add(const std::string& short_form, const std::string& expansion) {
  beginResetModel();
  std::size_t row = 0;
  try {
    row = document_.Add(short_form, expansion);
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
  return row;
}

void Viewer_Table_Model::Edit(std::size_t row, const std::string& short_form,
                              const std::string& expansion) {
  // Only the two cells of row are redrawn; the row count does not change.
  document_.Edit(row, short_form, expansion);
  const int at = static_cast<int>(row);
  emit dataChanged(index(at, 0), index(at, 1), {Qt::DisplayRole});
}

void Viewer_Table_Model::Delete(std::size_t row) {
  // The document keeps its empty first entry.
  if (row == 0) return;
  const int at = static_cast<int>(row);
  // The removal is announced before the document changes, as the model protocol requires.
  beginRemoveRows(QModelIndex(), at, at);
  try {
    document_.Delete(row);
  } catch (...) {
    // Whatever the document holds now, the table shows it afresh.
    endRemoveRows();
    // After a failed delete the row count is not known to match the removal, so the view is reset
    // to the document as it is.
    beginResetModel();
    endResetModel();
    throw;
  }
  endRemoveRows();
}

// --- the window ----------------------------------------------------------

TViewer_form::TViewer_form(Viewer_Document& document, const std::string& path, Entry_Editor editor,
                           QWidget* parent)
    : QDialog(parent), model_(document), editor_(std::move(editor)) {
  // The default editor opens Edit_Entry over this window; it lives in editor_, a member, so it
  // never outlives the window it captures.
  if (!editor_) {
    editor_ = [this](std::string& short_form, std::string& expansion, Editor_Mode mode) {
      return Edit_Entry(this, short_form, expansion, mode);
    };
  }
  FormCreate();
  setWindowTitle(Qt_Text(Viewer_Caption) + QStringLiteral(" - ") + Qt_Path(Split_Path(path).base));
  // path_text_ has to be set before Show_Counts, whose panel arrangement measures and elides it.
  path_text_ = Qt_Path(path);
  Show_Counts();
  // Wide enough for the panels' texts, within the screen.
  const int wanted = Status_Panels_Width();
  // For example, panels needing 700 pixels in a 622-wide window on a 1920-wide screen widen it to
  // 700 and re-centre it; with no screen the window takes the full 700.
  if (wanted > width()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    resize(area.isValid() ? std::min(wanted, area.width()) : wanted, height());
    if (area.isValid()) {
      setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area));
    }
  }
  // Selects the empty entry 0 and puts it at the top, so Top_Entry starts at 0.
  if (document.Size() > 0) Show_Entry(0);
}

TViewer_form::~TViewer_form() { FormDestroy(); }

void TViewer_form::FormCreate() {
  setObjectName(QStringLiteral("Viewer_form"));
  setWindowTitle(Qt_Text(Viewer_Caption));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setFont(Arial(15));
  setMinimumSize(Viewer_Min_Width, Viewer_Min_Height);
  resize(Viewer_Width, Viewer_Height);
  // Without a primary screen the window keeps the position Qt gives it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }

  // Created in the design's order; the focus order is set below.
  viewer_statusbar_ = new QStatusBar(this);
  viewer_statusbar_->setObjectName(QStringLiteral("Viewer_statusbar"));
  viewer_statusbar_->setSizeGripEnabled(false);
  // Four panels: entries, words and phrases at indexes 0 to 2, the path at index 3.
  for (std::size_t i = 0; i < status_panels_.size(); ++i) {
    auto* panel = new QLabel(viewer_statusbar_);
    panel->setObjectName(QStringLiteral("Viewer_statusbar_panel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_panels_[i] = panel;
  }

  add_button_ = Add_Button("Add_button", "&Add");
  delete_button_ = Add_Button("Delete_button", "&Delete");
  edit_button_ = Add_Button("Edit_button", "&Edit");
  close_button_ = Add_Button("Close_button", "&Close");
  close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  add_button_->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  delete_button_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  edit_button_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

  // Created as Viewer_Table_View, so typing into the grid does not search, but kept as a plain
  // QTableView pointer.
  auto* grid = new Viewer_Table_View(this);
  viewer_grid_ = grid;
  viewer_grid_->setObjectName(QStringLiteral("Viewer_grid"));
  viewer_grid_->setModel(&model_);
  viewer_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  viewer_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place; changes go through the entry editor only.
  viewer_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  viewer_grid_->setShowGrid(true);
  viewer_grid_->setWordWrap(false);
  viewer_grid_->setCornerButtonEnabled(false);
  // Column 0 is fixed and the last column stretches, so the columns always fill the width; the
  // vertical bar is always there, so that width does not jump when the row count changes.
  viewer_grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewer_grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Scrolling by whole rows keeps a whole entry in the top row, which Top_Entry reads through
  // rowAt(0).
  viewer_grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  viewer_grid_->verticalHeader()->hide();
  // A font 17 pixels high gives 21-pixel rows; FormResize reads this height back as the row unit.
  const int row_height = viewer_grid_->fontMetrics().height() + 4;
  viewer_grid_->verticalHeader()->setMinimumSectionSize(row_height);
  viewer_grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  viewer_grid_->verticalHeader()->setDefaultSectionSize(row_height);
  // The title row is one row of the grid, as high as the others.
  viewer_grid_->horizontalHeader()->setFixedHeight(row_height);
  viewer_grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  viewer_grid_->horizontalHeader()->setStretchLastSection(true);
  viewer_grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  viewer_grid_->horizontalHeader()->setHighlightSections(false);
  viewer_grid_->setColumnWidth(0, Short_Column_Width);

  find_edit_ = new QLineEdit(this);
  find_edit_->setObjectName(QStringLiteral("Find_edit"));
  // The filter lets Return, Enter and the page and arrow keys act on the grid while the find box
  // has focus.
  find_edit_->installEventFilter(this);

  find_label_ = new Access_Key_Label(QStringLiteral("&Find:"), this);
  find_label_->setObjectName(QStringLiteral("Find_label"));
  find_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The Alt+F shortcut belongs to this action, not to the label that shows it underlined.
  Add_Action("Find_Action", QKeySequence(Qt::ALT | Qt::Key_F), &TViewer_form::Find_ActionExecute);
  Add_Action("Viewer_Action", QKeySequence(Qt::ALT | Qt::Key_V),
             &TViewer_form::Viewer_ActionExecute);
  Add_Action("NormalSearch_Action", QKeySequence(Qt::Key_F3),
             &TViewer_form::NormalSearch_ActionExecute);
  Add_Action("ReverseSearch_Action", QKeySequence(Qt::SHIFT | Qt::Key_F3),
             &TViewer_form::ReverseSearch_ActionExecute);

  QWidget* const focus_order[] = {find_edit_,     viewer_grid_, add_button_,
                                  delete_button_, edit_button_, close_button_};
  for (std::size_t i = 1; i < std::size(focus_order); ++i) {
    setTabOrder(focus_order[i - 1], focus_order[i]);
  }
  // The find box has focus when the window opens, so typing finds at once.
  find_edit_->setFocus();

  connect(find_edit_, &QLineEdit::textChanged, this, &TViewer_form::Find_editChange);
  connect(add_button_, &QPushButton::clicked, this, &TViewer_form::Add_buttonClick);
  connect(delete_button_, &QPushButton::clicked, this, &TViewer_form::Delete_buttonClick);
  connect(edit_button_, &QPushButton::clicked, this, &TViewer_form::Edit_buttonClick);
  connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
  connect(viewer_grid_, &QAbstractItemView::doubleClicked, this,
          &TViewer_form::Viewer_gridDblClick);
  // Any scroll not made by Show_Entry forgets shown_top_, so Top_Entry then goes by the grid's
  // real top row.
  connect(viewer_grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!showing_) shown_top_.reset();
  });
  // Runs last, because it reads the buttons' and grid's sizes, which exist only once everything
  // above is created.
  FormResize();
}

QPushButton* TViewer_form::Add_Button(const char* name, const char* caption) {
  QPushButton* button = Make_Button(this, name, caption);
  // Every button is the same size; FormResize takes the Close button's size for all four.
  button->resize(Button_Width, Button_Height);
  return button;
}

QAction* TViewer_form::Add_Action(const char* name, const QKeySequence& key,
                                  void (TViewer_form::*run)()) {
  return Make_Action(this, name, key, run);
}

void TViewer_form::FormShow() {
  // The hint timings are set only on the first show and put back by FormDestroy; tool tips,
  // colours and layout are redone on every show.
  if (!shown_before_) {
    shown_before_ = true;
    hint_timing_.emplace();
  }
  const std::pair<QWidget*, int> hints[] = {{add_button_, 2013},  {delete_button_, 2014},
                                            {edit_button_, 2015}, {close_button_, 2002},
                                            {viewer_grid_, 2011}, {find_edit_, 2004}};
  for (const auto& [control, id] : hints) {
    control->setToolTip(Qt_Text(Load_String(id, Hint_Capacity)));
    Show_Hint_Long(*control);
  }
  Paint_Window(*this);
  Paint_Panel(*viewer_statusbar_);
  Paint_Label(*find_label_);
  find_label_->setFont(Arial(13));
  // Laid out again because the colours and the label's smaller font are applied only now.
  FormResize();
}

void TViewer_form::FormDestroy() { hint_timing_.reset(); }

void TViewer_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TViewer_form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// For h = 417, a 28-high button, s = 21, frame = 1 and r = 21: rows = (417 - 28 - 21 - 8 - 2) / 21
// = 17, the grid is 21 * 17 + 2 = 359 high, and the buttons sit at 359 + (417 - 359 - 21 - 28) / 2
// = 363.
void TViewer_form::FormResize() {
  const int w = width();
  const int h = height();
  const int b_w = close_button_->width();
  const int b_h = close_button_->height();
  const int s = Status_Height;
  const int frame = viewer_grid_->frameWidth();
  // Every row of the grid, its title row included, is r high; the frame
  // comes on top, so the rows below the titles are whole rows.
  const int r = viewer_grid_->verticalHeader()->defaultSectionSize();
  // At least one row, however small the window.
  const int rows = std::max(1, (h - b_h - s - 8 - 2 * frame) / r);
  const int grid_height = r * rows + 2 * frame;
  viewer_grid_->setGeometry(0, 0, w - 2, grid_height);
  viewer_grid_->setColumnWidth(0, Short_Column_Width);

  const int top = grid_height + (h - grid_height - s - b_h) / 2;
  // For w = 622 and 80-wide buttons: Delete at 271, Add at 189, Edit at 353, each 2 pixels apart,
  // and Close at 540 against the right edge.
  const int delete_left = w / 2 - b_w / 2;
  delete_button_->move(delete_left, top);
  add_button_->move(delete_left - b_w - 2, top);
  edit_button_->move(delete_left + b_w + 2, top);
  close_button_->move(w - b_w - 2, top);
  find_edit_->setGeometry(Find_Edit_Left, top, Find_Edit_Width, b_h - 1);
  find_label_->setGeometry(Find_Label_Left, top, Find_Label_Width, b_h - 1);

  viewer_statusbar_->setGeometry(0, h - s, w, s);
  Arrange_Status_Panels();
}

// The sum of the three counter panels, each at least 100, plus the path panel's frame, its text
// and one "x" of room for the indent.
int TViewer_form::Status_Panels_Width() const {
  int needed = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    needed += std::max(Count_Panel_Width, status_panels_[i]->sizeHint().width());
  }
  const QLabel& path = *status_panels_[3];
  // The frame, and the indent that a framed label keeps (half an "x") with
  // as much again to spare.
  const int frame = path.width() - path.contentsRect().width();
  const int indent = path.fontMetrics().horizontalAdvance(QLatin1Char('x'));
  return needed + std::max(Path_Panel_Width,
                           path.fontMetrics().horizontalAdvance(path_text_) + frame + indent);
}

void TViewer_form::Arrange_Status_Panels() {
  const int s = Status_Height;
  int left = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const int panel_width = std::max(Count_Panel_Width, status_panels_[i]->sizeHint().width());
    status_panels_[i]->setGeometry(left, 0, panel_width, s);
    left += panel_width;
  }
  QLabel& path = *status_panels_[3];
  // The path panel takes the rest of the width but never less than 50, so in a narrow window it
  // reaches past the bar.
  path.setGeometry(left, 0, std::max(Path_Panel_Width, width() - left), s);
  // One "x" is kept back for the label's indent, matching the room Status_Panels_Width allows.
  const int room =
      path.contentsRect().width() - path.fontMetrics().horizontalAdvance(QLatin1Char('x'));
  const bool fits = path.fontMetrics().horizontalAdvance(path_text_) <= room;
  path.setText(fits ? path_text_
                    : path.fontMetrics().elidedText(path_text_, Qt::ElideMiddle, room));
  // The tool tip shows the path only when the panel shows it shortened; otherwise it is cleared.
  path.setToolTip(fits ? QString() : path_text_);
  viewer_statusbar_->update();
}

void TViewer_form::keyPressEvent(QKeyEvent* event) {
  // Escape does not close the viewer; only its Close button and the frame do.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Ignored rather than passed to QDialog, whose handler would reject and close the dialog.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TViewer_form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == find_edit_ && event->type() == QEvent::KeyPress &&
      NavigationKeys(*static_cast<QKeyEvent*>(event))) {
    // Keys NavigationKeys handled are swallowed; every other key reaches the find box as usual.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TViewer_form::NavigationKeys(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Find_Next(+1);
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Focus moves to the grid and a copy of the key goes with it, so the very first arrow or
      // page key already moves the selection there.
      viewer_grid_->setFocus(Qt::OtherFocusReason);
      QKeyEvent same(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                     static_cast<quint16>(key.count()));
      QCoreApplication::sendEvent(viewer_grid_, &same);
      return true;
    }
    default:
      return false;
  }
}

std::string TViewer_form::Find_Text() const {
  // The find box text is converted to Windows-1252 so it can be compared with the document's
  // bytes.
  return Utf8_To_Cp1252(find_edit_->text().toStdString());
}

std::size_t TViewer_form::Top_Entry() const {
  // shown_top_ is used only while it is still inside the document, which may have shrunk since it
  // was set.
  if (shown_top_ && *shown_top_ < model_.Document().Size()) return *shown_top_;
  const int row = viewer_grid_->rowAt(0);
  // rowAt gives -1 when no row is at the top edge, as in an empty table; that counts as entry 0.
  return row < 0 ? 0 : static_cast<std::size_t>(row);
}

std::optional<std::size_t> TViewer_form::Selected_Entry() const {
  const QModelIndexList rows = viewer_grid_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  // The smallest selected row; with single selection this is the one selected row.
  int top = rows.front().row();
  for (const QModelIndex& row : rows) top = std::min(top, row.row());
  return static_cast<std::size_t>(top);
}

void TViewer_form::Show_Entry(std::size_t entry) {
  const QModelIndex index = model_.index(static_cast<int>(entry), 0);
  // An entry outside the table leaves selection, scroll position and shown_top_ unchanged.
  if (!index.isValid()) return;
  // showing_ stays true through the scroll so the scroll-bar slot does not forget the entry being
  // shown.
  showing_ = true;
  viewer_grid_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  viewer_grid_->scrollTo(index, QAbstractItemView::PositionAtTop);
  showing_ = false;
  // Set after the scroll: near the end the table cannot put the entry at the top, and rowAt(0)
  // would give an earlier row.
  shown_top_ = entry;
}

void TViewer_form::Show_Counts() {
  const Viewer_Document& document = model_.Document();
  const std::int64_t words = document.Word_Count();
  const std::int64_t phrases = document.Phrase_Count();
  // The entry count is words plus phrases, added in 64 bits.
  status_panels_[0]->setText(QString::number(words + phrases) + QStringLiteral(" entries"));
  status_panels_[1]->setText(QString::number(words) + QStringLiteral(" words"));
  status_panels_[2]->setText(QString::number(phrases) + QStringLiteral(" phrases"));
  // The counter panels may have grown with their numbers, so the panels are laid out again.
  Arrange_Status_Panels();
}

void TViewer_form::Find_Next(int direction) {
  // The search starts from the top row's entry; when nothing is found, the table stays as it was.
  if (const auto found = model_.Document().Find_Next(Top_Entry(), direction, Find_Text())) {
    Show_Entry(*found);
  }
}

void TViewer_form::Find_editChange() {
  // Each change of the text searches again from -1 rather than from the shown entry; when nothing
  // matches, the table stays where it was.
  if (const auto found = model_.Document().Find_Short(-1, +1, Find_Text())) Show_Entry(*found);
}

void TViewer_form::Add_buttonClick() {
  std::string short_form;
  std::string expansion;
  // A cancelled editor changes nothing.
  if (!editor_(short_form, expansion, Editor_Mode::Add)) return;
  // Forgotten before Add, whose model reset makes the remembered top row meaningless.
  shown_top_.reset();
  const std::size_t entry = model_.Add(short_form, expansion);
  Show_Counts();
  Show_Entry(entry);
}

void TViewer_form::Edit_buttonClick() {
  // The empty first entry stands for no entry: it is neither edited nor
  // deleted.
  const std::optional<std::size_t> entry = Selected_Entry();
  // Guards against no selection, the empty entry 0 and a row outside the document.
  if (!entry || *entry == 0 || *entry >= model_.Document().Size()) return;
  // Copies, because the editor changes the texts in place and the document is changed only through
  // the model.
  std::string short_form(model_.Document().Entry(*entry).short_form);
  std::string expansion(model_.Document().Entry(*entry).expansion);
  if (!editor_(short_form, expansion, Editor_Mode::Edit)) return;
  model_.Edit(*entry, short_form, expansion);
}

void TViewer_form::Viewer_gridDblClick() { Edit_buttonClick(); }

void TViewer_form::Delete_buttonClick() {
  const std::optional<std::size_t> entry = Selected_Entry();
  if (!entry || *entry == 0 || *entry >= model_.Document().Size()) return;
  std::string short_form(model_.Document().Entry(*entry).short_form);
  std::string expansion(model_.Document().Entry(*entry).expansion);
  // The editor in Delete mode shows the entry and asks for confirmation; false keeps the entry.
  if (!editor_(short_form, expansion, Editor_Mode::Delete)) return;
  shown_top_.reset();
  model_.Delete(*entry);
  Show_Counts();
  // The row that took the deleted one's place (or the new last row) is the
  // selected one.
  const std::size_t size = model_.Document().Size();
  if (size == 0) return;
  // Deleting row 10 of 11 entries leaves 10, so row 9, the new last row, is selected; deleting row
  // 4 selects the row that moved up into place 4.
  const QModelIndex index = model_.index(static_cast<int>(std::min(*entry, size - 1)), 0);
  viewer_grid_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TViewer_form::Find_ActionExecute() { find_edit_->setFocus(Qt::ShortcutFocusReason); }

void TViewer_form::Viewer_ActionExecute() { viewer_grid_->setFocus(Qt::ShortcutFocusReason); }

void TViewer_form::NormalSearch_ActionExecute() {
  // F3 and Shift+F3 also return focus to the find box, so typing can go on after the search.
  find_edit_->setFocus(Qt::ShortcutFocusReason);
  Find_Next(+1);
}

void TViewer_form::ReverseSearch_ActionExecute() {
  find_edit_->setFocus(Qt::ShortcutFocusReason);
  Find_Next(-1);
}

}  // namespace zz::gui
