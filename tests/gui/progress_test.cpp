// Feedback on long work in the desktop program: the windows are drawn again
// before the work starts, and the work shows a progress dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "gui/importer.h"
#include "gui/main_form.h"
#include "gui/modal_window.h"
#include "gui/qt_ui.h"
#include "support/glossary_text.h"
#include "support/temp_dir.h"

namespace zz::gui {
namespace {

using test::Temp_Dir;
using test::Write_File;

// Records the texts a label had when it was painted.
class Paint_Recorder : public QObject {
 public:
  explicit Paint_Recorder(QLabel* label) : label_(label) { label_->installEventFilter(this); }
  std::deque<QString> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && event->type() == QEvent::Paint) painted.push_back(label_->text());
    return false;
  }

 private:
  QLabel* label_;
};

// The desktop program's own interface, with the file dialogs answered from a
// script and the messages recorded. The converter's work begins with the busy
// cursor: there it notes what the Input line had painted since the last
// dialog closed.
class Watching_UI : public Qt_UI {
 public:
  std::deque<std::string> choices;
  std::vector<std::string> messages;
  Paint_Recorder* input_line = nullptr;
  std::optional<std::deque<QString>> painted_when_work_began;

  std::optional<File_Choice> Choose_File(const File_Dialog&) override {
    if (input_line != nullptr) input_line->painted.clear();
    if (choices.empty()) return std::nullopt;
    File_Choice choice{choices.front(), 1};
    choices.pop_front();
    return choice;
  }
  Answer Detailed_Message_Box(Owner, std::string_view text, std::string_view, unsigned flags,
                              std::string_view) override {
    messages.emplace_back(text);
    return (flags & Mb::Button_Mask) == Mb::Yes_No ? Answer::No : Answer::Ok;
  }
  void Busy_Cursor() override {
    if (!painted_when_work_began && input_line != nullptr) {
      painted_when_work_began = input_line->painted;
    }
    Qt_UI::Busy_Cursor();
  }
};

TEST(LongWork, TheInputLineIsPaintedBeforeTheConversionStarts) {
  Temp_Dir dir;
  Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  Write_File(settings.Path(), "[Directories]\r\nProgram Directory=" + dir.Path() + "\r\n");
  Write_File(dir.File("fruit.txt"), test::Lines({"apple", "thank you"}));
  Watching_UI ui;
  const std::unique_ptr<TMainForm> form = Start_Importer(ui, settings);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  auto* label = form->findChild<QLabel*>(QStringLiteral("Input_StatusBar_text"));
  ASSERT_NE(label, nullptr);
  Paint_Recorder recorder(label);
  ui.input_line = &recorder;

  ui.choices = {dir.File("fruit.txt"), dir.File("fruit.glo")};
  form->findChild<QPushButton*>(QStringLiteral("Text_button"))->click();

  ASSERT_TRUE(ui.painted_when_work_began.has_value()) << "the conversion ran";
  ASSERT_FALSE(ui.painted_when_work_began->empty())
      << "the Input line was painted after the save dialog closed, before the work";
  EXPECT_EQ(ui.painted_when_work_began->back(), Qt_Path(dir.File("fruit.txt")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("completed"), std::string::npos);
}

QProgressDialog* Dialog_Of(const Qt_UI& ui) { return ui.Progress_Dialog(); }

TEST(LongWork, OneProgressDialogFollowsThePhasesOfTheWork) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  QApplication::setActiveWindow(&window);
  Qt_UI ui;
  ui.Busy_Cursor();
  ui.Progress("Reading words.txt", 0.0);
  ui.Progress("Reading words.txt", 0.42);
  QProgressDialog* dialog = Dialog_Of(ui);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Reading words.txt"));
  EXPECT_EQ(dialog->value(), 420);
  EXPECT_EQ(dialog->maximum(), Qt_UI::Progress_Steps);
  EXPECT_EQ(dialog->minimumDuration(), Qt_UI::Progress_Delay_Ms);
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->parentWidget(), &window) << "over the program's window";
  EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr) << "no Cancel button";

  // Nothing the person does closes it: the work cannot stop half-way.
  dialog->show();
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog->close());
  EXPECT_TRUE(dialog->isVisible());

  ui.Progress("Reading words.txt", 1.0);
  EXPECT_EQ(Dialog_Of(ui), dialog) << "the work goes on: the dialog stays";
  EXPECT_EQ(dialog->value(), Qt_UI::Progress_Steps);
  ui.Progress("Writing words.glo", 0.25);
  EXPECT_EQ(Dialog_Of(ui), dialog);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Writing words.glo"));
  EXPECT_EQ(dialog->value(), 250);

  // A message comes alone: the dialog closes first.
  bool alone = false;
  test::On_Next_Modal([&](QWidget& modal) {
    alone = Dialog_Of(ui) == nullptr && qobject_cast<QProgressDialog*>(&modal) == nullptr;
  });
  ui.Message_Box(nullptr, "A question of the work", "Importer", Mb::Ok);
  EXPECT_TRUE(alone);

  ui.Progress("Writing words.glo", 0.5);
  ASSERT_NE(Dialog_Of(ui), nullptr) << "the work goes on after the message";
  ui.Arrow_Cursor();
  EXPECT_EQ(Dialog_Of(ui), nullptr) << "the end of the busy state ends the dialog";

  // Work without a busy state ends with its phase.
  ui.Progress("Joining the glossaries", 0.5);
  ASSERT_NE(Dialog_Of(ui), nullptr);
  ui.Progress("Joining the glossaries", 1.0);
  EXPECT_EQ(Dialog_Of(ui), nullptr);
}

}  // namespace
}  // namespace zz::gui
