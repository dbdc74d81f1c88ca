/*
 * The main window: eleven buttons in two framed groups and a side column, two status lines and
 * file drops. Each command button hands its work to commands_ and passes the outcome to Finish;
 * commands_ calls back to refresh the status lines. View, Merge and drops stay off until
 * Set_Viewer and Set_Merger hand in non-empty functions. Colours and hints are applied on every
 * show, and the hint timing lasts from the first show until destruction.
 */
#include "gui/main_form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "io/file_io.h"
#include "app/installation.h"
#include "io/string_table.h"
#include "gui/about_form.h"
#include "gui/colours.h"
#include "gui/help_manual.h"
#include "gui/qt_ui.h"

namespace zz::gui {

namespace {

// Where the controls stand, in pixels of the client area.
constexpr int Group_X = 12;
constexpr int Group_Width = 236;
constexpr int Group_Button_X = 18;
constexpr int Group_Button_Width = 200;
constexpr int Button_Height = 32;
// The vertical pitch of a button column: a 32-pixel button and an 8-pixel gap.
constexpr int Button_Step = 40;
constexpr int Side_Button_X = 298;
constexpr int Side_Button_Width = 150;
// The two status lines stack at the bottom: input at Main_Client_Height minus 44, result at minus
// 22.
constexpr int Status_Height = 22;
constexpr int Status_Label_Width = 50;
// A status caption takes pixels 0 to 49 of its line, and the text takes 50 to 499.
constexpr int Status_Text_Width = 450;

// The one local file that a drag brings, or nullopt (several files, a web
// address, no file at all).
std::optional<std::string> Dropped_File(const QMimeData* data) {
  // Null data, or data without URLs such as dragged plain text, gives nullopt.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  // Exactly one URL, naming a local file: dragging two files or a web link gives nullopt and the
  // drag is refused.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return Core_Path(urls.front().toLocalFile());
}

}  // namespace

TMainForm::TMainForm(User_Interface& ui, Settings_File& settings, Working_Folders folders,
                     QWidget* parent)
    : QWidget(parent), folders_(std::move(folders)), commands_(ui, settings, Owner_Of(this)) {
  // Every child widget exists when the constructor returns; colours, hints and the hint timing
  // wait for the first show.
  FormCreate();
}

// Ending the hint timing here puts the previous delay back while the application still exists.
TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::FormCreate() {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Qt_Text(Main_Caption));
  // The size is fixed before centring, because alignedRect centres the current size() in the
  // screen's available area; with no primary screen the window keeps its default place.
  setFixedSize(Main_Client_Width, Main_Client_Height);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }

  import_label_ = new QLabel(QStringLiteral("Convert to Varnel Glossary:"), this);
  import_label_->setObjectName(QStringLiteral("Import_label"));
  import_label_->setGeometry(Group_X + 4, 8, Group_Width, 20);
  auto* import_group = new QFrame(this);
  import_group->setObjectName(QStringLiteral("Import_panel"));
  import_group->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Room for five buttons: 14 + 5 × 40 = 214 pixels. The last button spans 174 to 206 inside the
  // frame, and the frame spans 30 to 244 in the window.
  import_group->setGeometry(Group_X, 30, Group_Width, 14 + 5 * Button_Step);
  import_group_ = import_group;

  export_label_ = new QLabel(QStringLiteral("Convert to PDB File:"), this);
  export_label_->setObjectName(QStringLiteral("Export_label"));
  export_label_->setGeometry(Group_X + 4, 258, Group_Width, 20);
  auto* export_group = new QFrame(this);
  export_group->setObjectName(QStringLiteral("Export_panel"));
  export_group->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // One button plus margins: 14 + 40 + 6 = 60, so the frame spans 280 to 340.
  export_group->setGeometry(Group_X, 280, Group_Width, 14 + Button_Step + 6);
  export_group_ = export_group;

  // Created in the keyboard focus order: the export first, then the five
  // imports, then the buttons on the right.
  glo_to_pdb_button_ = Add_Button(export_group_, "GloToPdb_button", "Varnel &Glossary",
                                  Group_Button_X, 14, Group_Button_Width);
  text_button_ = Add_Button(import_group_, "Text_button", "&Text File", Group_Button_X, 14,
                            Group_Button_Width);
  formulas_button_ = Add_Button(import_group_, "Formulas_button", "&Formulas", Group_Button_X,
                                14 + Button_Step, Group_Button_Width);
  pdb_to_glo_button_ = Add_Button(import_group_, "PdbToGlo_button", "Varnel PDB F&ile",
                                  Group_Button_X, 14 + 2 * Button_Step, Group_Button_Width);
  scriblet_button_ = Add_Button(import_group_, "Scriblet_button", "Scriblet &PDB File",
                                Group_Button_X, 14 + 3 * Button_Step, Group_Button_Width);
  wordcomplete_button_ = Add_Button(import_group_, "WordComplete_Button", "&WordComplete PDB File",
                                    Group_Button_X, 14 + 4 * Button_Step, Group_Button_Width);
  // The side column uses slots 0, 1, 3 and 4 of the 40-pixel pitch (y 44, 84, 164, 204), which
  // leaves a gap between Merge and Help; Close stands apart at 294.
  view_button_ = Add_Button(this, "View_button", "&View", Side_Button_X, 44, Side_Button_Width);
  merge_button_ = Add_Button(this, "Merge_button", "&Merge", Side_Button_X, 44 + Button_Step,
                             Side_Button_Width);
  help_button_ = Add_Button(this, "Help_button", "&Help", Side_Button_X, 44 + 3 * Button_Step,
                            Side_Button_Width);
  about_button_ = Add_Button(this, "About_button", "&About", Side_Button_X, 44 + 4 * Button_Step,
                             Side_Button_Width);
  close_button_ = Add_Button(this, "Close_button", "&Close", Side_Button_X, 294, Side_Button_Width);
  help_button_->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
  close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  QWidget* const focus_order[] = {glo_to_pdb_button_, text_button_,     formulas_button_,
                                  pdb_to_glo_button_, scriblet_button_, wordcomplete_button_,
                                  view_button_,       merge_button_,    help_button_,
                                  about_button_,      close_button_};
  // Links each pair of neighbours, which chains all eleven widgets in list order; starting at 1
  // keeps i − 1 in range.
  for (std::size_t i = 1; i < std::size(focus_order); ++i) {
    setTabOrder(focus_order[i - 1], focus_order[i]);
  }
  glo_to_pdb_button_->setFocus();

  connect(text_button_, &QPushButton::clicked, this, &TMainForm::Text_buttonClick);
  connect(formulas_button_, &QPushButton::clicked, this, &TMainForm::Formulas_buttonClick);
  connect(pdb_to_glo_button_, &QPushButton::clicked, this, &TMainForm::PdbToGlo_buttonClick);
  connect(scriblet_button_, &QPushButton::clicked, this, &TMainForm::Scriblet_buttonClick);
  connect(wordcomplete_button_, &QPushButton::clicked, this, &TMainForm::WordComplete_ButtonClick);
  connect(glo_to_pdb_button_, &QPushButton::clicked, this, &TMainForm::GloToPdb_buttonClick);
  connect(view_button_, &QPushButton::clicked, this, &TMainForm::View_buttonClick);
  connect(merge_button_, &QPushButton::clicked, this, &TMainForm::Merge_buttonClick);
  connect(help_button_, &QPushButton::clicked, this, &TMainForm::Help_buttonClick);
  connect(about_button_, &QPushButton::clicked, this, &TMainForm::About_buttonClick);
  connect(close_button_, &QPushButton::clicked, this, &QWidget::close);

  // The viewer and the merge dialog are windows of their own, which hand
  // themselves over through Set_Viewer and Set_Merger; until they do, View and
  // Merge stay disabled.
  view_button_->setEnabled(false);
  merge_button_->setEnabled(false);

  // Add_Status_Line stores the text label in the member passed by reference, and Show_Status_Lines
  // then fills that label.
  input_status_bar_ = Add_Status_Line("Input_StatusBar", "Input:", input_line_,
                                      Main_Client_Height - 2 * Status_Height);
  result_status_bar_ = Add_Status_Line("Result_StatusBar", "Result:", result_line_,
                                       Main_Client_Height - Status_Height);
  // Whenever commands_ reports a change, both lines are refreshed from its texts.
  commands_.On_Status_Changed([this] { Show_Status_Lines(); });
}

QPushButton* TMainForm::Add_Button(QWidget* parent, const char* name, const char* caption, int x,
                                   int y, int width) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, width, Button_Height);
  button->setAutoDefault(false);
  return button;
}

QStatusBar* TMainForm::Add_Status_Line(const char* name, const char* label, QLabel*& text, int y) {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setSizeGripEnabled(false);
  bar->setGeometry(0, y, Main_Client_Width, Status_Height);
  auto* caption = new QLabel(QString::fromLatin1(label), bar);
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  caption->setGeometry(0, 0, Status_Label_Width, Status_Height);
  text = new QLabel(bar);
  text->setObjectName(QString::fromLatin1(name) + QStringLiteral("_text"));
  // Plain text, so a path containing markup characters is shown as written and not read as rich
  // text.
  text->setTextFormat(Qt::PlainText);
  text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text->setGeometry(Status_Label_Width, 0, Status_Text_Width, Status_Height);
  return bar;
}

void TMainForm::FormShow() {
  // Only the first show makes the Hint_Timing; later show events keep the one already in force.
  if (!shown_before_) {
    shown_before_ = true;
    hint_timing_.emplace();
  }
  // Help, About and Close get no hint; each of the other eight buttons takes its hint from the
  // string table by number.
  const std::pair<QPushButton*, int> hints[] = {
      {text_button_, 3013},     {formulas_button_, 3014},     {pdb_to_glo_button_, 3015},
      {scriblet_button_, 3016}, {wordcomplete_button_, 3017}, {glo_to_pdb_button_, 3018},
      {view_button_, 3019},     {merge_button_, 3020}};
  for (const auto& [button, id] : hints) {
    // Hints are reloaded, and the long display time is set again, on every show.
    button->setToolTip(Qt_Text(Load_String(id, Hint_Capacity)));
    Show_Hint_Long(*button);
  }
  Paint_Window(*this);
  Paint_Label(*import_label_);
  Paint_Label(*export_label_);
  Paint_Panel(*import_group_);
  Paint_Panel(*export_group_);
  Paint_Panel(*input_status_bar_);
  Paint_Panel(*result_status_bar_);
}

void TMainForm::FormDestroy() { hint_timing_.reset(); }

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TMainForm::Set_Viewer(Viewer viewer) {
  viewer_ = std::move(viewer);
  // An empty function turns View and drops off again; drops follow the viewer because a dropped
  // file is handed to it.
  view_button_->setEnabled(static_cast<bool>(viewer_));
  setAcceptDrops(static_cast<bool>(viewer_));
}

void TMainForm::Set_Merger(Merger merger) {
  merger_ = std::move(merger);
  merge_button_->setEnabled(static_cast<bool>(merger_));
}

std::string TMainForm::Help_File() const {
  // The manual path is joined to the program folder with a forward slash: a folder /opt/x gives
  // /opt/x/ followed by Help_Manual_Path.
  return folders_.program + "/" + std::string(Help_Manual_Path);
}

// Any other outcome leaves the window open for the next command.
void TMainForm::Finish(Command_Outcome outcome) {
  // Both messages have been shown; closing the main window ends the program.
  if (outcome == Command_Outcome::Severe) close();
}

void TMainForm::Show_Status_Lines() {
  input_line_->setText(Qt_Path(commands_.Input_Line()));
  result_line_->setText(Qt_Path(commands_.Result_Line()));
}

// Each import button names its kind of input; all five share Import_Command and Finish.
void TMainForm::Text_buttonClick() {
  Finish(commands_.Import_Command(Main_Commands::Import::Text));
}

void TMainForm::Formulas_buttonClick() {
  Finish(commands_.Import_Command(Main_Commands::Import::Formulas));
}

void TMainForm::PdbToGlo_buttonClick() {
  Finish(commands_.Import_Command(Main_Commands::Import::Glossary_Pdb));
}

void TMainForm::Scriblet_buttonClick() {
  Finish(commands_.Import_Command(Main_Commands::Import::Scriblet));
}

void TMainForm::WordComplete_ButtonClick() {
  Finish(commands_.Import_Command(Main_Commands::Import::WordComplete));
}

void TMainForm::GloToPdb_buttonClick() { Finish(commands_.Export_Command()); }

void TMainForm::View_buttonClick() {
  if (viewer_) Finish(commands_.View_Command(viewer_));
}

void TMainForm::Merge_buttonClick() {
  if (merger_) Finish(commands_.Merge_Command(merger_));
}

// The result is not used: Open_Manual shows its own warning when the manual is missing or cannot
// be opened.
void TMainForm::Help_buttonClick() { Open_Manual(commands_.Ui(), Owner_Of(this), Help_File()); }

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only a single local file is accepted; any other drag is left unaccepted, so the window refuses
  // the drop.
  if (Dropped_File(event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = Dropped_File(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // The command runs from a zero-delay timer after the drop event has been handled, with the path
  // captured by value; a timer tied to this does not fire once the window is destroyed.
  QTimer::singleShot(0, this, [this, file = *path] { Drop_File(file); });
}

void TMainForm::Drop_File(const std::string& path) {
  // The viewer is checked again, because it may have been cleared between the drop and the timer.
  if (viewer_) Finish(commands_.Drop_Command(path, viewer_));
}

void TMainForm::About_buttonClick() {
  // A modal box on the stack over this window, destroyed when exec returns.
  TAboutForm about(this);
  about.exec();
}

}  // namespace zz::gui
