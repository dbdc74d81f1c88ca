/*
 * Tests the Qt front end Qt_UI: how file filters and strings are turned into Qt form, how message
 * boxes are built and answered, how the busy cursor is pushed and taken back, and how the open,
 * save and folder dialogs are set up and what they return. Every call that shows a modal window
 * blocks inside that window's own event loop, so each test arms On_Next_Modal before the call. The
 * armed action inspects the window and then answers it by clicking, accepting or rejecting. An
 * action that arms another On_Next_Modal handles a second window the first one opens, such as an
 * overwrite question or a refusal warning.
 */
#include "gui/qt_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "gui/modal_window.h"
#include "support/temp_dir.h"

namespace zz::gui {
namespace {

using test::On_Next_Modal;
using test::Temp_Dir;
using test::Write_File;

// Each case pairs a caption and its semicolon-separated patterns with the one Qt name filter
// expected. Every extension appears in both cases, "*.*" becomes "*", a caption's own bracketed
// list is replaced, an empty caption leaves only the patterns, and no patterns gives "*". For
// example, {"Lists", "*.txt;*.Lst"} gives "Lists (*.txt *.TXT *.lst *.LST)".
TEST(NameFilters, OfferBothLetterCasesAndEveryFile) {
  const struct {
    File_Filter filter;
    const char* expected;
  } cases[] = {
      {{"Glossary Files (*.glo)", "*.GLO"}, "Glossary Files (*.glo *.GLO)"},
      {{"All Files (*.*)", "*.*"}, "All Files (*)"},
      {{"PRC Files (*.prc)", "*.PRC"}, "PRC Files (*.prc *.PRC)"},
      {{"Lists", "*.txt;*.Lst"}, "Lists (*.txt *.TXT *.lst *.LST)"},
      {{"Mixed (*.a)", "*.a; *.*"}, "Mixed (*.a *.A *)"},
      {{"", "*.pdb"}, "*.pdb *.PDB"},
      {{"Nothing given", ""}, "Nothing given (*)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A one-element list is passed, so each case checks exactly one output string.
    EXPECT_EQ(Name_Filters({c.filter}), QStringList{QString::fromUtf8(c.expected)});
  }
}

TEST(QtText, LineBreaksBecomeLineFeeds) {
  // Each CRLF pair becomes one LF and a lone LF stays, so "a\r\n\r\nb" keeps exactly one blank
  // line.
  EXPECT_EQ(Qt_Text("a\r\n\r\nb\nc"), QStringLiteral("a\n\nb\nc"));
  // The bytes are read as UTF-8, so the two bytes make one character, not two Latin-1 ones.
  EXPECT_EQ(Qt_Text("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
  // A path with a non-ASCII name survives the trip to Qt and back byte for byte.
  EXPECT_EQ(Core_Path(Qt_Path("/tmp/caf\xc3\xa9.glo")), "/tmp/caf\xc3\xa9.glo");
}

TEST(QtUi, AMessageBoxShowsCaptionTextIconAndButtons) {
  const struct {
    unsigned flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: the window is closed (Escape)
    Answer answer;
  } cases[] = {
      {Mb::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
      {Mb::Icon_Error | Mb::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok,
       Answer::Ok},
      {Mb::Icon_Warning | Mb::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton,
       Answer::Ok},
      {Mb::Icon_Warning | Mb::Yes_No, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Yes, Answer::Yes},
      {Mb::Icon_Warning | Mb::Yes_No, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No, Answer::No},
      {Mb::Icon_Warning | Mb::Yes_No, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::NoButton, Answer::No},
      // The read-only question: the buttons its text tells the person to click.
      {Mb::Icon_Warning | Mb::Ok_Cancel, QMessageBox::Warning,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Answer::Ok},
      {Mb::Icon_Warning | Mb::Ok_Cancel, QMessageBox::Warning,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, Answer::Cancel},
      {Mb::Icon_Warning | Mb::Ok_Cancel, QMessageBox::Warning,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, Answer::Cancel},
  };
  // The owner is shown so it can parent the box, which each case checks through parentWidget.
  QWidget owner;
  owner.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", press " << c.press);
    // A fresh Qt_UI for each case keeps one case's state out of the next.
    Qt_UI ui;
    bool seen = false;
    On_Next_Modal([&](QWidget& window) {
      auto* box = qobject_cast<QMessageBox*>(&window);
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Copying Files"));
      // The CRLFs arrive as LFs and the markup stays literal, because the box uses plain text
      // format.
      EXPECT_EQ(box->text(), QStringLiteral("Error in file: <b>x</b>\n\nD\u00e9j\u00e0 vu"));
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_EQ(box->standardButtons(), c.buttons);
      EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
      EXPECT_EQ(box->parentWidget(), &owner);
      // With NoButton the box stays open and On_Next_Modal closes it, as Escape would: Ok then
      // gives Ok, Yes_No gives No and Ok_Cancel gives Cancel.
      if (c.press != QMessageBox::NoButton) box->button(c.press)->click();
    });
    EXPECT_EQ(
        ui.Message_Box(Owner_Of(&owner), "Error in file: <b>x</b>\r\n\r\nD\xc3\xa9j\xc3\xa0 vu",
                       "Copying Files", c.flags),
        c.answer);
    // Without this, a Message_Box that returned without showing a box would pass, since the checks
    // inside the action would never run.
    EXPECT_TRUE(seen);
  }
}

TEST(QtUi, ADetailShowsUnderTheMessage) {
  Qt_UI ui;
  // One detail has markup, non-ASCII text and a path; the other is empty.
  for (const std::string detail : {"/home/me/<b>f\xc3\xbcr</b>.glo: No space left on device", ""}) {
    SCOPED_TRACE(detail);
    QString informative = QStringLiteral("not shown");
    QString behind_details = QStringLiteral("not shown");
    bool shown_as_written = false;
    On_Next_Modal([&](QWidget& window) {
      auto* box = qobject_cast<QMessageBox*>(&window);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QStringLiteral("It failed."));
      informative = box->informativeText();
      behind_details = box->detailedText();
      // The file name is shown as it is written, never as markup.
      for (const QLabel* label : box->findChildren<QLabel*>()) {
        // Only a visible label that holds the informative text counts. With an empty detail no
        // label matches, so shown_as_written stays false, as the last check requires.
        if (label->isVisible() && label->text() == informative && !informative.isEmpty()) {
          shown_as_written = label->textFormat() == Qt::PlainText;
        }
      }
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui.Detailed_Message_Box(nullptr, "It failed.", "Error", Mb::Icon_Error, detail),
              Answer::Ok);
    // The detail comes through unchanged; an empty detail gives empty informative text.
    EXPECT_EQ(informative, QString::fromStdString(detail));
    EXPECT_TRUE(behind_details.isEmpty()) << "nothing hides behind Show Details";
    EXPECT_EQ(shown_as_written, !detail.empty());
  }
}

TEST(QtUi, TheBusyCursorIsTakenBackOnEveryPath) {
  // The later checks for nullptr only mean something if no earlier test left an override cursor.
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  Qt_UI ui;
  {
    const Busy_Scope busy(ui);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    { const Busy_Scope inner(ui); }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // A question in the middle of a busy operation shows the arrow.
    Qt::CursorShape while_asking = Qt::WaitCursor;
    // While the box is up the arrow shows; after it the wait cursor is back, as checked below.
    On_Next_Modal([&](QWidget&) { while_asking = QApplication::overrideCursor()->shape(); });
    ui.Message_Box(nullptr, "Overwrite?", "Question", Mb::Icon_Warning | Mb::Yes_No);
    EXPECT_EQ(while_asking, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The scope's destructor runs during stack unwinding, so a throw still takes the cursor back.
  EXPECT_THROW(
      {
        const Busy_Scope busy(ui);
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // An arrow without a busy cursor takes back nobody else's cursor.
  QApplication::setOverrideCursor(Qt::CrossCursor);
  ui.Arrow_Cursor();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();

  // A front end that ends while busy leaves no wait cursor behind.
  {
    // Destroying a Qt_UI that is still busy must take its wait cursor with it.
    Qt_UI ending;
    ending.Busy_Cursor();
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each test gets a temporary folder holding words.txt, a shown owner window, and one Qt_UI used
// for all of its dialog calls.
class QtUiFileDialog : public ::testing::Test {
 protected:
  QtUiFileDialog() {
    Write_File(dir_.File("words.txt"), "apple\r\n");
    owner_.show();
  }

  // Builds a dialog over the fixture folder with two filters, Text Files first and All Files
  // second. The title depends on the mode and the default extension is glo.
  File_Dialog Dialog(File_Dialog::Mode mode) const {
    File_Dialog dialog;
    dialog.mode = mode;
    dialog.owner = Owner_Of(&owner_);
    dialog.title = mode == File_Dialog::Mode::Open ? "Select a Text File" : "Save Glossary As";
    dialog.filters = {{"Text Files (*.txt)", "*.TXT"}, {"All Files (*.*)", "*.*"}};
    dialog.folder = dir_.Path();
    dialog.default_extension = "glo";
    return dialog;
  }

  // dir_ is declared first, so it is destroyed last, after the window and the front end.
  Temp_Dir dir_;
  QWidget owner_;
  Qt_UI ui_;
};

TEST_F(QtUiFileDialog, OpenShowsTheChoosersSettingsAndReturnsTheChoice) {
  File_Dialog dialog = Dialog(File_Dialog::Mode::Open);
  // filter_index counts from 1, so 2 selects "All Files (*)", and the choice returns 2 again.
  dialog.filter_index = 2;
  On_Next_Modal([&](QWidget& window) {
    auto* box = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Select a Text File"));
    EXPECT_EQ(box->parentWidget(), &owner_);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(box->fileMode(), QFileDialog::ExistingFile);
    // Comparing through Core_Path checks that the folder reached Qt without a change of spelling.
    EXPECT_EQ(Core_Path(box->directory().absolutePath()), dir_.Path());
    EXPECT_EQ(box->nameFilters(), (QStringList{QStringLiteral("Text Files (*.txt *.TXT)"),
                                               QStringLiteral("All Files (*)")}));
    EXPECT_EQ(box->selectedNameFilter(), QStringLiteral("All Files (*)"));
    box->selectFile(Qt_Path(dir_.File("words.txt")));
    static_cast<QDialog*>(box)->accept();
  });
  const std::optional<File_Choice> choice = ui_.Choose_File(dialog);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, dir_.File("words.txt"));
  EXPECT_EQ(choice->filter_index, 2);

  // Rejecting the dialog gives no choice at all.
  On_Next_Modal([](QWidget& window) { static_cast<QDialog&>(window).reject(); });
  EXPECT_FALSE(ui_.Choose_File(dialog).has_value());
}

TEST_F(QtUiFileDialog, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  File_Dialog dialog = Dialog(File_Dialog::Mode::Save);
  // The name has no extension, so on accept the dialog adds the default suffix and returns
  // words.glo.
  dialog.file_name = "words";
  On_Next_Modal([&](QWidget& window) {
    auto* box = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Save Glossary As"));
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(box->defaultSuffix(), QStringLiteral("glo"));
    EXPECT_FALSE(box->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(box->selectedNameFilter(), QStringLiteral("Text Files (*.txt *.TXT)"));
    static_cast<QDialog*>(box)->accept();
  });
  std::optional<File_Choice> choice = ui_.Choose_File(dialog);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, dir_.File("words.glo")) << "the name box held a name without extension";
  // filter_index is left as Dialog sets it; the first filter was selected, so 1 comes back.
  EXPECT_EQ(choice->filter_index, 1);

  // An existing file is replaced only after a question.
  dialog.file_name = dir_.File("words.txt");
  bool asked = false;
  On_Next_Modal([&](QWidget& window) {
    On_Next_Modal([&](QWidget& question) {
      auto* box = qobject_cast<QMessageBox*>(&question);
      ASSERT_NE(box, nullptr);
      asked = true;
      box->button(QMessageBox::Yes)->click();
    });
    static_cast<QDialog&>(window).accept();
  });
  choice = ui_.Choose_File(dialog);
  EXPECT_TRUE(asked);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, dir_.File("words.txt"));
}

TEST_F(QtUiFileDialog, SaveRefusesPatternsAndMissingFoldersAndStaysOpen) {
  const struct {
    const char* name;
    std::string typed;
    std::string message;
  } cases[] = {
      {"the filter's pattern", "*.glo",
       "*.glo is a pattern, not a file name: a name cannot contain * or ?."},
      {"a question mark", "a?.glo",
       "a?.glo is a pattern, not a file name: a name cannot "
       "contain * or ?."},
      {"a folder that does not exist", dir_.File("gone/words.glo"),
       "The folder " + dir_.File("gone") + " does not exist."},
  };
  // Each refused name brings a warning up during accept, and the dialog must stay open so a good
  // name can follow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    File_Dialog dialog = Dialog(File_Dialog::Mode::Save);
    dialog.file_name = c.typed;
    bool refused = false;
    On_Next_Modal([&](QWidget& window) {
      auto* box = qobject_cast<QFileDialog*>(&window);
      ASSERT_NE(box, nullptr);
      On_Next_Modal([&](QWidget& message) {
        auto* warning = qobject_cast<QMessageBox*>(&message);
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->text(), QString::fromStdString(c.message));
        EXPECT_EQ(warning->icon(), QMessageBox::Warning);
        refused = true;
        warning->button(QMessageBox::Ok)->click();
      });
      // The warning comes up inside this accept, and the inner action clicks Ok, so the dialog is
      // still open after it.
      static_cast<QDialog*>(box)->accept();
      EXPECT_TRUE(box->isVisible()) << "the dialog stays open";
      // A valid name on the second accept ends the dialog with fine.glo.
      box->selectFile(Qt_Path(dir_.File("fine.glo")));
      static_cast<QDialog*>(box)->accept();
    });
    const std::optional<File_Choice> choice = ui_.Choose_File(dialog);
    EXPECT_TRUE(refused);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, dir_.File("fine.glo"));
  }
  // The pattern was never used as a name, so no file called *.glo exists.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("*.glo")));
}

// Counts its paintings.
class Painted : public QWidget {
 public:
  int paintings = 0;

 protected:
  // Counts each paint event only; nothing is drawn.
  void paintEvent(QPaintEvent*) override { ++paintings; }
};

TEST(QtUi, UpdateWindowsRepaintsAtOnce) {
  Painted window;
  window.resize(50, 50);
  window.show();
  // Pending paints run first, so before already counts the first showing.
  QApplication::processEvents();
  const int before = window.paintings;
  Qt_UI ui;
  ui.Update_Windows();
  // No event processing runs between Update_Windows and this check, so the count can only rise if
  // the paint happened inside the call.
  EXPECT_GT(window.paintings, before) << "painted without a turn of the event loop";
}

TEST_F(QtUiFileDialog, TheFolderChooserShowsCaptionTitleAndTheGlossariesGreyed) {
  std::filesystem::create_directory(dir_.File("sub"));
  Write_File(dir_.File("fruit.glo"), "[Words]\r\n");
  Write_File(dir_.File("OLD.GLO"), "[Words]\r\n");
  // The caption is shown as the Look in label, the title as the window title, and the folder is
  // where the dialog starts.
  const Folder_Dialog dialog{Owner_Of(&owner_), "Choose a Folder", "Select Folder", dir_.Path()};
  bool seen = false;
  On_Next_Modal([&](QWidget& window) {
    auto* box = qobject_cast<QFileDialog*>(&window);
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Select Folder"));
    EXPECT_EQ(box->labelText(QFileDialog::LookIn), QStringLiteral("Choose a Folder"));
    EXPECT_EQ(box->fileMode(), QFileDialog::Directory);
    // The dialog must not be native, or it would have no proxy model or labels to inspect.
    EXPECT_TRUE(box->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->directory().absolutePath(), Qt_Path(dir_.Path()));

    // What the folder list shows: folders, and the glossaries greyed out.
    QAbstractProxyModel* shown = box->proxyModel();
    ASSERT_NE(shown, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
    ASSERT_NE(files, nullptr);
    const QModelIndex folder = shown->mapFromSource(files->index(Qt_Path(dir_.Path())));
    // QFileSystemModel fills in rows in the background, so the test waits up to five seconds for
    // the three rows: sub, fruit.glo and OLD.GLO.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->rowCount(folder) == 3; }, 5000))
        << shown->rowCount(folder);
    std::map<std::string, Qt::ItemFlags> rows;
    for (int row = 0; row < shown->rowCount(folder); ++row) {
      const QModelIndex index = shown->index(row, 0, folder);
      rows[index.data().toString().toStdString()] = shown->flags(index);
    }
    // words.txt is left out, while the glossaries are listed but can be neither picked nor
    // selected, in both letter cases.
    ASSERT_EQ(rows.size(), 3u) << "words.txt is left out";
    EXPECT_TRUE(rows["sub"] & Qt::ItemIsEnabled);
    EXPECT_TRUE(rows["sub"] & Qt::ItemIsSelectable);
    for (const char* glossary : {"fruit.glo", "OLD.GLO"}) {
      SCOPED_TRACE(glossary);
      EXPECT_FALSE(rows[glossary] & Qt::ItemIsEnabled);
      EXPECT_FALSE(rows[glossary] & Qt::ItemIsSelectable);
    }
    box->selectFile(Qt_Path(dir_.File("sub")));
    static_cast<QDialog*>(box)->accept();
  });
  // Accepting returns the selected folder in the core's path form.
  EXPECT_EQ(ui_.Choose_Directory(dialog), dir_.File("sub"));
  EXPECT_TRUE(seen);

  On_Next_Modal([&](QWidget& window) { static_cast<QDialog&>(window).reject(); });
  // Rejecting gives nullopt.
  EXPECT_EQ(ui_.Choose_Directory(dialog), std::nullopt) << "cancelled";
}

}  // namespace
}  // namespace zz::gui
