/*
 * Tests the glossary merge window and the main window's Merge command against a fresh program
 * folder. The MergeForm fixture writes a settings file that points at its own Glossary and Temp
 * folders, then fills the glossary folder with three glossaries, an empty .glo and a .txt.
 * Open_Form builds the window and its dialog over a scripted UI and shows it without a modal loop.
 * The tests then click named child buttons and read the list captions, status panels and next-step
 * label. Answers for the file and folder choosers are queued beforehand with Choose_Next and
 * Choose_Folder_Next. What the UI was asked to show is read back through Dialogs, Messages and
 * Folder_Dialogs, while On_Next_Modal callbacks act inside modal windows.
 */
#include "gui/merge_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "io/file_io.h"
#include "app/folder_chooser.h"
#include "app/merge_session.h"
#include "io/string_table.h"
#include "gui/colours.h"
#include "gui/importer.h"
#include "gui/modal_window.h"
#include "gui/qt_ui.h"
#include "gui/widget_lookup.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz::gui {

// Receives what the merge window asks the desktop to open.
class Merge_Url_Recorder : public QObject {
  Q_OBJECT

 public:
  // Every URL passed to Open, in call order; the Help test expects it to stay empty while the
  // manual is missing.
  QList<QUrl> opened;

 public slots:
  // QDesktopServices::setUrlHandler invokes this slot by the name "Open", so the name must match
  // the string in the test; Q_OBJECT and the moc include at the end make it invocable.
  void Open(const QUrl& url) { opened.append(url); }
};

namespace {

using test::Child;
using test::On_Next_Modal;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// One string per row in list order, passed through Core_Path so it compares with std::string
// paths; the Input list's rows compare with bare names, the Merge list's with full paths.
std::vector<std::string> Captions(const QListWidget& list) {
  std::vector<std::string> captions;
  for (int i = 0; i < list.count(); ++i) captions.push_back(Core_Path(list.item(i)->text()));
  return captions;
}

// Rows come out in ascending order, whatever order they were selected in.
std::vector<int> Selected(const QListWidget& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}

// Clearing first makes the selection exactly rows. The order of rows does not matter, so {2, 0}
// selects the same rows as {0, 2}.
void Select(QListWidget& list, const std::vector<int>& rows) {
  list.clearSelection();
  for (int row : rows) list.item(row)->setSelected(true);
}

// A glossary: the fruit glossary under another title.
std::string Glossary(const std::string& title) {
  // Only the first "fruit" is replaced, five characters long; Fruit_Full must contain it, or find
  // returns npos and std::string::replace throws std::out_of_range.
  std::string text = test::Fruit_Full;
  text.replace(text.find("fruit"), 5, title);
  return text;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one past each match, so overlapping matches count: Count("aaa", "aa") is 2.
  // An empty part matches at every position, giving text.size() + 1.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Copied into std::string so it compares directly with the label text's toStdString().
std::string Next_Step_Text(int id) { return std::string(String_Text(id)); }

// An installed program in a fresh folder: glossaries in Glossary/, the
// temporary file in Temp/.
class MergeForm : public ::testing::Test {
 protected:
  MergeForm() {
    // The folders must exist before the glossaries are written into them.
    std::filesystem::create_directories(folders_.glossary);
    std::filesystem::create_directories(folders_.temp);
    // CRLF lines under [Directories] name the program, glossary and temp folders, so the window
    // finds this test's folders and no other.
    Write_File(settings_.Path(), "[Directories]\r\nProgram Directory=" + dir_.Path() +
                                     "\r\nGlossary Directory=" + folders_.glossary +
                                     "\r\nTemp Directory=" + folders_.temp + "\r\n");
    Write_File(Glossary_File("beta.glo"), Glossary("beta"));
    Write_File(Glossary_File("Alpha.glo"), Glossary("alpha"));
    Write_File(Glossary_File("gamma.glo"), Glossary("gamma"));
    // The empty .glo and the .txt are both expected to be left off the Input list.
    Write_File(Glossary_File("empty.glo"), "");
    Write_File(Glossary_File("notes.txt"), "not a glossary\r\n");
  }

  // Joined with "/", the same form the Merge list captions and the status panel show.
  std::string Glossary_File(const std::string& name) const {
    return folders_.glossary + "/" + name;
  }

  // The window over a session, shown without a modal loop.
  struct Open_Form {
    Open_Form(const MergeForm& test, User_Interface& ui)
        : form(test.dir_.Path()), dialog(ui, test.settings_, test.folders_, Owner_Of(&form)) {
      form.Set_Dialog(&dialog);
      // show() rather than a modal exec, so the test goes on at once and drives the window
      // directly.
      form.show();
    }
    // Dereferenced without a check; the tests rely on these object names existing.
    QListWidget& Input() const { return *Child<QListWidget>(form, "Input_List"); }
    QListWidget& Merge() const { return *Child<QListWidget>(form, "Merge_List"); }
    void Click(const char* name) const {
      // A missing button is skipped silently, so a renamed button shows up only as later failed
      // expectations.
      if (auto* button = Child<QAbstractButton>(form, name)) button->click();
    }
    std::string Panel(int i) const {
      // 0 selects the folder panel; any other value selects panel1, which the save tests read as
      // the saved glossary.
      return Core_Path(
          Child<QLabel>(form, i == 0 ? "Merge_StatusBar_panel0" : "Merge_StatusBar_panel1")
              ->text());
    }
    std::string Next_Step() const {
      return Child<QLabel>(form, "Next_Step_label")->text().toStdString();
    }

    TMergeForm form;
    Merge_dialog dialog;
  };

  Temp_Dir dir_;
  // settings_ and folders_ are built from dir_, which is declared first. mutable lets Open_Form,
  // which sees the fixture as const, hand settings_ on to the dialog.
  mutable Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  // The constructor creates only the glossary and temp folders of these.
  Working_Folders folders_{dir_.Path(), dir_.File("Glossary"), dir_.File("Glossary PDB"),
                           dir_.File("Text"), dir_.File("Temp")};
  Scripted_UI ui_;
};

TEST_F(MergeForm, OpensOnTheGlossaryFolderWithItsDesign) {
  Open_Form open(*this, ui_);
  const TMergeForm& form = open.form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Glossary Merge"));
  EXPECT_EQ(form.size(), QSize(640, 405));
  EXPECT_EQ(form.minimumSize(), QSize(453, 291));

  // Sorted without regard to letter case; no empty file, no other extension.
  EXPECT_EQ(Captions(open.Input()), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // Both lists allow extended selection, which the Add and Up tests rely on for multiple rows.
  EXPECT_EQ(open.Input().selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(open.Merge().selectionMode(), QAbstractItemView::ExtendedSelection);
  for (int i = 0; i < open.Input().count(); ++i) {
    EXPECT_FALSE(open.Input().item(i)->icon().isNull()) << i;
  }
  EXPECT_EQ(open.Merge().count(), 0);
  EXPECT_EQ(open.Panel(0), "Folder: " + folders_.glossary + "/");
  EXPECT_EQ(open.Panel(1), "");
  // With the Merge list empty, the label shows string 2057; the Add tests expect 2058 once a
  // glossary has been added.
  EXPECT_EQ(open.Next_Step(), Next_Step_Text(2057));

  // A hint of 0 skips the tooltip checks, as for Close and Help.
  const struct {
    const char* name;
    const char* caption;
    int hint;
    Qt::Key key;
  } buttons[] = {
      {"Back_button", "&Back", 2053, Qt::Key_B},
      {"Add_button", "&Add", 2052, Qt::Key_A},
      {"Up_button", "&Up", 2054, Qt::Key_U},
      {"Down_button", "&Down", 2055, Qt::Key_D},
      {"Folder_button", "Change &Folder", 2051, Qt::Key_F},
      {"Save_button", "&Save Merged Glossary", 2056, Qt::Key_S},
      {"Close_button", "&Close", 0, Qt::Key_C},
      {"Help_button", "&Help", 0, Qt::Key_H},
  };
  for (const auto& expected : buttons) {
    SCOPED_TRACE(expected.name);
    auto* button = Child<QAbstractButton>(form, expected.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromLatin1(expected.caption));
    EXPECT_FALSE(button->icon().isNull());
    // The Alt shortcut matches the letter after the & in each caption.
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::ALT | expected.key));
    if (expected.hint != 0) {
      EXPECT_EQ(button->toolTip(), Qt_Text(String_Text(expected.hint)));
      EXPECT_EQ(button->toolTipDuration(), Hint_Display_Ms);
    }
  }
  EXPECT_EQ(open.Input().toolTip(), Qt_Text(String_Text(2060)));
  EXPECT_EQ(open.Merge().toolTip(), Qt_Text(String_Text(2061)));
  EXPECT_EQ(Child<QStatusBar>(form, "Merge_StatusBar")->toolTip(), Qt_Text(String_Text(2062)));
  // The tooltip delay is an application-wide style hint; ACancelledSaveReturnsNothing checks that
  // it is restored after the window closes.
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), Hint_Delay_Ms);

  EXPECT_EQ(form.palette().color(QPalette::Window), Window_Colour);
  for (const char* panel : {"Note_panel", "Next_Step_label", "Merge_StatusBar"}) {
    EXPECT_EQ(Child<QWidget>(form, panel)->palette().color(QPalette::Window), Panel_Colour)
        << panel;
  }
  auto* hints = Child<QLabel>(form, "Hints_label");
  EXPECT_EQ(hints->text(), QStringLiteral("Hints:"));
  EXPECT_EQ(hints->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_TRUE(hints->font().bold());
  EXPECT_EQ(hints->font().family(), QStringLiteral("Arial"));

  // These window actions are exercised in TheKeysFocusTheLists.
  EXPECT_EQ(Child<QAction>(form, "FocusInput_Action")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_I));
  EXPECT_EQ(Child<QAction>(form, "FocusMergeList_Action")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_M));
}

TEST_F(MergeForm, IsCentredOnTheWorkArea) {
  Open_Form open(*this, ui_);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // Asserted first so the centring arithmetic below never works with a negative margin.
  ASSERT_GT(work.width(), Merge_Width) << "the offscreen screen is wider than the window";
  const int caption = open.form.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_EQ(open.form.x(), work.left() + (work.width() - 640) / 2);
  // The title bar height is subtracted so that the whole frame is centred, not just the client
  // area. With a 1024x768 work area at the origin and a 20-pixel caption, x is 192 and y is (768 -
  // 20 - 405) / 2 = 171.
  EXPECT_EQ(open.form.y(), work.top() + (work.height() - caption - 405) / 2);
}

TEST_F(MergeForm, ArrangesItselfForEverySize) {
  Open_Form open(*this, ui_);
  const struct {
    QSize client;
    int list_height;
    int merge_width;
  } cases[] = {
      {{640, 405}, 271, 388},
      {{900, 700}, 566, 648},
      // The smallest size: both lists at their smallest.
      {{453, 291}, 157, 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client.width());
    open.form.resize(c.client);
    // Lets the resize and the relayout take effect before geometry is read.
    QApplication::processEvents();
    ASSERT_EQ(open.form.size(), c.client);
    const auto at = [&](const char* name) { return Child<QWidget>(open.form, name)->geometry(); };
    EXPECT_EQ(at("Input_List"), QRect(6, 66, 139, c.list_height));
    // At the smallest size the next-step text wraps into more lines than the
    // design holds, and the Merge list starts below it.
    const QRect merge = at("Merge_List");
    // QRect::bottom() is top + height - 1, so the Merge list ends on the same row as the Input
    // list.
    EXPECT_EQ(merge.bottom(), 66 + c.list_height - 1);
    // Zeroing top and height compares only left and width, since the top moves down at the
    // smallest size.
    EXPECT_EQ(QRect(merge.left(), 0, merge.width(), 0), QRect(196, 0, c.merge_width, 0));
    EXPECT_GT(merge.top(), at("Note_panel").bottom());
    if (c.client.width() >= 640) {
      EXPECT_EQ(merge.top(), 66) << "the design's place";
    }
    EXPECT_EQ(at("Note_panel").width(), c.merge_width);
    // Centres the Add and Back buttons, 57 high with an 8-pixel gap (hence +65), in the list
    // height. At 640x405 this gives 66 + (271 - 122) / 2 = 140.
    const int add_top = 66 + (c.list_height - 2 * 57 - 8) / 2;
    EXPECT_EQ(at("Add_button"), QRect(150, add_top, 40, 57));
    EXPECT_EQ(at("Back_button"), QRect(150, add_top + 65, 40, 57));
    EXPECT_EQ(at("Up_button"), QRect(196 + c.merge_width + 8, add_top, 40, 57));
    EXPECT_EQ(at("Down_button"), QRect(196 + c.merge_width + 8, add_top + 65, 40, 57));
    const int buttons_top = 66 + c.list_height + 10;
    EXPECT_EQ(at("Close_button"), QRect(6, buttons_top, 66, 29));
    EXPECT_EQ(at("Help_button"), QRect(80, buttons_top, 66, 29));
    // Centres Save under the Merge list: at width 640 this is 196 + (388 - 181) / 2 = 299.
    const int save_left = 196 + (c.merge_width - 181) / 2;
    EXPECT_EQ(at("Save_button"), QRect(save_left, buttons_top, 181, 29));
    EXPECT_EQ(at("Merge_StatusBar"), QRect(0, c.client.height() - 19, c.client.width(), 19));
    // The folder panel fills the status bar up to the left edge of Save.
    EXPECT_EQ(at("Merge_StatusBar_panel0").width(), save_left);
  }
  // Smaller than the smallest size is not possible.
  open.form.resize(300, 200);
  // The minimum size clamps the resize, so the window stays at 453x291.
  EXPECT_EQ(open.form.size(), QSize(453, 291));
}

TEST_F(MergeForm, TheNextStepTextIsShownWholeAtEverySize) {
  Open_Form open(*this, ui_);
  const auto* label = Child<QLabel>(open.form, "Next_Step_label");
  const auto* panel = Child<QWidget>(open.form, "Note_panel");
  const auto check = [&](int id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(open.Next_Step(), Next_Step_Text(id));
    for (const QSize size :
         {QSize(640, 405), QSize(900, 700), QSize(520, 300), QSize(453, 291)}) {
      SCOPED_TRACE(size.width());
      open.form.resize(size);
      QApplication::processEvents();
      EXPECT_TRUE(label->wordWrap());
      // Every line, wrapped at the label's width, fits its height, and the
      // label lies inside its panel, which ends above the lists.
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      // The label's geometry is in its panel's coordinates, hence the rectangle at the origin.
      EXPECT_TRUE(QRect(QPoint(0, 0), panel->size()).contains(label->geometry()));
      EXPECT_LE(panel->geometry().bottom(), Child<QWidget>(open.form, "Merge_List")->y());
      // No word is longer than the label is wide.
      for (const QString& word :
           label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(word), label->width());
      }
    }
  };
  check(2057);
  // Adding a glossary changes the next-step text, so the wrap rules are checked for a second text.
  Select(open.Input(), {0});
  open.Click("Add_button");
  check(2058);
}

TEST_F(MergeForm, AddReorderAndBackFollowTheSelectionRules) {
  Open_Form open(*this, ui_);
  const std::string alpha = Glossary_File("Alpha.glo");
  const std::string beta = Glossary_File("beta.glo");
  const std::string gamma = Glossary_File("gamma.glo");

  // Add takes the selected glossaries from the top and deselects them; a
  // glossary already on the Merge list stays there once.
  Select(open.Input(), {2, 0});
  open.Click("Add_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{alpha, gamma}));
  EXPECT_TRUE(Selected(open.Input()).empty());
  EXPECT_EQ(open.Next_Step(), Next_Step_Text(2058));
  // Alpha is already on the Merge list, so only beta is appended.
  Select(open.Input(), {0, 1});
  open.Click("Add_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{alpha, gamma, beta}));
  for (int i = 0; i < open.Merge().count(); ++i) {
    EXPECT_FALSE(open.Merge().item(i)->icon().isNull()) << i;
  }

  // Up moves only the first selected glossary and leaves only it selected.
  Select(open.Merge(), {1, 2});
  open.Click("Up_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{gamma, alpha, beta}));
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{0});
  // At the top and at the bottom nothing moves, but the glossary is selected.
  open.Click("Up_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{gamma, alpha, beta}));
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{0});
  Select(open.Merge(), {2});
  open.Click("Down_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{gamma, alpha, beta}));
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{2});
  Select(open.Merge(), {0});
  // Row 0 moves down one place, and the selection follows it to row 1.
  open.Click("Down_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{alpha, gamma, beta}));
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{1});
  // Without a selection, Up and Down do nothing.
  open.Merge().clearSelection();
  open.Click("Up_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{alpha, gamma, beta}));
  EXPECT_TRUE(Selected(open.Merge()).empty());

  // Back: removing the last glossary selects the new last one; removing
  // every one shows the first next-step text again.
  Select(open.Merge(), {2});
  open.Click("Back_button");
  EXPECT_EQ(Captions(open.Merge()), (std::vector<std::string>{alpha, gamma}));
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{1});
  EXPECT_EQ(open.Next_Step(), Next_Step_Text(2058));
  // Removing Alpha from {Alpha, gamma} leaves gamma at row 0, which becomes selected.
  Select(open.Merge(), {0});
  open.Click("Back_button");
  EXPECT_EQ(Selected(open.Merge()), std::vector<int>{0}) << "the glossary that followed";
  Select(open.Merge(), {0});
  open.Click("Back_button");
  EXPECT_EQ(open.Merge().count(), 0);
  EXPECT_EQ(open.Next_Step(), Next_Step_Text(2057));

  // Save does nothing while the Merge list is empty: no file dialog.
  open.Click("Save_button");
  // Dialogs lists the file choosers the scripted UI was asked to show.
  EXPECT_TRUE(ui_.Dialogs().empty());
  EXPECT_EQ(open.Next_Step(), Next_Step_Text(2057));
}

TEST_F(MergeForm, TheKeysFocusTheLists) {
  Open_Form open(*this, ui_);
  // Window-level shortcuts fire only in the active window, so the key clicks wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&open.form));
  QTest::keyClick(&open.form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(open.Merge().hasFocus());
  QTest::keyClick(&open.form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(open.Input().hasFocus());
  // The access keys work as usual.
  Select(open.Input(), {1});
  QTest::keyClick(&open.form, Qt::Key_A, Qt::AltModifier);
  // A button's access key clicks it a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return open.Merge().count() > 0; }, 2000));
  EXPECT_EQ(Captions(open.Merge()), std::vector<std::string>{Glossary_File("beta.glo")});
}

TEST_F(MergeForm, HelpOpensTheManualAtTheMergeSection) {
  Open_Form open(*this, ui_);
  Merge_Url_Recorder desktop;
  // Routes file: URLs to the recorder so no real viewer opens.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
  open.Click("Help_button");
  EXPECT_TRUE(desktop.opened.isEmpty()) << "no manual, no help";
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].caption, "Help");
  EXPECT_EQ(ui_.Messages()[0].owner, Owner_Of(&open.form));
  EXPECT_NE(ui_.Messages()[0].text.find(dir_.Path() + "/exe/RARudade.html is missing."),
            std::string::npos)
      << ui_.Messages()[0].text;

  const std::string manual = dir_.Path() + "/exe/RARudade.html";
  std::filesystem::create_directories(dir_.Path() + "/exe");
  Write_File(manual, "<html></html>");
  EXPECT_EQ(open.form.Help_File(), manual);
  open.Click("Help_button");
  // Unregistered before the assertions, so the handler is removed even if the ASSERT below ends
  // the test.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(Core_Path(desktop.opened[0].toLocalFile()), manual);
  // The manual opens at its #merge fragment.
  EXPECT_EQ(desktop.opened[0].fragment(), QStringLiteral("merge"));
  EXPECT_EQ(ui_.Messages().size(), 1u) << "no further message";
}

TEST_F(MergeForm, ChangeFolderRefusesAFolderWithoutFilesAndKeepsTheMergeList) {
  Open_Form open(*this, ui_);
  const std::string empty = dir_.File("empty");
  const std::string other = dir_.File("other");
  // Holds only a subfolder, which counts as no files: the first choice is refused.
  std::filesystem::create_directories(empty + "/sub");
  std::filesystem::create_directories(other);
  Write_File(other + "/delta.glo", Glossary("delta"));
  Select(open.Input(), {0});
  open.Click("Add_button");

  // Queued answers are used in order: the refused folder, then the accepted one.
  ui_.Choose_Folder_Next(empty);
  ui_.Choose_Folder_Next(other);
  open.Click("Folder_button");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, "The folder " + empty + " holds no files.");
  EXPECT_EQ(ui_.Messages()[0].caption, "No Files in the Folder");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Warning);
  EXPECT_EQ(ui_.Messages()[0].owner, Owner_Of(&open.form));
  ASSERT_EQ(ui_.Folder_Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Folder_Dialogs()[0].title, "Choose a Folder");
  EXPECT_EQ(ui_.Folder_Dialogs()[0].owner, Owner_Of(&open.form));
  EXPECT_EQ(ui_.Folder_Dialogs()[0].folder, folders_.glossary);
  // After a refusal the browser opens again on the refused folder.
  EXPECT_EQ(ui_.Folder_Dialogs()[1].folder, empty) << "the browser reopens on the refused folder";

  EXPECT_EQ(Captions(open.Input()), std::vector<std::string>{"delta"});
  EXPECT_EQ(open.Panel(0), "Folder: " + other + "/");
  // Changing folder refills the Input list but keeps the Merge list, whose Alpha still points into
  // the old folder.
  EXPECT_EQ(Captions(open.Merge()), std::vector<std::string>{Glossary_File("Alpha.glo")});

  // Cancelled: the folder stays.
  ui_.Choose_Folder_Next(std::nullopt);
  open.Click("Folder_button");
  // The browser opens on the configured glossary folder, not on the folder now shown.
  EXPECT_EQ(ui_.Folder_Dialogs().back().folder, folders_.glossary);
  EXPECT_EQ(Captions(open.Input()), std::vector<std::string>{"delta"});
  EXPECT_EQ(open.Panel(0), "Folder: " + other + "/");
}

TEST_F(MergeForm, TheRefusalLoopRunsThroughTheDesktopsFolderDialog) {
  Qt_UI ui;
  Open_Form open(*this, ui);
  const std::string empty = dir_.File("empty");
  std::filesystem::create_directories(empty);
  // A folder holding only a hidden file is refused as holding no files.
  Write_File(empty + "/.hidden", "x");

  std::vector<std::string> seen;
  // Each callback registers the next one before closing its own window, because closing it leads
  // straight to the next modal: browser, refusal, browser again.
  On_Next_Modal([&](QWidget& window) {
    auto* browser = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Select Folder"));
    EXPECT_EQ(browser->labelText(QFileDialog::LookIn), QStringLiteral("Choose a Folder"));
    EXPECT_EQ(browser->parentWidget(), &open.form);
    EXPECT_EQ(browser->fileMode(), QFileDialog::Directory);
    seen.push_back(Core_Path(browser->directory().absolutePath()));
    browser->setDirectory(Qt_Path(empty));
    On_Next_Modal([&](QWidget& refusal) {
      auto* box = qobject_cast<QMessageBox*>(&refusal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), Qt_Path("The folder " + empty + " holds no files."));
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      On_Next_Modal([&](QWidget& again) {
        auto* second = qobject_cast<QFileDialog*>(&again);
        ASSERT_NE(second, nullptr);
        seen.push_back(Core_Path(second->directory().absolutePath()));
        // Cancelling the second browser keeps the original folder, as the checks below expect.
        second->reject();
      });
      box->accept();
    });
    static_cast<QDialog*>(browser)->accept();
  });
  open.Click("Folder_button");
  // The first browser opened on the glossary folder, the second on the refused one.
  EXPECT_EQ(seen, (std::vector<std::string>{folders_.glossary, empty}));
  EXPECT_EQ(open.Panel(0), "Folder: " + folders_.glossary + "/");
  EXPECT_EQ(Captions(open.Input()), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

// The Merge command from the main window: the dialog is modal, the save goes
// through a scripted chooser, and the status lines show what it returned.
class MergeCommand : public MergeForm {
 protected:
  MergeCommand() {
    // The main window shares the fixture's scripted UI and settings; the merger lambda captures
    // this and runs when Merge_button is clicked.
    main_ = Start_Importer(ui_, settings_);
    main_->Set_Merger([this] { return Merge_Glossaries(main_.get(), ui_, settings_, folders_); });
  }
  std::string Status_Line(const char* name) const {
    // Each status bar's text label is named after the bar plus "_text".
    const auto* text = main_->findChild<QLabel*>(QString::fromLatin1(name) + "_text");
    EXPECT_NE(text, nullptr) << name;
    // A missing label has already failed the expectation above; it then reads as empty.
    return text != nullptr ? Core_Path(text->text()) : std::string();
  }
  // Runs the Merge command with act driving the merge window.
  void Merge(const std::function<void(TMergeForm&)>& act) {
    bool seen = false;
    // Registered before the click, because the click blocks in the modal loop. Each act here ends
    // by closing the window so that the click returns.
    On_Next_Modal([&](QWidget& window) {
      auto* form = qobject_cast<TMergeForm*>(&window);
      ASSERT_NE(form, nullptr);
      seen = true;
      act(*form);
    });
    Child<QPushButton>(*main_, "Merge_button")->click();
    // Fails if the merge window never opened.
    EXPECT_TRUE(seen);
  }

  std::unique_ptr<TMainForm> main_;
};

TEST_F(MergeCommand, SavesTheMergedGlossaryAndShowsItOnTheStatusLines) {
  const std::string output = dir_.File("merged.glo");
  // The save chooser will answer with this path.
  ui_.Choose_Next(output);
  Merge([&](TMergeForm& form) {
    EXPECT_EQ(form.parentWidget(), main_.get());
    EXPECT_TRUE(form.isModal());
    auto* input = Child<QListWidget>(form, "Input_List");
    auto* merge = Child<QListWidget>(form, "Merge_List");
    // Added top-down as beta, gamma; moving row 1 up then gives gamma, beta.
    Select(*input, {2, 1});  // gamma, beta
    Child<QAbstractButton>(form, "Add_button")->click();
    Select(*merge, {1});
    Child<QAbstractButton>(form, "Up_button")->click();
    ASSERT_EQ(Captions(*merge),
              (std::vector<std::string>{Glossary_File("gamma.glo"), Glossary_File("beta.glo")}));
    Child<QAbstractButton>(form, "Save_button")->click();
    EXPECT_EQ(Core_Path(Child<QLabel>(form, "Merge_StatusBar_panel1")->text()),
              "Glossary: " + output);
    // After saving, the label shows string 2059; the cancelled save expects the same.
    EXPECT_EQ(Child<QLabel>(form, "Next_Step_label")->text().toStdString(), Next_Step_Text(2059));
    Child<QAbstractButton>(form, "Close_button")->click();
  });
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Save Glossary As");
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(Status_Line("Input_StatusBar"), "gamma, beta");
  EXPECT_EQ(Status_Line("Result_StatusBar"), output);

  // One glossary of the two, gamma's title first, the phrases merged once.
  const std::string merged = Read_File(output);
  // The merged file keeps the Merge list order: gamma's header comes before beta's.
  EXPECT_LT(merged.find("[Glossary gamma"), merged.find("[Glossary beta"));
  // Both inputs come from the same fruit glossary, so each shared phrase must appear exactly once.
  EXPECT_EQ(Count(merged, "gm\tgood morning"), 1) << merged;
  EXPECT_EQ(Count(merged, "tyvm\tthank you very much"), 1) << merged;
  // The temporary merge file in Temp is gone after the save.
  EXPECT_FALSE(File_Exists(folders_.temp + "/$merge$.glo"));
}

TEST_F(MergeCommand, ACancelledSaveReturnsNothing) {
  // Read before the window opens, to compare once it has closed.
  const int delay_before = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
  ui_.Choose_Next(std::nullopt);
  Merge([&](TMergeForm& form) {
    // While the window is open, the delay is the window's own hint delay.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), Hint_Delay_Ms);
    Select(*Child<QListWidget>(form, "Input_List"), {0});
    Child<QAbstractButton>(form, "Add_button")->click();
    Child<QAbstractButton>(form, "Save_button")->click();
    EXPECT_EQ(Child<QLabel>(form, "Next_Step_label")->text().toStdString(), Next_Step_Text(2059));
    EXPECT_EQ(Core_Path(Child<QLabel>(form, "Merge_StatusBar_panel1")->text()), "");
    form.close();
  });
  // The save chooser was still shown once, even though it was cancelled.
  EXPECT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(Status_Line("Input_StatusBar"), "");
  EXPECT_EQ(Status_Line("Result_StatusBar"), "");
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), delay_before)
      << "the hint timings as they were";
}

}  // namespace
}  // namespace zz::gui

#include "merge_form_test.moc"
