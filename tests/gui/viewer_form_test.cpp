/*
 * Drives the glossary entry editor, the glossary viewer and the whole View command through real Qt
 * widgets. Each control is found by its object name with Child, and each modal dialog is answered
 * from an On_Next_Modal callback that runs while the dialog is up. Editor tests call Edit_Entry
 * and click the dialog's controls from inside that callback. Viewer tests open a Viewer_Document
 * from a temporary file and wrap it in a TViewer_form whose entry dialog is replaced by a
 * Scripted_Editor, then check the grid, find box, buttons and status panels. View command tests
 * route the importer window's View button to View_Glossary and check the file, the messages and
 * the busy-cursor trace that Scripted_UI records.
 */
#include "gui/viewer_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/file_io.h"
#include "app/viewer_document.h"
#include "gui/editor_form.h"
#include "gui/importer.h"
#include "gui/modal_window.h"
#include "gui/qt_ui.h"
#include "gui/view_glossary.h"
#include "gui/widget_lookup.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz::gui {
namespace {

using test::Child;
using test::On_Next_Modal;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// --- the entry editor ----------------------------------------------------

// Runs Edit_Entry with act driving the dialog; returns its result.
bool Run_Editor(std::string& short_form, std::string& expansion, Editor_Mode mode,
                const std::function<void(TEditor_form&)>& act) {
  // Records that the modal callback ran, so the check after Edit_Entry catches a dialog that was
  // never shown.
  bool seen = false;
  // The callback is registered before Edit_Entry because that call blocks in the modal loop until
  // act closes the dialog. ASSERT_NE inside a lambda only returns from the lambda, so a window of
  // the wrong type leaves seen false instead of ending the test.
  On_Next_Modal([&](QWidget& window) {
    auto* editor = qobject_cast<TEditor_form*>(&window);
    ASSERT_NE(editor, nullptr);
    seen = true;
    act(*editor);
  });
  // Both strings are passed by reference, so callers read the dialog's outcome from them after
  // this returns.
  const bool result = Edit_Entry(nullptr, short_form, expansion, mode);
  EXPECT_TRUE(seen);
  return result;
}

// Tabs from the memo into the short-form box.
void Tab_To_Short(TEditor_form& editor) {
  // Focus only means something in the active window, so the test waits for activation first. The
  // memo holding the focus confirms that the tab order starts there.
  auto* memo = Child<QPlainTextEdit>(editor, "Extenso_memo");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  ASSERT_TRUE(memo->hasFocus()) << "the memo comes first";
  // A real Tab press, rather than setFocus, gives the short-form box a TabFocusReason focus-in.
  // That is one of the reasons that trigger the suggestion, as the focus-reason test below shows.
  QTest::keyClick(memo, Qt::Key_Tab);
  ASSERT_TRUE(Child<QLineEdit>(editor, "Short_edit")->hasFocus());
}

// Each case types an expansion into the memo, tabs into the box and expects the suggested short
// form. The eight-word case expects only six letters, the initials of its first six words.
TEST(EditorForm, TabbingIntoTheShortFormSuggestsTheInitials) {
  const struct {
    const char* typed;
    const char* suggested;
  } cases[] = {
      {"thank you very much", "tyvm"},
      {"3 little pigs", "n3lp"},
      {"one two three four five six seven eight", "ottffs"},
  };
  // SCOPED_TRACE tags every failure inside the loop with the typed text, so a failing case can be
  // told apart from the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string short_form;
    std::string expansion;
    const bool ok = Run_Editor(short_form, expansion, Editor_Mode::Add, [&](TEditor_form& editor) {
      QTest::keyClicks(Child<QPlainTextEdit>(editor, "Extenso_memo"), QString::fromLatin1(c.typed));
      Tab_To_Short(editor);
      const auto* box = Child<QLineEdit>(editor, "Short_edit");
      EXPECT_EQ(box->text(), QString::fromLatin1(c.suggested));
      // With the caret at the end and nothing selected, whatever is typed next is appended to the
      // suggestion rather than replacing it.
      EXPECT_EQ(box->cursorPosition(), box->text().size()) << "the caret at the end";
      EXPECT_FALSE(box->hasSelectedText());
      // OK ends the modal loop, so Edit_Entry returns true and writes both texts back.
      Child<QPushButton>(editor, "Ok_button")->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(short_form, c.suggested);
    EXPECT_EQ(expansion, c.typed);
  }
}

// The whole text of a label (its access-key "&" left out) fits its place.
void Expect_Whole_Text(const QLabel& label) {
  // Tags the failure with the label's object name, because the two labels are checked by one
  // helper.
  SCOPED_TRACE(label.objectName().toStdString());
  // The ampersand only marks the access key and is not drawn, so it is removed before measuring:
  // "In &Short:" is measured as "In Short:".
  const QString text = QString(label.text()).remove(QLatin1Char('&'));
  // contentsRect leaves out the frame and margins, so the comparison uses the width the label can
  // really paint in.
  EXPECT_GE(label.contentsRect().width(), label.fontMetrics().horizontalAdvance(text))
      << text.toStdString();
  EXPECT_GE(label.contentsRect().height(), label.fontMetrics().height());
}

// The layout is checked in all three modes. The cast gives the trace a plain number for the mode
// that failed.
TEST(EditorForm, TheLabelsShowTheirWholeTextInEveryMode) {
  for (const Editor_Mode mode : {Editor_Mode::Add, Editor_Mode::Edit, Editor_Mode::Delete}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::string short_form = "gm";
    std::string expansion = "good morning";
    Run_Editor(short_form, expansion, mode, [](TEditor_form& editor) {
      const auto* label = Child<QLabel>(editor, "Short_label");
      EXPECT_EQ(label->text(), QStringLiteral("In &Short:"));
      Expect_Whole_Text(*label);
      Expect_Whole_Text(*Child<QLabel>(editor, "Entry_label"));
      // Still beside its box, inside the window.
      const QRect box = Child<QLineEdit>(editor, "Short_edit")->geometry();
      // QRect::right() is the last pixel column, so this only rules out the label reaching past
      // the box's first column.
      EXPECT_LE(label->geometry().right(), box.left());
      EXPECT_GE(label->geometry().left(), 0);
      EXPECT_EQ(label->geometry().top(), box.top());
      // Cancel closes the dialog; the result is not checked in this test.
      Child<QPushButton>(editor, "Cancel_button")->click();
    });
  }
}

// Edit mode opens with the stored short form "old". Tabbing in replaces it with "gm", the initials
// of "good morning", and "x " is appended because the caret sits at the end.
TEST(EditorForm, EditModeReplacesTheOldShortFormAndTakesWhatIsTypedOverIt) {
  std::string short_form = "old";
  std::string expansion = "good morning";
  const bool ok = Run_Editor(short_form, expansion, Editor_Mode::Edit, [](TEditor_form& editor) {
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit a Glossary Entry"));
    auto* box = Child<QLineEdit>(editor, "Short_edit");
    EXPECT_EQ(box->text(), QStringLiteral("old"));
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "Extenso_memo")->toPlainText(),
              QStringLiteral("good morning"));
    Tab_To_Short(editor);
    EXPECT_EQ(box->text(), QStringLiteral("gm"));
    QTest::keyClicks(box, QStringLiteral("x "));
    Child<QPushButton>(editor, "Ok_button")->click();
  });
  EXPECT_TRUE(ok);
  // The trailing blank shows that the box text comes back untrimmed.
  EXPECT_EQ(short_form, "gmx ") << "returned as typed, blank included";
  EXPECT_EQ(expansion, "good morning");
}

TEST(EditorForm, LineBreaksComeBackAsPilcrowsAndWindows1252SurvivesTheRoundTrip) {
  std::string short_form;
  std::string expansion;
  // ASSERT_TRUE on the whole call stops the test if the dialog was cancelled or never shown.
  ASSERT_TRUE(Run_Editor(short_form, expansion, Editor_Mode::Add, [](TEditor_form& editor) {
    auto* memo = Child<QPlainTextEdit>(editor, "Extenso_memo");
    QTest::keyClicks(memo, QStringLiteral("first line"));
    // Return starts a new block in the memo. The expected expansion below has a single 0xB6 byte
    // where that break was.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("second line"));
    Child<QPushButton>(editor, "Ok_button")->click();
  }));
  EXPECT_EQ(expansion, "first line\xB6second line");
  // The box never received the focus, so no suggestion was made and the short form stays empty.
  EXPECT_EQ(short_form, "") << "the box was never entered";

  // Handed in: byte 182 shows as the pilcrow, not as a line break; accented
  // and typographic bytes show as their characters and come back unchanged.
  short_form = "caf\xE9";
  expansion = "one\xB6two \x93quoted\x94 \x80";
  const std::string short_before = short_form;
  const std::string expansion_before = expansion;
  ASSERT_TRUE(Run_Editor(short_form, expansion, Editor_Mode::Edit, [](TEditor_form& editor) {
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "Extenso_memo")->toPlainText(),
              QString::fromUtf8("one\u00B6two \u201Cquoted\u201D \u20AC"));
    // A single block proves that the pilcrow byte was shown as a character and not turned into a
    // line break on the way in.
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "Extenso_memo")->blockCount(), 1);
    EXPECT_EQ(Child<QLineEdit>(editor, "Short_edit")->text(), QString::fromUtf8("caf\u00E9"));
    Child<QPushButton>(editor, "Ok_button")->click();
  }));
  // OK without any change must return the exact original bytes, so the conversion back reproduces
  // every one of them.
  EXPECT_EQ(short_form, short_before);
  EXPECT_EQ(expansion, expansion_before);
}

TEST(EditorForm, CancelKeepsTheTextsAndEmptyFieldsComeBackEmpty) {
  std::string short_form = "ty";
  std::string expansion = "thank you";
  // Cancel returns false and leaves both strings as they were, even though " all" was typed into
  // the memo.
  EXPECT_FALSE(Run_Editor(short_form, expansion, Editor_Mode::Edit, [](TEditor_form& editor) {
    QTest::keyClicks(Child<QPlainTextEdit>(editor, "Extenso_memo"), QStringLiteral(" all"));
    Child<QPushButton>(editor, "Cancel_button")->click();
  }));
  EXPECT_EQ(short_form, "ty");
  EXPECT_EQ(expansion, "thank you");
  // Closing the window through its frame also counts as a cancel.
  EXPECT_FALSE(Run_Editor(short_form, expansion, Editor_Mode::Edit, [](TEditor_form& editor) {
    editor.close();
  })) << "closed by its frame";

  short_form.clear();
  expansion.clear();
  // OK with both fields empty returns true with empty strings; nothing fills them in.
  EXPECT_TRUE(Run_Editor(short_form, expansion, Editor_Mode::Add, [](TEditor_form& editor) {
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Add an Entry to the Glossary"));
    Child<QPushButton>(editor, "Ok_button")->click();
  }));
  EXPECT_EQ(short_form, "");
  EXPECT_EQ(expansion, "");

  // The cast makes a mode outside the three named ones. Edit_Entry returns false here, and no
  // modal callback is registered because no dialog is expected.
  EXPECT_FALSE(Edit_Entry(nullptr, short_form, expansion, static_cast<Editor_Mode>(3)))
      << "no dialog for an unknown mode";
}

// Runs once confirming and once cancelling. In both runs the strings stay unchanged; only the
// return value differs.
TEST(EditorForm, DeleteModeShowsTheEntryGreyedOutUnderTheNote) {
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    std::string short_form = "ty";
    std::string expansion = "thank you";
    const bool result =
        Run_Editor(short_form, expansion, Editor_Mode::Delete, [&](TEditor_form& editor) {
          EXPECT_EQ(editor.windowTitle(), QStringLiteral("Delete a Glossary Entry"));
          const auto* memo = Child<QPlainTextEdit>(editor, "Extenso_memo");
          const auto* box = Child<QLineEdit>(editor, "Short_edit");
          // Both inputs are disabled, so in this mode the entry can be looked at but not changed.
          EXPECT_FALSE(memo->isEnabled());
          EXPECT_FALSE(box->isEnabled());
          EXPECT_EQ(memo->toPlainText(), QStringLiteral("thank you"));
          EXPECT_EQ(box->text(), QStringLiteral("ty"));
          const auto* note = Child<QLabel>(editor, "Note_panel");
          EXPECT_TRUE(note->isVisible());
          EXPECT_EQ(note->text(),
                    QStringLiteral("Press OK to delete the entry. Press Cancel otherwise."));
          // The note uses the same colour that the viewer's status bar is checked for further
          // down.
          EXPECT_EQ(note->palette().color(QPalette::Window), QColor(255, 238, 221));
          // The note's rectangle lies inside the memo's, so it is drawn over the memo.
          EXPECT_TRUE(memo->geometry().contains(note->geometry())) << "over the memo";
          Child<QPushButton>(editor, confirm ? "Ok_button" : "Cancel_button")->click();
        });
    EXPECT_EQ(result, confirm);
    EXPECT_EQ(short_form, "ty");
    EXPECT_EQ(expansion, "thank you");
  }
}

// Built directly and shown without a modal loop, so the test can wait for exposure and read the
// geometry at leisure.
TEST(EditorForm, LooksAsDesigned) {
  TEditor_form editor(Editor_Mode::Add, "", "");
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  EXPECT_EQ(editor.size(), QSize(464, 228));
  // Equal minimum and maximum sizes fix the window at one size.
  EXPECT_EQ(editor.minimumSize(), editor.maximumSize()) << "not sizeable";
  EXPECT_EQ(editor.palette().color(QPalette::Window), QColor(34, 0, 34));
  EXPECT_FALSE(Child<QLabel>(editor, "Note_panel")->isVisible());
  EXPECT_EQ(Child<QLabel>(editor, "Entry_label")->text(), QStringLiteral("Glossary Entry:"));
  const auto* short_label = Child<QLabel>(editor, "Short_label");
  EXPECT_EQ(short_label->text(), QStringLiteral("In &Short:"));
  // The buddy ties the label's access key to the box; that link is what lets Alt+S below reach it.
  EXPECT_EQ(short_label->buddy(), Child<QLineEdit>(editor, "Short_edit"));
  EXPECT_EQ(short_label->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(Child<QPushButton>(editor, "Ok_button")->text(), QStringLiteral("&OK"));
  EXPECT_EQ(Child<QPushButton>(editor, "Cancel_button")->text(), QStringLiteral("&Cancel"));
  // The short-form box, its label and both buttons stand on one line.
  const QRect ok = Child<QPushButton>(editor, "Ok_button")->geometry();
  for (const char* name : {"Short_label", "Short_edit"}) {
    SCOPED_TRACE(name);
    const QRect rect = Child<QWidget>(editor, name)->geometry();
    // Label and box are one pixel lower and two pixels shorter than the OK button, so they sit
    // centred on the button's line.
    EXPECT_EQ(rect.top(), ok.top() + 1);
    EXPECT_EQ(rect.height(), ok.height() - 2);
  }
  EXPECT_EQ(Child<QPushButton>(editor, "Cancel_button")->geometry().top(), ok.top());
  EXPECT_EQ(Child<QPushButton>(editor, "Cancel_button")->height(), ok.height());

  // Alt+S reaches the short-form box, which then makes its suggestion.
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QTest::keyClicks(Child<QPlainTextEdit>(editor, "Extenso_memo"), QStringLiteral("good day"));
  // The access key moves the focus with ShortcutFocusReason, which makes the suggestion "gd" from
  // "good day".
  QTest::keyClick(&editor, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(Child<QLineEdit>(editor, "Short_edit")->hasFocus());
  EXPECT_EQ(Child<QLineEdit>(editor, "Short_edit")->text(), QStringLiteral("gd"));
}

// Each case sends a FocusIn with one reason and checks whether the stored text "typed" was
// replaced by "gd".
TEST(EditorForm, OnlyEnteringTheShortFormBoxFromAnotherControlSuggests) {
  // The focus also comes back to the box when the dialog is activated again
  // (Alt+Tab away and back) or its context menu closes: what the person typed
  // there stays.
  const struct {
    const char* name;
    Qt::FocusReason reason;
    bool suggests;
  } cases[] = {
      {"Tab", Qt::TabFocusReason, true},
      {"Backtab", Qt::BacktabFocusReason, true},
      {"mouse", Qt::MouseFocusReason, true},
      {"access key", Qt::ShortcutFocusReason, true},
      {"window activated again", Qt::ActiveWindowFocusReason, false},
      {"popup closed", Qt::PopupFocusReason, false},
      {"other", Qt::OtherFocusReason, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string short_form = "typed";
    std::string expansion = "good day";
    ASSERT_TRUE(Run_Editor(short_form, expansion, Editor_Mode::Edit, [&](TEditor_form& editor) {
      auto* box = Child<QLineEdit>(editor, "Short_edit");
      // Sending the event directly lets each reason be tried without moving the real focus around
      // the dialog.
      QFocusEvent focus_in(QEvent::FocusIn, c.reason);
      QApplication::sendEvent(box, &focus_in);
      EXPECT_EQ(box->text(), c.suggests ? QStringLiteral("gd") : QStringLiteral("typed"));
      Child<QPushButton>(editor, "Ok_button")->click();
    }));
    // OK returns whatever the box shows at that moment: the suggestion or the untouched text.
    EXPECT_EQ(short_form, c.suggests ? "gd" : "typed");
  }
}

// --- the viewer ----------------------------------------------------------

// An entry editor that answers from a script and records what it was asked.
struct Scripted_Editor {
  // One record per call, holding the mode and the texts as they were handed in, before any reply
  // changes them.
  struct Call {
    Editor_Mode mode;
    std::string short_form;
    std::string expansion;
  };
  // ok becomes the return value. The texts are copied back only when ok is true and the mode is
  // not Delete.
  struct Reply {
    bool ok;
    std::string short_form;
    std::string expansion;
  };
  // Calls are appended in order, so tests check the last one with back() or index them.
  std::vector<Call> calls;
  // Replies are used up from the front, one per call, in the order the test queued them.
  std::deque<Reply> replies;

  // The lambda captures this, so the Scripted_Editor must outlive whatever holds the function. In
  // both fixtures editor_ is declared before form_, so the form is destroyed first.
  Entry_Editor Function() {
    return [this](std::string& short_form, std::string& expansion, Editor_Mode mode) {
      calls.push_back({mode, short_form, expansion});
      // An unexpected call fails the test but returns false, so the caller treats it as a cancel
      // and goes on.
      if (replies.empty()) {
        ADD_FAILURE() << "the editor was not expected";
        return false;
      }
      Reply reply = replies.front();
      replies.pop_front();
      // In Delete mode nothing is written back, even on a confirming reply.
      if (reply.ok && mode != Editor_Mode::Delete) {
        short_form = reply.short_form;
        expansion = reply.expansion;
      }
      return reply.ok;
    };
  }
};

// A glossary with two words, four phrases and the phrases x00 to x59
// ("phrase number NN") after them, condensed.
std::string Many_Glossary() {
  std::vector<std::string> lines = {"[Glossary many   5   6]",
                                    "",
                                    "",
                                    "[Words]",
                                    "",
                                    "a\t apple",
                                    "b\t banana",
                                    "",
                                    "[Phrases]",
                                    ""};
  for (const char* line :
       {"gm\tgood morning", "ty\tthank you", "tyvm\tthank you very much", "sm\tsmooth things"}) {
    lines.emplace_back(line);
  }
  // The leading zero gives every number two digits, x00 to x59, so byte-wise order matches numeric
  // order and "x3" reaches x30 before any other x3 entry.
  for (int i = 0; i < 60; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    lines.push_back("x" + n + "\tphrase number " + n);
  }
  // Blank lines and the [end] line close the text; test::Lines joins the lines into one file text.
  for (const char* line : {"", "", "[end]", "", ""}) lines.emplace_back(line);
  return test::Lines(lines);
}

class ViewerForm : public ::testing::Test {
 protected:
  ViewerForm() {
    // The settings file points the program directory at the temporary folder. dir_ and settings_
    // are already built when this body runs, because members are built before the constructor
    // body.
    Write_File(settings_.Path(), "[Directories]\r\nProgram Directory=" + dir_.Path() + "\r\n");
  }

  // Opens the glossary text as path and shows it in a viewer.
  void Open(const std::string& text, const std::string& name = "many.glo") {
    path_ = dir_.File(name);
    Write_File(path_, text);
    // Opening reports any problem through ui_ and gives back an empty optional.
    document_ = Viewer_Document::Open(ui_, path_);
    ASSERT_TRUE(document_.has_value());
    // The form is given the stored document, the path and the scripted editor's function.
    form_ = std::make_unique<TViewer_form>(*document_, path_, editor_.Function());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // The tests send key clicks and check focus, which only works once this window is active.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  QTableView* Grid() const { return Child<QTableView>(*form_, "Viewer_grid"); }
  QLineEdit* Find() const { return Child<QLineEdit>(*form_, "Find_edit"); }
  void Click(const char* name) const { Child<QPushButton>(*form_, name)->click(); }
  // The short form shown in a row of the grid.
  std::string Short_In_Row(int row) const {
    // Column 0 holds the short form. Reading it through the model gives the text as the grid would
    // show it.
    return Grid()->model()->index(row, 0).data().toString().toStdString();
  }
  // rowAt(0) is the row under the viewport's top pixel, the first visible row.
  std::string Top_Short() const { return Short_In_Row(Grid()->rowAt(0)); }
  std::string Selected_Short() const {
    const auto entry = form_->Selected_Entry();
    // Selected_Entry's index is used as the row. "(none)" makes a missing selection readable in a
    // failure message.
    return entry ? Short_In_Row(static_cast<int>(*entry)) : "(none)";
  }
  // The row shows entry; it is selected and the top row.
  void Expect_Shown(const std::string& short_form, const char* why = "") const {
    EXPECT_EQ(Selected_Short(), short_form) << why;
    EXPECT_EQ(Top_Short(), short_form) << why;
  }
  // A linear search over all rows. A miss records a failure and returns -1.
  int Row_Of(const std::string& short_form) const {
    for (int row = 0; row < Grid()->model()->rowCount(); ++row) {
      if (Short_In_Row(row) == short_form) return row;
    }
    ADD_FAILURE() << short_form << " is not shown";
    return -1;
  }
  void Select(const std::string& short_form) const { Grid()->selectRow(Row_Of(short_form)); }
  // Only direct QLabel children of the status bar are taken, in the order findChildren returns
  // them. The tests expect entries, words, phrases and path, in that order.
  QStringList Panels() const {
    QStringList texts;
    const auto* bar = Child<QStatusBar>(*form_, "Viewer_statusbar");
    for (const QLabel* panel : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      texts.append(panel->text());
    }
    return texts;
  }
  // Closes the window and the document as View_Glossary does.
  void Close() {
    // The window goes first. The document is then closed through the same chooser kind that
    // View_Glossary uses, and Close returning true means the glossary was stored.
    form_.reset();
    // The Glossary_Save chooser is what Close would use to ask for another name; no name is queued
    // on ui_ here.
    Full_Base_file chooser(ui_, settings_, nullptr, Choosers::Glossary_Save);
    EXPECT_TRUE(document_->Close(ui_, settings_, chooser, path_));
  }

  // Declared first, so it exists before settings_ uses its path and is destroyed after every other
  // member.
  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  Scripted_Editor editor_;
  std::string path_;
  // The optional lets the document be opened after construction and kept alive while form_ uses
  // it; form_, declared last, is destroyed first.
  std::optional<Viewer_Document> document_;
  std::unique_ptr<TViewer_form> form_;
};

// test::Fruit_Full holds five entries, so the grid shows six rows counting the empty first one.
TEST_F(ViewerForm, ShowsTheGlossaryUnderItsNameWithTheEmptyEntryFirst) {
  Open(test::Fruit_Full, "fruit.glo");
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Glossary Viewer - fruit"));
  EXPECT_EQ(form_->size(), QSize(622, 417));
  EXPECT_EQ(form_->minimumSize(), QSize(600, 350));
  const QAbstractItemModel* model = Grid()->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Short"));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Expansion"));
  ASSERT_EQ(model->rowCount(), 6);
  EXPECT_EQ(model->columnCount(), 2);
  // Row 0 is the empty entry, with empty text in both columns; the "5 entries" panel does not
  // count it.
  EXPECT_EQ(Short_In_Row(0), "");
  EXPECT_EQ(model->index(0, 1).data().toString(), QString());
  EXPECT_EQ(Short_In_Row(5), "tyvm");
  EXPECT_EQ(model->index(5, 1).data().toString(), QStringLiteral("thank you very much"));
  // On opening, the empty row is both the selected and the top row.
  Expect_Shown("");
  // Four panels: the entry, word and phrase counts, then the path as Qt_Path formats it.
  EXPECT_EQ(Panels(), (QStringList{"5 entries", "2 words", "3 phrases", Qt_Path(path_)}));
  EXPECT_TRUE(Find()->hasFocus()) << "the find box comes first";
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(ViewerForm, ComponentsCarryTheirNamesKeysHintsAndColours) {
  Open(Many_Glossary());
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
  } buttons[] = {
      {"Add_button", "&Add", "Add a glossary entry - Alt+A"},
      {"Delete_button", "&Delete", "Delete the current entry - Alt+D"},
      {"Edit_button", "&Edit", "Edit the current entry - Alt+E"},
      {"Close_button", "&Close", "Close the Glossary Viewer - Alt+C"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    const auto* button = Child<QPushButton>(*form_, b.name);
    EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.hint));
    // toolTipDuration is in milliseconds, so each hint stays for ten seconds.
    EXPECT_EQ(button->toolTipDuration(), 10000);
  }
  EXPECT_EQ(Grid()->toolTip(),
            QStringLiteral("Viewer table - Alt+V\nDouble click on an entry to edit it."));
  EXPECT_EQ(Find()->toolTip(), QStringLiteral("Find an entry whose short form starts\nwith the "
                                              "letters of the Find editor - Alt+F"));
  const struct {
    const char* name;
    QKeySequence key;
  } actions[] = {{"Find_Action", QKeySequence(Qt::ALT | Qt::Key_F)},
                 {"Viewer_Action", QKeySequence(Qt::ALT | Qt::Key_V)},
                 {"NormalSearch_Action", QKeySequence(Qt::Key_F3)},
                 {"ReverseSearch_Action", QKeySequence(Qt::SHIFT | Qt::Key_F3)}};
  for (const auto& a : actions) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(Child<QAction>(*form_, a.name)->shortcut(), a.key);
  }

  const auto* label = Child<QLabel>(*form_, "Find_label");
  EXPECT_EQ(label->text(), QStringLiteral("&Find:"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(form_->palette().color(QPalette::Window), QColor(34, 0, 34));
  EXPECT_EQ(Child<QStatusBar>(*form_, "Viewer_statusbar")->palette().color(QPalette::Window),
            QColor(255, 238, 221));
  // The painted window is sampled on its right edge just below the grid, a spot that must show the
  // window colour.
  const QImage image = form_->grab().toImage();
  EXPECT_EQ(image.pixelColor(form_->width() - 1, Grid()->height() + 1), QColor(34, 0, 34));

  // Alt+V to the grid, Alt+F back to the find box.
  QTest::keyClick(form_.get(), Qt::Key_V, Qt::AltModifier);
  EXPECT_TRUE(Grid()->hasFocus());
  QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(Find()->hasFocus());
  // Escape does not close the viewer.
  QTest::keyClick(Find(), Qt::Key_Escape);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(ViewerForm, TheLayoutKeepsWholeRowsAndTheButtonRowUnderTheGrid) {
  Open(Many_Glossary());
  const QTableView* grid = Grid();
  // r is the row height. The viewport must hold whole rows, and the header is one row high.
  const int r = grid->verticalHeader()->defaultSectionSize();
  // The sizes cover the design size, the minimum and two larger ones.
  for (const QSize size : {QSize(622, 417), QSize(600, 350), QSize(801, 533), QSize(1000, 700)}) {
    SCOPED_TRACE(size.width());
    form_->resize(size);
    // Processing events lets the layout apply the new size before anything is measured.
    QApplication::processEvents();
    const int w = form_->width();
    const int h = form_->height();
    EXPECT_EQ(grid->viewport()->height() % r, 0) << "whole rows only";
    EXPECT_EQ(grid->horizontalHeader()->height(), r);
    EXPECT_EQ(grid->width(), w - 2);
    EXPECT_EQ(grid->columnWidth(0), 100);
    const auto* close = Child<QPushButton>(*form_, "Close_button");
    const int b_w = close->width();
    const int s = Child<QStatusBar>(*form_, "Viewer_statusbar")->height();
    // The button row is centred between the grid and the status bar. For example, with h = 417, a
    // grid 300 high, s = 20 and buttons 25 high, top = 300 + (417 - 300 - 20 - 25) / 2 = 336.
    const int top = grid->height() + (h - grid->height() - s - close->height()) / 2;
    // Delete is centred across the window; for example, w = 622 and b_w = 75 give 311 - 37 = 274,
    // with Add at 197 and Edit at 351, two pixels apart.
    const int delete_left = w / 2 - b_w / 2;
    EXPECT_EQ(Child<QPushButton>(*form_, "Delete_button")->pos(), QPoint(delete_left, top));
    EXPECT_EQ(Child<QPushButton>(*form_, "Add_button")->pos(), QPoint(delete_left - b_w - 2, top));
    EXPECT_EQ(Child<QPushButton>(*form_, "Edit_button")->pos(), QPoint(delete_left + b_w + 2, top));
    // Close sits two pixels from the right edge, whatever the width.
    EXPECT_EQ(close->pos(), QPoint(w - b_w - 2, top));
    // The find box keeps a fixed place and width and is one pixel shorter than the buttons.
    EXPECT_EQ(Find()->geometry(), QRect(49, top, 72, close->height() - 1));
    EXPECT_EQ(Child<QLabel>(*form_, "Find_label")->y(), top);
    EXPECT_EQ(Child<QStatusBar>(*form_, "Viewer_statusbar")->geometry(), QRect(0, h - s, w, s));
    EXPECT_LE(top + close->height(), h - s) << "the buttons stay above the status bar";
  }
  // resize honours the minimum size at once, so the size is checked without processing events.
  form_->resize(300, 200);
  EXPECT_EQ(form_->size(), QSize(600, 350)) << "no smaller than the minimum";
}

TEST_F(ViewerForm, TypingFindsShortFormsFirstThenExpansionsAndScrollsThemToTheTop) {
  Open(Many_Glossary());
  // x30 is the first short form that starts with "x3".
  QTest::keyClicks(Find(), QStringLiteral("x3"));
  Expect_Shown("x30");
  Find()->clear();
  // "TY" matches ty, because case is ignored.
  QTest::keyClicks(Find(), QStringLiteral("TY"));
  Expect_Shown("ty", "letter case does not count");
  Find()->clear();
  // No short form starts with "ooth", so the search turns to the expansions, and "smooth things"
  // contains it.
  QTest::keyClicks(Find(), QStringLiteral("ooth"));
  Expect_Shown("sm", "no short form starts with it: the first expansion that contains it");
  // "oothq" matches nothing, so the selection and the scroll stay on sm.
  QTest::keyClicks(Find(), QStringLiteral("q"));
  Expect_Shown("sm", "nothing found: the table stays");
}

TEST_F(ViewerForm, F3AndEnterFindTheNextShortFormAndThenTheExpansions) {
  Open(Many_Glossary());
  // In byte order the short forms run a, b, gm, sm, ty, tyvm, x00 and on, so "t" first finds ty.
  QTest::keyClicks(Find(), QStringLiteral("t"));
  Expect_Shown("ty");
  // F3 is a window-wide shortcut, and the find box keeps the focus.
  QTest::keyClick(form_.get(), Qt::Key_F3);
  Expect_Shown("tyvm");
  EXPECT_TRUE(Find()->hasFocus());
  // Past the last short form: the first expansion that contains t.
  QTest::keyClick(Find(), Qt::Key_Return);
  Expect_Shown("sm");
  // Backward from the expansions goes on through the short forms from the bottom.
  Grid()->setFocus();
  // Going backward from the expansions reaches the short forms from the bottom, and tyvm is the
  // last one that starts with t.
  QTest::keyClick(form_.get(), Qt::Key_F3, Qt::ShiftModifier);
  Expect_Shown("tyvm");
  EXPECT_TRUE(Find()->hasFocus()) << "Shift+F3 puts the focus into the find box";
  QTest::keyClick(form_.get(), Qt::Key_F3, Qt::ShiftModifier);
  Expect_Shown("ty");
  QTest::keyClick(form_.get(), Qt::Key_F3, Qt::ShiftModifier);
  Expect_Shown("ty", "backward through the short forms stops at the top");
  // Keypad Enter acts like Return. Going forward from ty passes tyvm and sm, then wraps to the
  // next expansion with a t, ty's "thank you".
  QTest::keyClick(Find(), Qt::Key_Enter);
  Expect_Shown("tyvm");
  QTest::keyClick(Find(), Qt::Key_Enter);
  Expect_Shown("sm");
  QTest::keyClick(Find(), Qt::Key_Enter);
  Expect_Shown("ty", "the next expansion with a t");

  // Near the end, where the table cannot scroll an entry up to the top, the
  // entry shown still counts as the top row.
  Find()->clear();
  QTest::keyClicks(Find(), QStringLiteral("x5"));
  EXPECT_EQ(Selected_Short(), "x50");
  EXPECT_NE(Top_Short(), "x50");
  QTest::keyClick(form_.get(), Qt::Key_F3);
  EXPECT_EQ(Selected_Short(), "x51");
  QTest::keyClick(form_.get(), Qt::Key_F3);
  EXPECT_EQ(Selected_Short(), "x52");
}

TEST_F(ViewerForm, NavigationKeysInTheFindBoxGoToTheGrid) {
  Open(Many_Glossary());
  QTest::keyClicks(Find(), QStringLiteral("x10"));
  Expect_Shown("x10");
  // Down in the find box moves the focus to the grid and one row down, from x10 to x11; the find
  // text stays.
  QTest::keyClick(Find(), Qt::Key_Down);
  EXPECT_TRUE(Grid()->hasFocus());
  EXPECT_EQ(Selected_Short(), "x11") << "the key reaches the grid";
  EXPECT_EQ(Find()->text(), QStringLiteral("x10"));

  QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(Find()->hasFocus());
  // PageDown is checked only as "more than two rows further", because a page's length depends on
  // the viewport height.
  QTest::keyClick(Find(), Qt::Key_PageDown);
  EXPECT_TRUE(Grid()->hasFocus());
  EXPECT_GT(Row_Of(Selected_Short()), Row_Of("x11") + 1) << "a page further";

  QTest::keyClick(form_.get(), Qt::Key_F, Qt::AltModifier);
  QTest::keyClick(Find(), Qt::Key_Up);
  EXPECT_TRUE(Grid()->hasFocus());
}

TEST_F(ViewerForm, AddingPutsTheEntryIntoTheGridAndBeforeTheEndLine) {
  Open(test::Fruit_Condensed, "fruit.glo");
  // The queued reply is taken by the next Add and becomes the new entry.
  editor_.replies.push_back({true, "Ab", "about"});
  Click("Add_button");
  ASSERT_EQ(editor_.calls.size(), 1u);
  EXPECT_EQ(editor_.calls[0].mode, Editor_Mode::Add);
  // Add opens the editor with both texts empty.
  EXPECT_EQ(editor_.calls[0].short_form, "");
  EXPECT_EQ(editor_.calls[0].expansion, "");
  // Byte-wise, capital letters sort before lowercase ones, so "Ab" comes before "a" and lands in
  // row 1.
  EXPECT_EQ(Short_In_Row(1), "Ab") << "sorts first byte-wise: right under the empty entry";
  EXPECT_EQ(Selected_Short(), "Ab");
  // The one-word expansion is counted among the words and the two-word one, next, among the
  // phrases.
  EXPECT_EQ(Panels().mid(0, 3), (QStringList{"6 entries", "3 words", "3 phrases"}));

  editor_.replies.push_back({true, "Zb", "Zebra crossing"});
  Click("Add_button");
  EXPECT_EQ(Short_In_Row(2), "Zb") << "byte-wise: after Ab, before a";
  EXPECT_EQ(Panels().mid(0, 3), (QStringList{"7 entries", "3 words", "4 phrases"}));

  // A false reply is a cancel: eight rows stay, the empty one plus seven entries.
  editor_.replies.push_back({false, "no", "never"});
  Click("Add_button");
  EXPECT_EQ(Grid()->model()->rowCount(), 8) << "cancelled: nothing added";

  // The document's lines show where the new entries were written: in new sections just before
  // [end].
  const std::vector<std::string> lines = document_->Glossary_Lines();
  const auto end = std::find(lines.begin(), lines.end(), "[end]");
  ASSERT_GE(end - lines.begin(), 6);
  EXPECT_EQ(std::vector<std::string>(end - 6, end),
            (std::vector<std::string>{"[Words]", "", "Ab\tabout", "[Phrases]", "",
                                      "Zb\tZebra crossing"}));

  // Close writes the file with CRLF line ends; the checks search for whole lines.
  Close();
  const std::string file = Read_File(path_);
  EXPECT_NE(file.find("a\t about\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Zb\tZebra crossing\r\n"), std::string::npos) << file;
}

TEST_F(ViewerForm, EditAndDeleteChangeTheEntrysOwnLine) {
  Open(test::Fruit_Condensed, "fruit.glo");
  // Edit hands the editor the selected entry's texts.
  Select("ty");
  editor_.replies.push_back({true, "tu", "thank you all"});
  Click("Edit_button");
  ASSERT_EQ(editor_.calls.size(), 1u);
  EXPECT_EQ(editor_.calls[0].mode, Editor_Mode::Edit);
  EXPECT_EQ(editor_.calls[0].short_form, "ty");
  EXPECT_EQ(editor_.calls[0].expansion, "thank you");
  // The edited entry is found by its new short form, and its expansion is the replaced one.
  EXPECT_EQ(Grid()->model()->index(Row_Of("tu"), 1).data().toString(),
            QStringLiteral("thank you all"));
  EXPECT_EQ(Panels().mid(0, 3), (QStringList{"5 entries", "2 words", "3 phrases"}));

  // A double click edits too.
  const int row = Row_Of("gm");
  Select("gm");
  editor_.replies.push_back({false, "", ""});
  const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 1));
  // A single click makes the row current first; the double click on the expansion column then
  // opens the editor for gm. The false reply leaves gm unchanged.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(editor_.calls.size(), 2u);
  EXPECT_EQ(editor_.calls[1].short_form, "gm");

  Select("tyvm");
  editor_.replies.push_back({false, "", ""});
  Click("Delete_button");
  // Delete asks through the same editor, in Delete mode. The false reply leaves the row.
  EXPECT_EQ(editor_.calls.back().mode, Editor_Mode::Delete);
  EXPECT_EQ(Grid()->model()->rowCount(), 6) << "cancelled: still there";
  editor_.replies.push_back({true, "", ""});
  // The confirming reply removes tyvm: six rows become five and the phrases go from three to two.
  Click("Delete_button");
  EXPECT_EQ(Grid()->model()->rowCount(), 5);
  EXPECT_EQ(Panels().mid(0, 3), (QStringList{"4 entries", "2 words", "2 phrases"}));
  EXPECT_EQ(Selected_Short(), "tu") << "the row before takes the selection";

  // The empty first row is no entry: neither edited nor deleted.
  Grid()->selectRow(0);
  Click("Edit_button");
  Click("Delete_button");
  EXPECT_EQ(editor_.calls.size(), 4u) << "the editor is not called";
  EXPECT_EQ(Grid()->model()->rowCount(), 5);

  Close();
  const std::string file = Read_File(path_);
  // In the file the edit replaced ty's line, tyvm is gone and the cancelled double-click edit left
  // gm as it was.
  EXPECT_NE(file.find("tu\tthank you all\r\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("tyvm"), std::string::npos) << file;
  EXPECT_NE(file.find("gm\tgood morning\r\n"), std::string::npos) << file;
}

TEST_F(ViewerForm, ALargeGlossaryOpensScrollsAndFinds) {
  // The table is a view over the document: nothing is copied per row. (How
  // fast a million entries open is measured by bench/viewer_bench.)
  std::string text = "[Glossary big   5   6]\r\n\r\n\r\n[Phrases]\r\n\r\n";
  constexpr int Count = 200'000;
  // Reserving up front avoids repeated reallocations while the long text is built.
  text.reserve(static_cast<std::size_t>(Count) * 20);
  for (int i = 0; i < Count; ++i) {
    // Adding one million gives every key seven digits, so byte order equals numeric order, from
    // k1000000 to k1199999.
    const std::string n = std::to_string(1'000'000 + i);
    text += "k" + n + "\tentry " + n + "\r\n";
  }
  text += "\r\n[end]\r\n";
  path_ = dir_.File("big.glo");
  Write_File(path_, text);
  document_ = Viewer_Document::Open(ui_, path_);
  ASSERT_TRUE(document_.has_value());

  form_ = std::make_unique<TViewer_form>(*document_, path_, editor_.Function());
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  // Count entries plus the empty first row.
  EXPECT_EQ(Grid()->model()->rowCount(), Count + 1);
  Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
  QApplication::processEvents();
  // The row under the viewport's last pixel is the last visible one, which must be the last entry
  // once scrolled to the bottom.
  EXPECT_EQ(Short_In_Row(Grid()->rowAt(Grid()->viewport()->height() - 1)), "k1199999");
  // "k115" first matches k1150000, the lowest key with that prefix.
  QTest::keyClicks(Find(), QStringLiteral("k115"));
  Expect_Shown("k1150000");
  EXPECT_EQ(Panels().front(), QStringLiteral("200000 entries"));
}

TEST_F(ViewerForm, TheStatusPanelsGrowToTheirText) {
  // 20,000 phrases: counters wider than the design's 100 pixels.
  std::vector<std::string> lines = {"[Glossary big   5   6]", "", "", "[Phrases]", ""};
  // Twenty thousand six-digit keys, all phrases, make counter texts wider than the panels' design
  // width.
  for (int i = 0; i < 20000; ++i) lines.push_back("p" + std::to_string(100000 + i) + "\tphrase");
  lines.emplace_back("");
  lines.emplace_back("[End]");
  // The long file name forces the path panel to be wide.
  Open(test::Lines(lines), "a glossary with a long name in the panel.glo");
  EXPECT_EQ(Panels().mid(0, 3), (QStringList{"20000 entries", "0 words", "20000 phrases"}));
  EXPECT_GT(form_->width(), 622) << "wider than the design, for the path";
  // The window grew to show the whole path, as far as the screen allows.
  if (form_->width() < QGuiApplication::primaryScreen()->availableGeometry().width()) {
    EXPECT_EQ(Panels().back(), Qt_Path(path_));
  }

  const auto* bar = Child<QStatusBar>(*form_, "Viewer_statusbar");
  const QList<QLabel*> panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 4);
  // A panel counts as whole when its content is at least half the width of an "x" wider than its
  // text, which leaves a small margin.
  const auto whole = [](const QLabel& panel) {
    return panel.contentsRect().width() >=
           panel.fontMetrics().horizontalAdvance(panel.text()) +
               panel.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  };
  int left = 0;
  // Panels start at x = 0 and sit side by side, each at least its design width: 100 for the
  // counters and 50 for the path.
  for (const QLabel* panel : panels) {
    SCOPED_TRACE(panel->text().toStdString());
    EXPECT_EQ(panel->x(), left) << "side by side";
    EXPECT_GE(panel->width(), panel == panels.back() ? 50 : 100) << "at least the design width";
    EXPECT_TRUE(whole(*panel));
    left += panel->width();
  }
  // Together the panels fill the window's width exactly.
  EXPECT_EQ(left, form_->width());

  // Narrowed below what the path needs, the path is shortened in its middle
  // (its file name stays) and shown whole in the tool tip; the counters stay whole.
  form_->resize(600, form_->height());
  QApplication::processEvents();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(whole(*panels[i])) << i;
  const QLabel& path = *panels[3];
  EXPECT_TRUE(whole(path));
  EXPECT_NE(path.text(), Qt_Path(path_));
  // U+2026 is the ellipsis that marks where the middle of the path was cut; the end of the file
  // name stays.
  EXPECT_TRUE(path.text().contains(QChar(0x2026))) << path.text().toStdString();
  EXPECT_TRUE(path.text().endsWith(QStringLiteral("the panel.glo"))) << path.text().toStdString();
  EXPECT_EQ(path.toolTip(), Qt_Path(path_));
}

// --- the whole View command ----------------------------------------------

// Every busy cursor has been taken back.
bool Balanced(const std::string& trace) {
  int depth = 0;
  for (const char change : trace) {
    depth += change == 'B' ? 1 : -1;
    if (depth < 0) return false;
  }
  return depth == 0;
}

class ViewGlossary : public ::testing::Test {
 protected:
  ViewGlossary() {
    Write_File(settings_.Path(), "[Directories]\r\nProgram Directory=" + dir_.Path() + "\r\n");
    // The main window's View button is redirected to View_Glossary with the scripted editor. The
    // path is copied because View_Glossary takes it by non-const reference.
    form_ = Start_Importer(ui_, settings_);
    form_->Set_Viewer([this](const std::string& glossary) {
      std::string path = glossary;
      View_Glossary(form_.get(), ui_, settings_, path, editor_.Function());
    });
  }

  void View(const std::string& path) {
    // The queued name answers the file chooser that the View button opens.
    ui_.Choose_Next(path);
    Child<QPushButton>(*form_, "View_button")->click();
  }

  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  Scripted_Editor editor_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(ViewGlossary, ClosingAtOnceRewritesTheFileCondensed) {
  Write_File(dir_.File("fruit.glo"), test::Fruit_Full);
  bool seen = false;
  int updates = 0;
  // The viewer is modal, so these checks run while it is up and before View returns.
  On_Next_Modal([&](QWidget& window) {
    auto* viewer = qobject_cast<TViewer_form*>(&window);
    ASSERT_NE(viewer, nullptr);
    seen = true;
    EXPECT_EQ(viewer->parentWidget(), form_.get());
    // Balanced here means any busy cursor set while reading was taken back before the window
    // appeared.
    EXPECT_TRUE(Balanced(ui_.Cursor_Trace())) << "no busy cursor while the window is up";
    // "BA" in the trace is a busy cursor followed by its release, around the reading.
    EXPECT_NE(ui_.Cursor_Trace().find("BA"), std::string::npos) << "busy while reading";
    // The redraw count is saved here so that the single redraw after the viewer can be counted.
    updates = ui_.Updates();
    Child<QPushButton>(*viewer, "Close_button")->click();
  });
  View(dir_.File("fruit.glo"));
  EXPECT_TRUE(seen);
  // Closing without changes still rewrites the file, in its condensed form.
  EXPECT_EQ(Read_File(dir_.File("fruit.glo")), test::Fruit_Condensed);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_TRUE(Balanced(ui_.Cursor_Trace()));
  EXPECT_EQ(ui_.Updates(), updates + 1) << "the windows are redrawn after the viewer";
  EXPECT_TRUE(form_->findChildren<TViewer_form*>().isEmpty()) << "the window is destroyed";
}

TEST_F(ViewGlossary, FindAddDeleteAndCloseReachTheFile) {
  Write_File(dir_.File("fruit.glo"), test::Fruit_Full);
  // Two replies: one for the Add and one confirming the Delete.
  editor_.replies.push_back({true, "ab", "about"});
  editor_.replies.push_back({true, "", ""});
  On_Next_Modal([&](QWidget& window) {
    auto* viewer = qobject_cast<TViewer_form*>(&window);
    ASSERT_NE(viewer, nullptr);
    auto* find = Child<QLineEdit>(*viewer, "Find_edit");
    QTest::keyClicks(find, QStringLiteral("t"));
    // After typing "t", the found entry is both the selected and the top one.
    EXPECT_EQ(viewer->Selected_Entry(), viewer->Top_Entry());
    QTest::keyClick(find, Qt::Key_F3);
    QTest::keyClick(find, Qt::Key_F3);
    // After ty and tyvm, the first expansion with a t: thank you.
    const auto* grid = Child<QTableView>(*viewer, "Viewer_grid");
    ASSERT_TRUE(viewer->Selected_Entry().has_value());
    EXPECT_EQ(grid->model()->index(static_cast<int>(*viewer->Selected_Entry()), 1).data(),
              QStringLiteral("thank you"));
    // The Add takes the first reply, ab and about.
    Child<QPushButton>(*viewer, "Add_button")->click();
    // Delete the phrase gm.
    find->clear();
    // Typing "gm" selects gm, so the Delete acts on it and takes the confirming reply.
    QTest::keyClicks(find, QStringLiteral("gm"));
    Child<QPushButton>(*viewer, "Delete_button")->click();
    EXPECT_EQ(editor_.calls.back().short_form, "gm");
    // Five entries: five at the start, plus one added, minus one deleted.
    EXPECT_EQ(Child<QStatusBar>(*viewer, "Viewer_statusbar")
                  ->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)
                  .front()
                  ->text(),
              QStringLiteral("5 entries"));
    Child<QPushButton>(*viewer, "Close_button")->click();
  });
  View(dir_.File("fruit.glo"));
  // Both replies were used up.
  EXPECT_TRUE(editor_.replies.empty());
  // The file has the added entry among the words and no gm line.
  EXPECT_EQ(Read_File(dir_.File("fruit.glo")), test::Lines({
                                                   "[Glossary fruit   5   6]",
                                                   "",
                                                   "",
                                                   "[Words]",
                                                   "",
                                                   "a\t about",
                                                   "a\t apple",
                                                   "b\t banana",
                                                   "",
                                                   "[Phrases]",
                                                   "",
                                                   "ty\tthank you",
                                                   "tyvm\tthank you very much",
                                                   "",
                                                   "",
                                                   "[end]",
                                                   "",
                                                   "",
                                               }));
}

TEST_F(ViewGlossary, AGlossaryThatCannotBeStoredBringsTheViewerBackWithItsChanges) {
  const std::string folder = dir_.File("lists");
  // The glossary sits in its own folder so that removing the folder makes the save on close fail.
  std::filesystem::create_directory(folder);
  Write_File(folder + "/fruit.glo", test::Fruit_Full);
  editor_.replies.push_back({true, "ab", "about"});
  int shown = 0;
  const auto rows = [](const TViewer_form& viewer) {
    return Child<QTableView>(viewer, "Viewer_grid")->model()->rowCount();
  };
  On_Next_Modal([&](QWidget& window) {
    auto* viewer = qobject_cast<TViewer_form*>(&window);
    ASSERT_NE(viewer, nullptr);
    ++shown;
    Child<QPushButton>(*viewer, "Add_button")->click();
    // Seven rows: the empty one, the five entries and the added one.
    EXPECT_EQ(rows(*viewer), 7);
    // The folder goes away while the viewer is open.
    std::filesystem::remove_all(folder);
    // No other name: the viewer comes back.
    ui_.Choose_Next(std::nullopt);
    // Registered before the first close, because that close leads to the second showing. viewer is
    // captured by value so the inner callback can check that it is the same window.
    On_Next_Modal([&, viewer](QWidget& again) {
      auto* same = qobject_cast<TViewer_form*>(&again);
      ASSERT_EQ(same, viewer);
      ++shown;
      EXPECT_EQ(rows(*same), 7) << "the new entry is still there";
      EXPECT_EQ(ui_.Messages().size(), 1u);
      EXPECT_TRUE(Balanced(ui_.Cursor_Trace())) << "no busy cursor while the window is up";
      // Another name this time.
      ui_.Choose_Next(dir_.File("elsewhere.glo"));
      Child<QPushButton>(*same, "Close_button")->click();
    });
    Child<QPushButton>(*viewer, "Close_button")->click();
  });
  View(folder + "/fruit.glo");
  // The same viewer was shown twice.
  EXPECT_EQ(shown, 2);
  ASSERT_GE(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[0].caption, Save_Failed_Caption);
  // The first message carries the save-failed caption and the system's error text after the path.
  EXPECT_NE(ui_.Messages()[0].text.find(folder + "/fruit.glo:\r\nNo such file or directory"),
            std::string::npos)
      << ui_.Messages()[0].text;
  EXPECT_EQ(ui_.Messages().size(), 2u) << "the same message for the second close";
  // Three dialogs: the View file chooser and two Save As dialogs, owned by the main window.
  EXPECT_EQ(ui_.Dialogs().size(), 3u) << "the view dialog and two save dialogs";
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[1].owner, Owner_Of(form_.get()));
  // The added entry reached the new file.
  EXPECT_NE(Read_File(dir_.File("elsewhere.glo")).find("a\t about"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(Balanced(ui_.Cursor_Trace()));
  EXPECT_TRUE(form_->findChildren<TViewer_form*>().isEmpty()) << "the window is destroyed";
}

TEST_F(ViewGlossary, AGlossaryThatCannotBeReadShowsNoWindow) {
  // An empty file cannot be read as a glossary, so a message naming the file is shown.
  Write_File(dir_.File("empty.glo"), "");
  View(dir_.File("empty.glo"));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].text.find("empty.glo"), std::string::npos);
  EXPECT_TRUE(Balanced(ui_.Cursor_Trace()));
  EXPECT_EQ(Read_File(dir_.File("empty.glo")), "") << "nothing is rewritten";
  EXPECT_TRUE(editor_.calls.empty());

  std::string none;
  const std::string trace = ui_.Cursor_Trace();
  // An empty path leaves the messages and the cursor trace unchanged.
  View_Glossary(nullptr, ui_, settings_, none);
  EXPECT_EQ(ui_.Messages().size(), 1u) << "an empty path does nothing";
  EXPECT_EQ(ui_.Cursor_Trace(), trace);
}

}  // namespace
}  // namespace zz::gui
