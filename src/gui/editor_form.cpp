#include "gui/editor_form.h"

#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <utility>

#include "text/cp1252.h"
#include "app/viewer_document.h"
#include "gui/colours.h"

namespace zz::gui {

namespace {

// The design place of the short-form label (left, top, width, height).
constexpr QRect Short_Label_Rect{14, 203, 47, 15};

QString Display_Text(std::string_view cp1252) {
  return QString::fromStdString(Cp1252_To_Utf8(cp1252));
}

std::string Glossary_Text(const QString& text) { return Utf8_To_Cp1252(text.toStdString()); }

QFont Arial(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

// Whether the focus came from another control of the same dialog: the person
// tabbed, clicked or pressed an access key. The focus also comes back when
// the dialog is activated again (another window was in front) and when a
// popup such as the box's context menu closes; the person has not entered
// the box then, and a short form typed in it must stay.
bool Entered_From_Another_Control(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

// A one-line edit that reports when the person has entered it from another
// control of the dialog, after its own handling of the focus (which may
// select the whole text).
class Entering_Line_Edit : public QLineEdit {
 public:
  Entering_Line_Edit(QWidget* parent, std::function<void()> on_enter)
      : QLineEdit(parent), on_enter_(std::move(on_enter)) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (Entered_From_Another_Control(event->reason())) on_enter_();
  }

 private:
  std::function<void()> on_enter_;
};

std::string_view Caption_Of(Editor_Mode mode) {
  switch (mode) {
    case Editor_Mode::Add:
      return Add_Entry_Caption;
    case Editor_Mode::Edit:
      return Edit_Entry_Caption;
    case Editor_Mode::Delete:
      return Delete_Entry_Caption;
  }
  return Edit_Entry_Caption;
}

}  // namespace

TEditor_form::TEditor_form(Editor_Mode mode, std::string_view short_form,
                           std::string_view expansion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), mode_(mode) {
  FormCreate();
  short_edit_->setText(Display_Text(short_form));
  extenso_memo_->setPlainText(Display_Text(expansion));
  setWindowTitle(QString::fromLatin1(Caption_Of(mode_)));
  const bool deleting = mode_ == Editor_Mode::Delete;
  note_panel_->setVisible(deleting);
  extenso_memo_->setEnabled(!deleting);
  short_edit_->setEnabled(!deleting);
  if (deleting) ok_button_->setFocus();
}

void TEditor_form::FormCreate() {
  setObjectName(QStringLiteral("Editor_form"));
  setFont(Arial(12));
  setFixedSize(Editor_Client_Width, Editor_Client_Height);
  const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (over != nullptr) {
    move(over->geometry().center() - rect().center());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }

  entry_label_ = new QLabel(QStringLiteral("Glossary Entry:"), this);
  entry_label_->setObjectName(QStringLiteral("Entry_label"));
  entry_label_->setGeometry(4, 5, 83, 14);

  short_label_ = new QLabel(QStringLiteral("In &Short:"), this);
  short_label_->setObjectName(QStringLiteral("Short_label"));
  short_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  short_label_->setGeometry(Short_Label_Rect);

  ok_button_ = new QPushButton(QStringLiteral("&OK"), this);
  ok_button_->setObjectName(QStringLiteral("Ok_button"));
  ok_button_->setGeometry(308, 198, 75, 24);
  ok_button_->setDefault(true);
  ok_button_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

  cancel_button_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel_button_->setObjectName(QStringLiteral("Cancel_button"));
  cancel_button_->setGeometry(387, 198, 75, 24);
  cancel_button_->setAutoDefault(false);
  cancel_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  extenso_memo_ = new QPlainTextEdit(this);
  extenso_memo_->setObjectName(QStringLiteral("Extenso_memo"));
  extenso_memo_->setGeometry(4, 21, 459, 169);
  // Tab leaves the memo for the short-form box, as in every other field.
  extenso_memo_->setTabChangesFocus(true);

  short_edit_ = new Entering_Line_Edit(this, [this] { Short_editEnter(); });
  short_edit_->setObjectName(QStringLiteral("Short_edit"));
  short_edit_->setGeometry(64, 198, 75, 26);
  short_label_->setBuddy(short_edit_);

  note_panel_ = new QLabel(QString::fromLatin1(Delete_Note_Text), this);
  note_panel_->setObjectName(QStringLiteral("Note_panel"));
  note_panel_->setAlignment(Qt::AlignCenter);
  note_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  note_panel_->setGeometry(53, 128, 368, 41);
  note_panel_->setFont(Arial(11));
  note_panel_->raise();

  setTabOrder(extenso_memo_, short_edit_);
  setTabOrder(short_edit_, ok_button_);
  setTabOrder(ok_button_, cancel_button_);
  extenso_memo_->setFocus();

  connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditor_form::FormShow() {
  Paint_Window(*this);
  Paint_Label(*entry_label_);
  entry_label_->setFont(Arial(11));
  Paint_Label(*short_label_);
  short_label_->setFont(Arial(12));
  Paint_Panel(*note_panel_);
  const QRect ok = ok_button_->geometry();
  // The labels grow to their text in the font they got: the entry label to
  // the right, the short-form label, which ends at its box, to the left.
  entry_label_->resize(std::max(entry_label_->width(), entry_label_->sizeHint().width()),
                       entry_label_->height());
  const int short_right = Short_Label_Rect.right();
  const int short_width = std::max(Short_Label_Rect.width(), short_label_->sizeHint().width());
  short_label_->setGeometry(short_right + 1 - short_width, ok.y() + 1, short_width,
                            ok.height() - 2);
  short_edit_->setGeometry(short_edit_->x(), ok.y() + 1, short_edit_->width(), ok.height() - 2);
  cancel_button_->setGeometry(cancel_button_->x(), ok.y(), cancel_button_->width(), ok.height());
}

void TEditor_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TEditor_form::Short_editEnter() {
  // A closing dialog can hand the focus on once more; the texts are final then.
  if (mode_ == Editor_Mode::Delete || !isVisible() || result_.has_value()) return;
  const std::string initials = Suggest_Short_Form(Glossary_Text(extenso_memo_->toPlainText()));
  short_edit_->setText(Display_Text(initials));
  short_edit_->deselect();
  short_edit_->end(false);
}

std::string TEditor_form::Short_Text() const {
  return result_ ? result_->first : Glossary_Text(short_edit_->text());
}

std::string TEditor_form::Expansion_Text() const {
  return result_ ? result_->second
                 : Expansion_From_Memo(Glossary_Text(extenso_memo_->toPlainText()));
}

void TEditor_form::done(int result) {
  if (result == QDialog::Accepted && !result_) result_.emplace(Short_Text(), Expansion_Text());
  QDialog::done(result);
}

bool Edit_Entry(QWidget* parent, std::string& short_form, std::string& expansion,
                Editor_Mode mode) {
  if (mode != Editor_Mode::Add && mode != Editor_Mode::Edit && mode != Editor_Mode::Delete) {
    return false;
  }
  TEditor_form editor(mode, short_form, expansion, parent);
  if (editor.exec() != QDialog::Accepted) return false;
  if (mode != Editor_Mode::Delete) {
    short_form = editor.Short_Text();
    expansion = editor.Expansion_Text();
  }
  return true;
}

}  // namespace zz::gui
