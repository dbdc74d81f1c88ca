/*
 * Shows one merge session in a window and passes the person's actions on to it. The widgets are
 * built at fixed design positions in FormCreate, and FormResize moves them to fit the window
 * whenever a session is attached, the window is shown or resized, or the next-step text changes.
 * Each button handler runs inside Guarded. It calls the Merge_dialog and then refills the lists
 * and status from it. Merge_Glossaries keeps the form and session on the stack and attaches the
 * session before exec. It detaches it before the session is destroyed, and rethrows a stored
 * failure only after the form is gone.
 */
#include "gui/merge_form.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "io/file_io.h"
#include "app/installation.h"
#include "io/string_table.h"
#include "gui/colours.h"
#include "gui/help_manual.h"
#include "gui/qt_ui.h"
#include "gui/widget_helpers.h"

namespace zz::gui {

namespace {

// Design geometry, in pixels.
constexpr QRect Folder_Rect{6, 28, 139, 29};
constexpr QRect Input_Rect{6, 66, 139, 179};
constexpr QRect Add_Rect{150, 97, 40, 57};
constexpr QRect Back_Rect{150, 160, 40, 57};
constexpr QRect Hints_Rect{196, 4, 267, 16};
constexpr QRect Note_Rect{196, 20, 267, 35};
constexpr QRect Next_Step_Rect{10, 3, 251, 29};
constexpr QRect Merge_Rect{196, 66, 267, 179};
constexpr QRect Up_Rect{469, 97, 40, 57};
constexpr QRect Down_Rect{469, 160, 40, 57};
constexpr QRect Close_Rect{6, 255, 66, 29};
constexpr QRect Help_Rect{80, 255, 66, 29};
constexpr QRect Save_Rect{249, 255, 181, 29};
constexpr int Status_Height = 19;
constexpr int Status_Left_Width = 307;

// The smallest list: two arrow buttons high, the Save button wide.
constexpr int Min_List_Height = 2 * 57 + 24;
constexpr int Min_List_Width = 181 + 20;

// Worked: 181 + 196 + 40 + 36 = 453, so the smallest width leaves room for the Save button under
// the Merge list and the Down button beside it.
static_assert(Merge_Min_Width == Save_Rect.width() + Merge_Rect.left() + Down_Rect.width() + 36);
// Worked: 66 + 138 + 29 + 2 × 19 + 20 = 291, where 138 is Min_List_Height (2 × 57 + 24).
static_assert(Merge_Min_Height ==
              Input_Rect.top() + Min_List_Height + Close_Rect.height() + 2 * Status_Height + 20);

// Sizes are in pixels rather than points, so the design geometry keeps matching the text whatever
// the screen's resolution.
QFont Font(const char* family, int pixels, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A speed button: its glyph under its caption, or above it.
class Glyph_Button : public QToolButton {
 public:
  Glyph_Button(bool glyph_above, QWidget* parent) : QToolButton(parent), above_(glyph_above) {}

 protected:
  // First the style draws the button frame with the text and icon removed. Then the glyph and
  // caption are laid out as one block centred in the area. For example, with a 16-pixel glyph,
  // 13-pixel text and a 57-pixel button (53 inside), top = 2 + (53 − 16 − 4 − 13) / 2 = 12.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QRect area = rect().adjusted(2, 2, -2, -2);
    const QSize glyph = iconSize();
    const int text_height = fontMetrics().height();
    const int gap = 4;
    const int top = area.top() + (area.height() - glyph.height() - gap - text_height) / 2;
    const int glyph_top = above_ ? top : top + text_height + gap;
    const int text_top = above_ ? top + glyph.height() + gap : top;
    const QRect glyph_rect(area.left() + (area.width() - glyph.width()) / 2, glyph_top,
                           glyph.width(), glyph.height());
    icon().paint(&painter, glyph_rect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    style()->drawItemText(&painter, QRect(area.left(), text_top, area.width(), text_height),
                          Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
  }

 private:
  bool above_;
};

// Rows come back in ascending order whatever order they were selected in, and the session gets
// them in that order. An empty selection gives an empty vector, which is still passed on.
std::vector<std::size_t> Selected_Rows(const QListWidget& list) {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : list.selectionModel()->selectedIndexes()) {
    rows.push_back(static_cast<std::size_t>(index.row()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Clearing drops the current selection, so callers that want a row selected afterwards must
// reselect it (Select_Merge_Row).
void Fill_List(QListWidget& list, const std::vector<std::string>& captions, const QIcon& glyph) {
  list.clear();
  for (const std::string& caption : captions) {
    // Passing the list as the parent inserts the item into it, and the list then owns it.
    new QListWidgetItem(glyph, Qt_Path(caption), &list);
  }
}

}  // namespace

TMergeForm::TMergeForm(std::string program_folder, QWidget* parent)
    : QDialog(parent), program_folder_(std::move(program_folder)) {
  FormCreate();
  Place_Window();
}

TMergeForm::~TMergeForm() = default;

void TMergeForm::FormCreate() {
  setObjectName(QStringLiteral("MergeForm"));
  setWindowTitle(Qt_Text(Merge_Caption));
  // Adds minimise and maximise buttons, which a QDialog lacks by default, so the resizable layout
  // can be used.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setFont(Font("MS Sans Serif", 10, true));
  setMinimumSize(Merge_Min_Width, Merge_Min_Height);
  resize(Merge_Width, Merge_Height);

  // Created in the design's order.
  merge_status_bar_ = new QStatusBar(this);
  merge_status_bar_->setObjectName(QStringLiteral("Merge_StatusBar"));
  merge_status_bar_->setSizeGripEnabled(false);
  // A provisional geometry only; FormResize stretches the bar to the client width once a session
  // is set.
  merge_status_bar_->setGeometry(0, 292, 632, Status_Height);
  // The panels are children of the status bar but are not added through addWidget. FormResize
  // places them by hand, splitting the bar at the Save button's left edge.
  for (std::size_t i = 0; i < status_panels_.size(); ++i) {
    auto* panel = new QLabel(merge_status_bar_);
    panel->setObjectName(QStringLiteral("Merge_StatusBar_panel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_panels_[i] = panel;
  }

  const auto make_list = [this](const char* name, const QRect& where, const QFont& font) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(where);
    list->setFont(font);
    list->setViewMode(QListView::ListMode);
    // Extended selection lets several glossaries be added, sent back or moved in one action;
    // Selected_Rows collects them.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    return list;
  };
  input_list_ = make_list("Input_List", Input_Rect, Font("Arial Narrow", 12, false));
  merge_list_ = make_list("Merge_List", Merge_Rect, Font("Arial Narrow", 12, true));

  back_button_ = Add_Speed_Button("Back_button", "&Back", false);
  back_button_->setGeometry(Back_Rect);
  back_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  add_button_ = Add_Speed_Button("Add_button", "&Add", false);
  add_button_->setGeometry(Add_Rect);
  add_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  up_button_ = Add_Speed_Button("Up_button", "&Up", true);
  up_button_->setGeometry(Up_Rect);
  up_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  down_button_ = Add_Speed_Button("Down_button", "&Down", false);
  down_button_->setGeometry(Down_Rect);
  down_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

  hints_label_ = new QLabel(QStringLiteral("Hints:"), this);
  hints_label_->setObjectName(QStringLiteral("Hints_label"));
  hints_label_->setGeometry(Hints_Rect);
  note_panel_ = new QFrame(this);
  note_panel_->setObjectName(QStringLiteral("Note_panel"));
  note_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  note_panel_->setGeometry(Note_Rect);
  next_step_label_ = new QLabel(note_panel_);
  next_step_label_->setObjectName(QStringLiteral("Next_Step_label"));
  next_step_label_->setTextFormat(Qt::PlainText);
  next_step_label_->setWordWrap(true);
  next_step_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  next_step_label_->setGeometry(Next_Step_Rect);
  next_step_label_->setFont(Font("MS Sans Serif", 12, false));

  folder_button_ = Add_Button("Folder_button", "Change &Folder");
  folder_button_->setGeometry(Folder_Rect);
  folder_button_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  save_button_ = Add_Button("Save_button", "&Save Merged Glossary");
  save_button_->setGeometry(Save_Rect);
  save_button_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  close_button_ = Add_Button("Close_button", "&Close");
  close_button_->setGeometry(Close_Rect);
  close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  help_button_ = Add_Button("Help_button", "&Help");
  help_button_->setGeometry(Help_Rect);
  help_button_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

  Add_Action("FocusInput_Action", QKeySequence(Qt::CTRL | Qt::Key_I),
             &TMergeForm::FocusInput_Execute);
  Add_Action("FocusMergeList_Action", QKeySequence(Qt::CTRL | Qt::Key_M),
             &TMergeForm::FocusMerge_Execute);

  QWidget* const focus_order[] = {folder_button_, input_list_,  merge_list_,
                                  close_button_,  help_button_, save_button_};
  // Chains each widget to the next, so Tab runs Folder, Input list, Merge list, Close, Help, Save.
  // The speed buttons take no focus and are left out.
  for (std::size_t i = 1; i < std::size(focus_order); ++i) {
    setTabOrder(focus_order[i - 1], focus_order[i]);
  }

  connect(back_button_, &QToolButton::clicked, this, &TMergeForm::Back_buttonClick);
  connect(add_button_, &QToolButton::clicked, this, &TMergeForm::Add_buttonClick);
  connect(up_button_, &QToolButton::clicked, this, &TMergeForm::Up_buttonClick);
  connect(down_button_, &QToolButton::clicked, this, &TMergeForm::Down_buttonClick);
  connect(folder_button_, &QPushButton::clicked, this, &TMergeForm::ChangeFolder_Click);
  connect(save_button_, &QPushButton::clicked, this, &TMergeForm::Save_buttonClick);
  // Close only accepts the dialog. Whatever the session holds is read by Merge_Glossaries after
  // exec returns.
  connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
  connect(help_button_, &QPushButton::clicked, this, &TMergeForm::Help_buttonClick);

  // The hints, the hint timings and the look.
  const std::pair<QWidget*, int> hints[] = {
      {folder_button_, 2051}, {add_button_, 2052},  {back_button_, 2053},
      {up_button_, 2054},     {down_button_, 2055}, {save_button_, 2056},
      {input_list_, 2060},    {merge_list_, 2061},  {merge_status_bar_, 2062}};
  for (const auto& [control, id] : hints) {
    control->setToolTip(Qt_Text(Load_String(id, Hint_Capacity)));
    Show_Hint_Long(*control);
  }
  // The hint timings stay in force while this optional holds its value, that is, until the form is
  // destroyed.
  hint_timing_.emplace();
  next_step_label_->setText(Qt_Text(String_Text(Next_Step::Select)));
  Paint_Window(*this);
  Paint_Panel(*note_panel_);
  Paint_Panel(*next_step_label_);
  Paint_Panel(*merge_status_bar_);
  Paint_Label(*hints_label_);
}

QToolButton* TMergeForm::Add_Speed_Button(const char* name, const char* caption, bool glyph_above) {
  auto* button = new Glyph_Button(glyph_above, this);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromLatin1(caption));
  // A speed button never takes the focus from the lists.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QPushButton* TMergeForm::Add_Button(const char* name, const char* caption) {
  QPushButton* button = Make_Button(this, name, caption);
  return button;
}

QAction* TMergeForm::Add_Action(const char* name, const QKeySequence& key,
                                void (TMergeForm::*run)()) {
  return Make_Action(this, name, key, run);
}

// Worked: on a 1920 × 1040 work area with a 30-pixel title bar, the 640 × 405 window goes to x =
// (1920 − 640) / 2 = 640 and y = (1040 − 30 − 405) / 2 = 302. Subtracting the title bar keeps the
// framed window centred.
void TMergeForm::Place_Window() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect work = screen->availableGeometry();
  if (work.width() > Merge_Width) {
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    move(work.left() + (work.width() - width()) / 2,
         work.top() + (work.height() - caption - height()) / 2);
  } else {
    move(work.topLeft());
    // On a work area no wider than the design, the window fills the width. Qt still keeps it at
    // least Merge_Min_Width by Merge_Min_Height.
    resize(work.width(), 3 * work.height() / 4);
  }
}

// Passing nullptr leaves the lists and texts as they were, because every Show_ method returns
// early without a session.
void TMergeForm::Set_Dialog(Merge_dialog* dialog) {
  dialog_ = dialog;
  Show_Input_List();
  Show_Merge_List();
  Show_Status();
  FormResize();
}

std::string TMergeForm::Help_File() const {
  return program_folder_ + "/" + std::string(Help_Manual_Path);
}

void TMergeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TMergeForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TMergeForm::FormShow() { FormResize(); }

// Worked at 640 × 405 with the 19-pixel status bar: list_height = max(138, 405 − 66 − 29 − 19 −
// 20) = 271 and merge_width = max(201, 640 − 196 − 40 − 16) = 388. Up and Down then sit at x =
// 592, and the button row at y = 66 + 271 + 10 = 347.
void TMergeForm::FormResize() {
  if (dialog_ == nullptr) return;
  const int client_width = width();
  const int client_height = height();
  const int status_height = merge_status_bar_->height();
  const int list_height = std::max(
      Min_List_Height, client_height - Merge_Rect.top() - Save_Rect.height() - status_height - 20);
  const int merge_width =
      std::max(Min_List_Width, client_width - Merge_Rect.left() - Down_Rect.width() - 16);

  input_list_->setGeometry(Input_Rect.left(), Input_Rect.top(), Input_Rect.width(), list_height);
  note_panel_->resize(merge_width, note_panel_->height());
  Fit_Next_Step();
  // The Merge list starts below the note panel: lower than the design puts
  // it only when a narrow window wraps the next-step text into more lines.
  const int merge_top = std::max(Merge_Rect.top(), note_panel_->geometry().bottom() + 1 + 4);
  // The height is cut by however far the list moved down, so its bottom stays level with the Input
  // list.
  merge_list_->setGeometry(Merge_Rect.left(), merge_top, merge_width,
                           list_height - (merge_top - Merge_Rect.top()));

  // Centres the pair of arrow buttons, 8 pixels apart, on the lists' height. Worked: 66 + (271 −
  // 114 − 8) / 2 = 140 for Add and Up, and 140 + 57 + 8 = 205 for Back and Down.
  const int add_top = Input_Rect.top() + (list_height - 2 * down_button_->height() - 8) / 2;
  const int back_top = add_top + add_button_->height() + 8;
  const int arrows_left = Merge_Rect.left() + merge_width + 8;
  add_button_->move(add_button_->x(), add_top);
  back_button_->move(back_button_->x(), back_top);
  up_button_->move(arrows_left, add_top);
  down_button_->move(arrows_left, back_top);

  const int buttons_top = Input_Rect.top() + list_height + 10;
  close_button_->move(close_button_->x(), buttons_top);
  help_button_->move(help_button_->x(), buttons_top);
  // Worked: 196 + (388 − 181) / 2 = 299, so the Save button stays centred under the Merge list.
  // Its x is also where the status bar splits.
  save_button_->move(Merge_Rect.left() + (merge_width - save_button_->width()) / 2, buttons_top);

  merge_status_bar_->setGeometry(0, client_height - status_height, client_width, status_height);
  const int left_panel = save_button_->x();
  status_panels_[0]->setGeometry(0, 0, left_panel, status_height);
  status_panels_[1]->setGeometry(left_panel, 0, std::max(0, client_width - left_panel),
                                 status_height);
  update();
}

void TMergeForm::Show_Input_List() {
  if (dialog_ == nullptr) return;
  Fill_List(*input_list_, dialog_->Input_Captions(), style()->standardIcon(QStyle::SP_FileIcon));
}

void TMergeForm::Show_Merge_List() {
  if (dialog_ == nullptr) return;
  Fill_List(*merge_list_, dialog_->Merge_Paths(), style()->standardIcon(QStyle::SP_FileIcon));
}

void TMergeForm::Show_Status() {
  if (dialog_ == nullptr) return;
  status_panels_[0]->setText(Qt_Path(dialog_->Status_Left()));
  status_panels_[1]->setText(Qt_Path(dialog_->Status_Right()));
  // String_Text maps the session's next-step id to its text.
  next_step_label_->setText(Qt_Text(String_Text(dialog_->Next_Step_Id())));
  // The text may take another number of lines: the panel and the Merge list
  // follow.
  FormResize();
}

void TMergeForm::Fit_Next_Step() {
  // The label is as wide as its panel, less the design margins; its lines
  // wrap. When the words need more lines than the design height holds, the
  // margins shrink to one pixel and panel and label grow down as far as the
  // words need (FormResize then puts the Merge list below them).
  const int right_margin = Note_Rect.width() - Next_Step_Rect.right() - 1;
  const int label_width = note_panel_->width() - Next_Step_Rect.left() - right_margin;
  const int needed = next_step_label_->heightForWidth(label_width);
  int top = Next_Step_Rect.top();
  int bottom_margin = Note_Rect.height() - Next_Step_Rect.bottom() - 1;
  int label_height = Next_Step_Rect.height();
  if (needed > label_height) {
    top = 1;
    bottom_margin = 1;
    label_height = needed;
  }
  // Runs on every call, so text that becomes shorter again brings the panel back to its design
  // height.
  next_step_label_->setGeometry(Next_Step_Rect.left(), top, label_width, label_height);
  note_panel_->resize(note_panel_->width(), top + label_height + bottom_margin);
}

// A missing or out-of-range row leaves nothing selected. Otherwise the row becomes current and is
// the only one selected.
void TMergeForm::Select_Merge_Row(std::optional<std::size_t> row) {
  merge_list_->clearSelection();
  if (!row || *row >= static_cast<std::size_t>(merge_list_->count())) return;
  merge_list_->setCurrentRow(static_cast<int>(*row), QItemSelectionModel::ClearAndSelect);
}

template <typename Work>
void TMergeForm::Guarded(Work work) {
  // After the first failure the window is closing, so further clicks are ignored and the stored
  // exception stays the first one.
  if (dialog_ == nullptr || failure_) return;
  try {
    work();
  } catch (...) {
    failure_ = std::current_exception();
    // Rejecting ends exec in Merge_Glossaries, which rethrows the stored exception.
    done(QDialog::Rejected);
  }
}

void TMergeForm::Add_buttonClick() {
  Guarded([this] {
    dialog_->Add(Selected_Rows(*input_list_));
    // The added rows are no longer meant to be selected; only the Merge list and status change,
    // and the Input list is not refilled.
    input_list_->clearSelection();
    Show_Merge_List();
    Show_Status();
  });
}

void TMergeForm::Back_buttonClick() {
  Guarded([this] {
    // The session returns the row to select after the removal, or none.
    const std::optional<std::size_t> row = dialog_->Back(Selected_Rows(*merge_list_));
    Show_Merge_List();
    Select_Merge_Row(row);
    Show_Status();
  });
}

void TMergeForm::Up_buttonClick() {
  Guarded([this] {
    const std::optional<std::size_t> row = dialog_->Up(Selected_Rows(*merge_list_));
    // With no row returned, the list is not refilled, so the current selection stays as it was.
    if (!row) return;
    Show_Merge_List();
    Select_Merge_Row(row);
  });
}

void TMergeForm::Down_buttonClick() {
  Guarded([this] {
    const std::optional<std::size_t> row = dialog_->Down(Selected_Rows(*merge_list_));
    if (!row) return;
    Show_Merge_List();
    Select_Merge_Row(row);
  });
}

void TMergeForm::ChangeFolder_Click() {
  Guarded([this] {
    // A false result leaves the Input list and status as they were.
    if (!dialog_->Change_Folder()) return;
    Show_Input_List();
    Show_Status();
  });
}

void TMergeForm::Save_buttonClick() {
  Guarded([this] {
    if (!dialog_->Can_Save()) return;
    try {
      dialog_->Save();
    } catch (...) {
      // The status is refreshed on both paths, so whatever the session recorded before throwing is
      // on screen. The rethrow lets Guarded keep the exception and close the window.
      Show_Status();
      throw;
    }
    Show_Status();
  });
}

// This handler is not guarded, so Help still works after a failure has been stored. It needs a
// session only for its User_Interface.
void TMergeForm::Help_buttonClick() {
  if (dialog_ == nullptr) return;
  Open_Manual(dialog_->Ui(), Owner_Of(this), Help_File(), "merge");
}

void TMergeForm::FocusInput_Execute() { input_list_->setFocus(Qt::ShortcutFocusReason); }

void TMergeForm::FocusMerge_Execute() { merge_list_->setFocus(Qt::ShortcutFocusReason); }

std::pair<std::string, std::string> Merge_Glossaries(QWidget* parent, User_Interface& ui,
                                                     Settings_File& settings,
                                                     const Working_Folders& folders) {
  // One merge window at a time: it is modal, so only its own owner could
  // start a second one.
  if (parent != nullptr) {
    // A visible child form means its exec is still running over this parent. In that case two
    // empty texts are returned.
    for (const TMergeForm* open : parent->findChildren<TMergeForm*>()) {
      if (open->isVisible()) return {};
    }
  }
  std::pair<std::string, std::string> result;
  std::exception_ptr failure;
  {
    TMergeForm form(folders.program, parent);
    // The session's own dialogs are owned by the merge window, not by its parent.
    Merge_dialog dialog(ui, settings, folders, Owner_Of(&form));
    form.Set_Dialog(&dialog);
    form.exec();
    form.Set_Dialog(nullptr);
    failure = form.Failure();
    // Read even after a failure, though the failure's rethrow takes precedence over returning it.
    result = dialog.Merge_Result();
  }
  if (failure) std::rethrow_exception(failure);
  return result;
}

}  // namespace zz::gui
