#include "gui/qt_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

#include "app/file_chooser.h"

namespace zz::gui {

namespace {

// Shows the arrow cursor while a dialog waits for the person, when a busy
// cursor is set: the person must see that the program asks and is not busy.
class Arrow_While_Asking {
 public:
  Arrow_While_Asking() : pushed_(QApplication::overrideCursor() != nullptr) {
    if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~Arrow_While_Asking() {
    if (pushed_) QApplication::restoreOverrideCursor();
  }
  Arrow_While_Asking(const Arrow_While_Asking&) = delete;
  Arrow_While_Asking& operator=(const Arrow_While_Asking&) = delete;

 private:
  bool pushed_;
};

QMessageBox::Icon Icon_Of(unsigned flags) {
  switch (flags & Mb::Icon_Mask) {
    case Mb::Icon_Error:
      return QMessageBox::Critical;
    case Mb::Icon_Warning:
      return QMessageBox::Warning;
    default:
      return QMessageBox::NoIcon;
  }
}

// One pattern as Qt matches it: "*.*" means every file, and a pattern is
// matched in its lower-case and its upper-case spelling.
void Add_Pattern(const QString& pattern, QStringList& out) {
  if (pattern == QLatin1String("*.*")) {
    if (!out.contains(QStringLiteral("*"))) out.append(QStringLiteral("*"));
    return;
  }
  for (const QString& spelling : {pattern.toLower(), pattern.toUpper()}) {
    if (!out.contains(spelling)) out.append(spelling);
  }
}

// The save dialog of the program. It refuses, as a native save dialog does,
// a name with * or ? and a name in a folder that does not exist: it says why
// and stays open.
class Save_Dialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    const QStringList chosen = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave && !chosen.isEmpty()) {
      const std::string refusal = Refusal_Of_Save_Name(Core_Path(chosen.front()));
      if (!refusal.empty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), Qt_Text(refusal), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
      }
    }
    QFileDialog::accept();
  }
};

// The progress dialog of long work. The work cannot be cancelled safely, so
// nothing closes the dialog but the program: Escape and the window's close
// button do nothing.
class Work_Progress_Dialog : public QProgressDialog {
 public:
  explicit Work_Progress_Dialog(QWidget* parent) : QProgressDialog(parent) {
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setCancelButton(nullptr);
    setAutoReset(false);
    setAutoClose(false);
  }

 public:
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The window the progress dialog stands over: the modal window of the
// command (such as the merge dialog), else the active window, else the first
// window shown.
QWidget* Progress_Parent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  const QWidgetList windows = QApplication::topLevelWidgets();
  const auto shown = std::find_if(windows.begin(), windows.end(),
                                  [](const QWidget* window) { return window->isVisible(); });
  return shown == windows.end() ? nullptr : *shown;
}

// Drops the person's input (keys, mouse, touch, closing a window) for its
// lifetime: events are delivered while the windows are brought up to date,
// and none of them may start a second command inside the one that runs.
class Input_Dropped : public QObject {
 public:
  Input_Dropped() { qApp->installEventFilter(this); }
  ~Input_Dropped() override { qApp->removeEventFilter(this); }
  Input_Dropped(const Input_Dropped&) = delete;
  Input_Dropped& operator=(const Input_Dropped&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->spontaneous() && (event->isInputEvent() || event->type() == QEvent::Close);
  }
};

}  // namespace

bool Folders_And_Glossaries::filterAcceptsRow(int source_row,
                                              const QModelIndex& source_parent) const {
  const QModelIndex index = sourceModel()->index(source_row, 0, source_parent);
  if (Is_Folder(index)) return true;
  return index.data().toString().endsWith(QLatin1String(".glo"), Qt::CaseInsensitive);
}

Qt::ItemFlags Folders_And_Glossaries::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
  if (!index.isValid() || Is_Folder(mapToSource(index))) return flags;
  return flags & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

bool Folders_And_Glossaries::Is_Folder(const QModelIndex& source_index) const {
  if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
    return files->isDir(source_index);
  }
  return QFileInfo(source_index.data(QFileSystemModel::FilePathRole).toString()).isDir();
}

Owner Owner_Of(const QWidget* window) { return static_cast<const void*>(window); }

QWidget* Widget_Of(Owner owner) { return const_cast<QWidget*>(static_cast<const QWidget*>(owner)); }

QString Qt_Text(std::string_view text) {
  QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return result;
}

QString Qt_Path(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string Core_Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

QStringList Name_Filters(const std::vector<File_Filter>& filters) {
  QStringList result;
  for (const File_Filter& filter : filters) {
    QString description = Qt_Text(filter.description).trimmed();
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && description.endsWith(QLatin1Char(')'))) {
      description = description.left(open).trimmed();
    }
    QStringList patterns;
    const QStringList given =
        Qt_Text(filter.patterns)
            .split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts);
    for (const QString& pattern : given) Add_Pattern(pattern, patterns);
    if (patterns.isEmpty()) patterns.append(QStringLiteral("*"));
    const QString joined = patterns.join(QLatin1Char(' '));
    result.append(description.isEmpty()
                      ? joined
                      : description + QStringLiteral(" (") + joined + QLatin1Char(')'));
  }
  return result;
}

Qt_UI::~Qt_UI() {
  End_Progress();
  for (; busy_depth_ > 0; --busy_depth_) QApplication::restoreOverrideCursor();
}

Answer Qt_UI::Message_Box(Owner owner, std::string_view text, std::string_view caption,
                          unsigned flags) {
  return Detailed_Message_Box(owner, text, caption, flags, {});
}

Answer Qt_UI::Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                                   unsigned flags, std::string_view detail) {
  End_Progress();
  const unsigned buttons = flags & Mb::Button_Mask;
  QMessageBox::StandardButton accept = QMessageBox::Ok;
  QMessageBox::StandardButton refuse = QMessageBox::NoButton;
  if (buttons == Mb::Ok_Cancel) {
    refuse = QMessageBox::Cancel;
  } else if (buttons == Mb::Yes_No) {
    accept = QMessageBox::Yes;
    refuse = QMessageBox::No;
  }
  QMessageBox box(
      Icon_Of(flags), Qt_Text(caption), Qt_Text(text),
      refuse == QMessageBox::NoButton ? QMessageBox::StandardButtons(accept) : accept | refuse,
      Widget_Of(owner));
  // Texts name files; a name must never be taken for markup.
  box.setTextFormat(Qt::PlainText);
  // The detail (the file and the reason) shows under the message itself.
  if (!detail.empty()) {
    box.setInformativeText(Qt_Text(detail));
    for (QLabel* label : box.findChildren<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
    }
  }
  box.setWindowModality(Qt::ApplicationModal);
  if (refuse != QMessageBox::NoButton) {
    box.setDefaultButton(accept);
    box.setEscapeButton(refuse);
  }
  const Arrow_While_Asking arrow;
  const int pressed = box.exec();
  if (!Is_Question(flags)) return Answer::Ok;
  if (pressed == accept) return buttons == Mb::Ok_Cancel ? Answer::Ok : Answer::Yes;
  return Unasked_Answer(flags);
}

void Qt_UI::Busy_Cursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ++busy_depth_;
}

void Qt_UI::Arrow_Cursor() {
  if (busy_depth_ == 0) return;
  --busy_depth_;
  QApplication::restoreOverrideCursor();
  if (busy_depth_ == 0) End_Progress();
}

std::optional<File_Choice> Qt_UI::Choose_File(const File_Dialog& dialog) {
  const bool save = dialog.mode == File_Dialog::Mode::Save;
  Save_Dialog box(Widget_Of(dialog.owner), Qt_Text(dialog.title), Qt_Path(dialog.folder));
  box.setWindowModality(Qt::ApplicationModal);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = Name_Filters(dialog.filters);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    const int index = dialog.filter_index;
    if (index >= 1 && index <= filters.size()) box.selectNameFilter(filters[index - 1]);
  }
  if (save && !dialog.default_extension.empty()) {
    box.setDefaultSuffix(Qt_Text(dialog.default_extension));
  }
  if (!dialog.file_name.empty()) box.selectFile(Qt_Path(dialog.file_name));

  const Arrow_While_Asking arrow;
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  const qsizetype filter = filters.indexOf(box.selectedNameFilter());
  return File_Choice{Core_Path(chosen.front()), filter >= 0 ? static_cast<int>(filter) + 1 : 1};
}

std::optional<std::string> Qt_UI::Choose_Directory(const Folder_Dialog& dialog) {
  QFileDialog box(Widget_Of(dialog.owner),
                  Qt_Text(dialog.caption.empty() ? dialog.title : dialog.caption),
                  Qt_Path(dialog.folder));
  // Qt's own dialog: the platform's would show neither the title nor the
  // glossaries.
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  box.setWindowModality(Qt::ApplicationModal);
  box.setAcceptMode(QFileDialog::AcceptOpen);
  box.setFileMode(QFileDialog::Directory);
  box.setOption(QFileDialog::ShowDirsOnly, false);
  box.setProxyModel(new Folders_And_Glossaries(&box));
  if (!dialog.title.empty()) box.setLabelText(QFileDialog::LookIn, Qt_Text(dialog.title));

  const Arrow_While_Asking arrow;
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return Core_Path(chosen.front());
}

void Qt_UI::Update_Windows() {
  // Dialogs that were closed and deleted later go now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  {
    // A round trip to the window system: it has removed the closed dialogs
    // and sent the exposures of what they covered, and those are delivered
    // (on X11 the area stays as the dialog left it until then).
    const Input_Dropped dropped;
    QGuiApplication::sync();
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->repaint();
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Qt_UI::Progress(std::string_view phase, double fraction) {
  if (fraction >= 1.0) {
    if (progress_) progress_->setValue(Progress_Steps);
    // Work outside a busy state ends with its phase.
    if (busy_depth_ == 0) End_Progress();
    return;
  }
  if (!progress_) {
    auto* dialog = new Work_Progress_Dialog(Progress_Parent());
    dialog->setWindowTitle(Qt_Text(Progress_Caption));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setRange(0, Progress_Steps);
    dialog->setMinimumDuration(Progress_Delay_Ms);
    dialog->setMinimumWidth(360);
    progress_ = dialog;
    progress_clock_.start();
  }
  const QString label = Qt_Text(phase);
  if (progress_->labelText() != label) progress_->setLabelText(label);
  progress_->setValue(
      std::clamp(static_cast<int>(fraction * Progress_Steps), 0, Progress_Steps - 1));
  // Qt shows the dialog by its own estimate of the time left in a phase; a
  // work of many short phases shows it once it has lasted the delay.
  if (!progress_->isVisible() && progress_clock_.elapsed() >= Progress_Delay_Ms) {
    progress_->show();
  }
  // The dialog and the windows under it are painted while the work goes on.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QProgressDialog* Qt_UI::Progress_Dialog() const { return progress_.data(); }

void Qt_UI::End_Progress() {
  if (!progress_) return;
  QProgressDialog* dialog = progress_.data();
  progress_.clear();
  dialog->hide();
  delete dialog;
}

}  // namespace zz::gui
