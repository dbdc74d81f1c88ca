/*
 * Tests the merge dialog's session and the Merge_Files routine against real files in a temporary
 * folder. The fixture builds an INI file, a Glossary folder and a Temp folder, and the Glossary
 * helper writes small full-form glossaries into them. A Merge_dialog is then driven through a
 * Scripted_UI whose queued answers stand for the person: the chosen save file, the chosen folder
 * and the answer to a message box. Each answer must be queued before the call that uses it.
 * Afterwards the tests read back what the UI recorded (file and folder dialogs, messages, window
 * updates) and the bytes written. The later tests call Merge_Files directly, with Scripted_UI
 * subclasses that act during a cursor change to remove a folder or to run a second merge in the
 * middle of the first.
 */
#include "app/merge_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/file_io.h"
#include "io/string_table.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// A glossary in full form with one title and the given phrase lines.
std::string Glossary(const std::string& title, const std::vector<std::string>& phrases) {
  // The title line holds the title and two numeric fields, each padded with three spaces; later
  // tests look for this exact text at the start of the merged output, so the spacing must stay as
  // it is.
  std::vector<std::string> lines = {"[Glossary " + title + "   5   6]", "", "", "[Words]", "", "",
                                    "[Phrases]", ""};
  // Phrase lines go straight after the section header and its blank line, so an empty phrase list
  // leaves a glossary with no entries at all.
  lines.insert(lines.end(), phrases.begin(), phrases.end());
  lines.insert(lines.end(), {"", "", "[end]", "", ""});
  return Lines(lines);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character past each hit, so overlapping occurrences count: Count("aaa",
  // "aa") is 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MergeSession : public ::testing::Test {
 protected:
  // dir_ is declared before settings_ and folders_, so the temporary folder exists when settings_
  // is built from its paths; reordering the members would break this.
  MergeSession() : settings_(dir_.File("RARUDADE.INI"), dir_.Path()) {
    folders_.glossary = dir_.File("Glossary");
    folders_.temp = dir_.File("Temp");
    // Both folders must exist before a dialog lists the glossary folder, and Temp_Left relies on
    // the Temp folder existing, because std::filesystem::is_empty throws on a missing path.
    std::filesystem::create_directories(folders_.glossary);
    std::filesystem::create_directories(folders_.temp);
    // Full form, so that the merged weights can be read in the output.
    settings_.Write_String(Setting::Comments, "1");
  }
  // Paths are joined with "/", the same separator the dialog's "Folder: …/" status text shows.
  std::string Glo(const std::string& name) const { return folders_.glossary + "/" + name; }
  // Files left in the Temp folder.
  bool Temp_Left() const { return !std::filesystem::is_empty(folders_.temp); }

  Temp_Dir dir_;
  Settings_File settings_;
  Working_Folders folders_;
  Scripted_UI ui_;
  // The owner is the scripted UI's own address, which lets tests check that each dialog was given
  // this owner.
  Owner owner_ = &ui_;
};

// Two glossaries share one phrase with weights 5 and 7; the merge must keep both title lines in
// list order and hold the phrase once, with the weights added.
TEST_F(MergeSession, SaveMergesRepeatedPhrasesAndKeepsBothTitles) {
  Write_File(Glo("alpha.glo"), Glossary("alpha", {"{   5    30} gm\tgood morning"}));
  Write_File(Glo("beta.glo"), Glossary("beta", {"{   7    30} gm\tgood morning"}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  ASSERT_EQ(dialog.Input_Captions(), (std::vector<std::string>{"alpha", "beta"}));
  // Before anything is added the next step is Select, and an empty merge list cannot be saved.
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Select);
  EXPECT_EQ(dialog.Status_Left(), "Folder: " + folders_.glossary + "/");
  EXPECT_FALSE(dialog.Can_Save());

  // Add takes row indexes into the input list; after it the next step is ordering and saving.
  dialog.Add({0, 1});
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Order_Save);
  const std::string output = dir_.File("merged.glo");
  // The queued answer is taken by the save chooser that Save opens, so it has to come before Save.
  ui_.Choose_Next(output);
  ASSERT_TRUE(dialog.Save());

  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(ui_.Dialogs()[0].mode, File_Dialog::Mode::Save);
  EXPECT_EQ(ui_.Dialogs()[0].owner, owner_);
  EXPECT_EQ(ui_.Updates(), 1) << "the windows are drawn again before the merge";
  const std::string merged = Read_File(output);
  EXPECT_TRUE(merged.starts_with("[Glossary alpha   5   6]\r\n[Glossary beta   5   6]\r\n"))
      << merged;
  EXPECT_EQ(Count(merged, "gm\tgood morning"), 1u);
  // 5 + 7 = 12, right-aligned in the same four-character field that the inputs write as "{   5".
  EXPECT_NE(merged.find("{  12 "), std::string::npos) << merged;
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(dialog.Merged_Names(), "alpha, beta");
  EXPECT_EQ(dialog.Output_Path(), output);
  EXPECT_EQ(dialog.Status_Right(), "Glossary: " + output);
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Done);
  // Merge_Result pairs the joined names with the output path, the same two values the separate
  // getters return.
  EXPECT_EQ(dialog.Merge_Result(), std::make_pair(std::string("alpha, beta"), output));
  // The temporary file used for the merge is gone after a successful save.
  EXPECT_FALSE(Temp_Left());
}

TEST_F(MergeSession, SaveCondensesUnlessTheSettingsKeepFullForm) {
  // A Comments value of "0" overrides the fixture's full form. The condensed output then has no
  // statistics braces anywhere, and the entry line stands alone between line ends.
  settings_.Write_String(Setting::Comments, "0");
  Write_File(Glo("alpha.glo"), Glossary("alpha", {"{   5    30} gm\tgood morning"}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  dialog.Add({0});
  ui_.Choose_Next(dir_.File("merged.glo"));
  ASSERT_TRUE(dialog.Save());
  const std::string merged = Read_File(dir_.File("merged.glo"));
  EXPECT_NE(merged.find("\r\ngm\tgood morning\r\n"), std::string::npos) << merged;
  EXPECT_EQ(merged.find('{'), std::string::npos);
}

// Only files ending in .glo in any letter case are listed, with just the last extension removed. A
// .txt file, a hidden name, a bare "glo" with no extension, an empty file and a folder named like
// a glossary are all left out. In case-insensitive order "a.b" comes before "Alpha" because '.'
// sorts below 'l'.
TEST_F(MergeSession, InputListHoldsTheVisibleNonEmptyGlossariesInCaseInsensitiveOrder) {
  const std::string body = Glossary("x", {});
  for (const char* name : {"beta.glo", "Alpha.glo", "gamma.GLO", "a.b.glo", "notes.txt",
                           ".hidden.glo", "glo"}) {
    Write_File(Glo(name), body);
  }
  Write_File(Glo("empty.glo"), "");
  std::filesystem::create_directories(Glo("folder.glo"));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  EXPECT_EQ(dialog.Input_Captions(),
            (std::vector<std::string>{"a.b", "Alpha", "beta", "gamma"}));
}

// Row 1 is the caption "a.b". Merging it must use a.b.glo, so the output holds only the dotted
// title and never the plain one from a.glo.
TEST_F(MergeSession, NamesWithDotsMergeTheListedFile) {
  Write_File(Glo("a.b.glo"), Glossary("dotted", {"{   5    30} gm\tgood morning"}));
  Write_File(Glo("a.glo"), Glossary("plain", {"{   5    15} ty\tthank you"}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  ASSERT_EQ(dialog.Input_Captions(), (std::vector<std::string>{"a", "a.b"}));
  dialog.Add({1});
  EXPECT_EQ(dialog.Merge_Paths(), (std::vector<std::string>{Glo("a.b.glo")}));
  ui_.Choose_Next(dir_.File("out.glo"));
  ASSERT_TRUE(dialog.Save());
  const std::string merged = Read_File(dir_.File("out.glo"));
  EXPECT_NE(merged.find("[Glossary dotted"), std::string::npos);
  EXPECT_EQ(merged.find("[Glossary plain"), std::string::npos);
  EXPECT_EQ(dialog.Merged_Names(), "a.b");
}

// The first Add takes its rows in top order, ignoring the repeated 0 and the out-of-range 7, so
// rows 0 and 2 go in. The expected list shows that row 0 is ALPHA.glo. In the second Add, rows 0
// and 2 are already present, and row 1 (alpha.glo), which differs from ALPHA.glo only in letter
// case, is not added again.
TEST_F(MergeSession, AGlossaryAddedTwiceIsListedOnce) {
  Write_File(Glo("alpha.glo"), Glossary("a", {}));
  Write_File(Glo("ALPHA.glo"), Glossary("b", {}));
  Write_File(Glo("beta.glo"), Glossary("c", {}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  ASSERT_EQ(dialog.Input_Captions().size(), 3u);
  dialog.Add({2, 0, 0, 7});  // rows come from the top; duplicates and strays are ignored
  dialog.Add({0, 1, 2});
  EXPECT_EQ(dialog.Merge_Paths(), (std::vector<std::string>{Glo("ALPHA.glo"), Glo("beta.glo")}));
}

// Back removes the selected rows and returns the row to select: the row that followed the last
// removed one, counted in the shortened list. Removing {1, 3} from a–e leaves a, c, e; e followed
// d and is now row 2. When nothing follows, as with {4} or {3, 4}, the new last row is chosen. An
// out-of-range or empty selection removes nothing and returns no row.
TEST_F(MergeSession, BackSelectsWhatFollowedTheLastRemovedRow) {
  for (const char* name : {"a.glo", "b.glo", "c.glo", "d.glo", "e.glo"}) {
    Write_File(Glo(name), Glossary("x", {}));
  }
  struct Case {
    std::vector<std::size_t> removed;
    std::vector<std::string> left;
    std::optional<std::size_t> selected;
  };
  const std::vector<Case> cases = {
      {{1, 3}, {"a", "c", "e"}, 2},
      {{0, 1}, {"c", "d", "e"}, 0},
      {{4}, {"a", "b", "c", "d"}, 3},
      {{3, 4}, {"a", "b", "c"}, 2},
      {{0}, {"b", "c", "d", "e"}, 0},
      {{9}, {"a", "b", "c", "d", "e"}, std::nullopt},
      {{}, {"a", "b", "c", "d", "e"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.removed));
    Merge_dialog dialog(ui_, settings_, folders_, owner_);
    // Each case starts from a fresh dialog holding all five glossaries, so the cases do not affect
    // one another.
    dialog.Add({0, 1, 2, 3, 4});
    EXPECT_EQ(dialog.Back(c.removed), c.selected);
    std::vector<std::string> left;
    for (const std::string& path : dialog.Merge_Paths()) left.push_back(Glossary_Display_Name(path));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Order_Save);
  }
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  dialog.Add({0, 1});
  // Emptying the merge list returns no row and sends the next step back to Select.
  EXPECT_EQ(dialog.Back({0, 1}), std::nullopt);
  EXPECT_TRUE(dialog.Merge_Paths().empty());
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Select);
}

// Adding an empty selection still advances the step, so Back with nothing selected must be able to
// return to Select when the list is empty.
TEST_F(MergeSession, BackOnAnEmptyMergeListAsksForASelectionAgain) {
  Write_File(Glo("alpha.glo"), Glossary("alpha", {}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  dialog.Add({});  // Add with nothing selected still shows the next step
  ASSERT_EQ(dialog.Next_Step_Id(), Next_Step::Order_Save);
  ASSERT_TRUE(dialog.Merge_Paths().empty());
  EXPECT_EQ(dialog.Back({}), std::nullopt);
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Select);

  // With items left and nothing selected, Back changes nothing.
  dialog.Add({0});
  EXPECT_EQ(dialog.Back({}), std::nullopt);
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Order_Save);
  EXPECT_EQ(dialog.Back({0}), std::nullopt);
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Select);
}

// Up and Down move only the lowest selected index, one place. A row already at the edge stays
// where it is and is still returned: with {2, 1, 0} going up, row 0 cannot move and 0 comes back.
// With {1, 2}, row 1 moves in both directions. An empty or out-of-range selection returns no row
// and changes nothing.
TEST_F(MergeSession, UpAndDownMoveOnlyTheFirstSelectedRow) {
  for (const char* name : {"a.glo", "b.glo", "c.glo"}) Write_File(Glo(name), Glossary("x", {}));
  struct Case {
    bool up;
    std::vector<std::size_t> selected;
    std::vector<std::string> order;
    std::optional<std::size_t> now_selected;
  };
  const std::vector<Case> cases = {
      {true, {0}, {"a", "b", "c"}, 0},
      {false, {2}, {"a", "b", "c"}, 2},
      {true, {2}, {"a", "c", "b"}, 1},
      {false, {0}, {"b", "a", "c"}, 1},
      {true, {2, 1, 0}, {"a", "b", "c"}, 0},
      {true, {1, 2}, {"b", "a", "c"}, 0},
      {false, {1, 2}, {"a", "c", "b"}, 2},
      {true, {}, {"a", "b", "c"}, std::nullopt},
      {false, {3}, {"a", "b", "c"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selected) + (c.up ? " up" : " down"));
    Merge_dialog dialog(ui_, settings_, folders_, owner_);
    dialog.Add({0, 1, 2});
    EXPECT_EQ(c.up ? dialog.Up(c.selected) : dialog.Down(c.selected), c.now_selected);
    std::vector<std::string> order;
    for (const std::string& path : dialog.Merge_Paths()) order.push_back(Glossary_Display_Name(path));
    EXPECT_EQ(order, c.order);
  }
}

// Save with an empty merge list returns false before any chooser is shown. After one successful
// save, a second save that is cancelled at the chooser keeps the first result, status, step and
// file bytes unchanged.
TEST_F(MergeSession, CancelAtTheSaveChooserChangesNothing) {
  Write_File(Glo("alpha.glo"), Glossary("alpha", {"{   5    30} gm\tgood morning"}));
  Write_File(Glo("beta.glo"), Glossary("beta", {}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  EXPECT_FALSE(dialog.Save());  // an empty Merge list: nothing happens at all
  EXPECT_TRUE(ui_.Dialogs().empty());
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Select);

  dialog.Add({0});
  const std::string first = dir_.File("first.glo");
  ui_.Choose_Next(first);
  ASSERT_TRUE(dialog.Save());
  const std::string first_bytes = Read_File(first);

  dialog.Add({1});
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(dialog.Save());
  EXPECT_EQ(dialog.Merge_Result(), std::make_pair(std::string("alpha"), first));
  EXPECT_EQ(dialog.Status_Right(), "Glossary: " + first);
  EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Done);
  EXPECT_EQ(Read_File(first), first_bytes);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_FALSE(Temp_Left());
}

// Each answer gets its own output folder and UI, so message counts and file contents belong to
// that run alone. OK overwrites the read-only file. Cancel stores under merged2.glo beside it and
// leaves the "old" bytes alone.
TEST_F(MergeSession, AReadOnlyOutputAsksTheQuestion) {
  Write_File(Glo("alpha.glo"), Glossary("alpha", {"{   5    30} gm\tgood morning"}));
  for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
    SCOPED_TRACE(answer == Answer::Cancel ? "Cancel" : "OK");
    Temp_Dir out;
    const std::string output = out.File("merged.glo");
    Write_File(output, "old");
    test::Set_Read_Only(output, true);
    Scripted_UI ui;
    Merge_dialog dialog(ui, settings_, folders_, owner_);
    dialog.Add({0});
    ui.Choose_Next(output);
    ui.Answer_Next(answer);
    ASSERT_TRUE(dialog.Save());
    ASSERT_EQ(ui.Messages().size(), 1u);  // asked once: the condensing step is not asked again
    EXPECT_EQ(ui.Messages()[0].caption, "Save the file");
    // The name that Cancel leads to is the chosen name with "2" added before the extension.
    const std::string stored = answer == Answer::Cancel ? out.File("merged2.glo") : output;
    EXPECT_EQ(dialog.Output_Path(), stored);
    EXPECT_EQ(dialog.Status_Right(), "Glossary: " + stored);
    EXPECT_TRUE(Read_File(stored).starts_with("[Glossary alpha"));
    EXPECT_EQ(Read_File(output) == "old", answer == Answer::Cancel);
    EXPECT_FALSE(Temp_Left());
  }
}

// A Scripted_UI that takes a folder away when the work after a file dialog
// starts (its busy cursor): the save dialog refuses a folder that does not
// exist, so a chosen folder must go after the choice for a copy to meet a
// missing one.
class Folder_Removing_UI : public Scripted_UI {
 public:
  // The choice is marked before the base class answers it, so any busy cursor from then on may
  // remove the folder.
  std::optional<File_Choice> Choose_File(const File_Dialog& dialog) override {
    chosen_ = true;
    return Scripted_UI::Choose_File(dialog);
  }
  void Busy_Cursor() override {
    // Before a file has been chosen, busy cursors leave the folders alone. After that, every busy
    // cursor removes the folder again; remove_all on a path that is already gone does nothing.
    if (chosen_ && !remove.empty()) std::filesystem::remove_all(remove);
    Scripted_UI::Busy_Cursor();
  }
  std::string remove;

 private:
  bool chosen_ = false;
};

// Two failures are checked: a rebuild of an input that is not a glossary, and a copy into a folder
// removed after it was chosen. Each must report a message with the expected caption and must leave
// no temporary file and no output. The chosen path is still kept as Output_Path, the right status
// is empty, and the step is Done.
TEST_F(MergeSession, TheTemporaryFileGoesOnEveryFailure) {
  Write_File(Glo("good.glo"), Glossary("good", {}));
  Write_File(Glo("junk.glo"), "not a glossary at all");
  struct Case {
    const char* what;
    std::size_t row;
    std::string output;
    std::string message_caption;
  };
  const std::vector<Case> cases = {
      {"rebuild fails", 1, dir_.File("out.glo"), "Attempt to open Glossary fails"},
      {"copy fails", 0, dir_.File("missing/out.glo"), std::string(String_Text(212))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder_Removing_UI ui;
    // The output's folder must exist when the chooser runs; for the copy case the UI removes it
    // later, during the work.
    std::filesystem::create_directories(std::filesystem::path(c.output).parent_path());
    if (c.output == dir_.File("missing/out.glo")) ui.remove = dir_.File("missing");
    Merge_dialog dialog(ui, settings_, folders_, owner_);
    dialog.Add({c.row});
    ui.Choose_Next(c.output);
    EXPECT_FALSE(dialog.Save());
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().caption, c.message_caption);
    EXPECT_FALSE(Temp_Left());
    EXPECT_FALSE(File_Exists(c.output));
    EXPECT_EQ(dialog.Output_Path(), c.output);
    EXPECT_EQ(dialog.Status_Right(), "");
    EXPECT_EQ(dialog.Next_Step_Id(), Next_Step::Done);
  }
}

// A cancelled folder choice returns false and keeps the current folder. A chosen folder refills
// the input list, while the merge list keeps what was added from the earlier folder, so paths from
// two folders can be merged together.
TEST_F(MergeSession, ChangeFolderRefillsTheInputListAndKeepsTheMergeList) {
  Write_File(Glo("alpha.glo"), Glossary("alpha", {}));
  const std::string other = dir_.File("Other");
  std::filesystem::create_directories(other);
  Write_File(other + "/zeta.glo", Glossary("zeta", {}));
  Merge_dialog dialog(ui_, settings_, folders_, owner_);
  dialog.Add({0});

  ui_.Choose_Folder_Next(std::nullopt);
  EXPECT_FALSE(dialog.Change_Folder());
  EXPECT_EQ(dialog.Input_Folder(), folders_.glossary + "/");

  ui_.Choose_Folder_Next(other);
  EXPECT_TRUE(dialog.Change_Folder());
  EXPECT_EQ(dialog.Input_Folder(), other + "/");
  EXPECT_EQ(dialog.Status_Left(), "Folder: " + other + "/");
  EXPECT_EQ(dialog.Input_Captions(), (std::vector<std::string>{"zeta"}));
  dialog.Add({0});
  EXPECT_EQ(dialog.Merge_Paths(), (std::vector<std::string>{Glo("alpha.glo"), other + "/zeta.glo"}));
  ASSERT_EQ(ui_.Folder_Dialogs().size(), 2u);
  for (const Folder_Dialog& shown : ui_.Folder_Dialogs()) {
    // Every folder dialog starts at the configured glossary folder, not at the folder last chosen.
    EXPECT_EQ(shown.folder, folders_.glossary);  // every press starts at the glossary folder
    EXPECT_EQ(shown.owner, owner_);
  }

  dialog.Set_Folder(dir_.File("gone"));  // cannot be opened: the list stays
  EXPECT_EQ(dialog.Input_Captions(), (std::vector<std::string>{"zeta"}));
  // An empty folder name goes back to the configured glossary folder and lists it again.
  dialog.Set_Folder("");
  EXPECT_EQ(dialog.Input_Folder(), folders_.glossary + "/");
  EXPECT_EQ(dialog.Input_Captions(), (std::vector<std::string>{"alpha"}));
}

// Names are joined with ", " up to 260 characters, and only whole names are kept, followed by an
// ellipsis. Two 129-character names make 129 + 2 + 129 = 260 and fit exactly; one more character
// gives 261, so only the first name and the ellipsis remain. Three 100-character names would need
// 304, so two are kept. A single 300-character name is cut to 259 characters plus the ellipsis.
TEST(MergedNames, JoinedAndCutAtANameBoundary) {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string n100(100, 'n');
  const std::string m129(129, 'm');
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::string joined;
  };
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"two", {"a", "b"}, "a, b"},
      {"exactly the limit", {m129, m129}, m129 + ", " + m129},
      {"one over", {m129, m129 + "x"}, m129 + ellipsis},
      {"third name left out", {n100, n100, n100}, n100 + ", " + n100 + ellipsis},
      {"one long name", {std::string(300, 'l')}, std::string(259, 'l') + ellipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Join_Merged_Names(c.names), c.joined);
  }
  // Characters count, not bytes: 130 two-byte characters are 130.
  std::string e_acute;
  // Each of these characters is two bytes: 130 + 2 + 130 = 262 characters is over the limit, while
  // 130 + 2 + 1 = 133 fits.
  for (int i = 0; i < 130; ++i) e_acute += "\xC3\xA9";
  EXPECT_EQ(Join_Merged_Names({e_acute, e_acute}), e_acute + ellipsis);
  EXPECT_EQ(Join_Merged_Names({e_acute, "x"}), e_acute + ", x");
  const std::string cut = Join_Merged_Names({e_acute + e_acute + e_acute});
  // Three copies are 390 characters. They are cut to 259, which is 518 bytes, plus the 3-byte
  // ellipsis, giving 521 bytes.
  EXPECT_EQ(cut.size(), 259u * 2 + 3);  // 259 whole characters and the ellipsis
}

}  // namespace
}  // namespace zz

namespace zz {
namespace {

// Merge_Files creates its temporary file in the Temp folder named in the settings. A missing
// folder fails before anything is written, leaves the names argument as it was and creates no
// output. An existing folder is used and then left empty.
TEST(MergeFiles, TheTemporaryFileFollowsTheSettings) {
  Temp_Dir dir;
  Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  Write_File(dir.File("a.glo"), Glossary("a", {"{   5    30} gm\tgood morning"}));
  const std::vector<std::string> inputs = {dir.File("a.glo")};

  // A configured Temp folder that is missing: the merge cannot work there.
  // The message names the output; the detail says why and where.
  settings.Write_String(Setting::Temp_Directory.key, dir.File("no temp"));
  Scripted_UI ui;
  std::string output = dir.File("out.glo");
  std::string names = "before";
  EXPECT_FALSE(Merge_Files(ui, settings, inputs, output, Glossary_Form::Full, names));
  ASSERT_EQ(ui.Messages().size(), 1u);
  // The message text names the output, while the detail adds the system's reason and the
  // configured Temp folder.
  EXPECT_EQ(ui.Messages()[0].text, "Error in file: " + output);
  EXPECT_EQ(ui.Messages()[0].caption, "Opening File Fails");
  EXPECT_EQ(ui.Messages()[0].detail, output +
                                         ": No such file or directory (creating the merge's "
                                         "temporary file in " +
                                         dir.File("no temp") + ")");
  EXPECT_EQ(names, "before");
  EXPECT_FALSE(File_Exists(output));

  // An existing folder: the merge runs there and leaves nothing behind.
  std::filesystem::create_directories(dir.File("tmp"));
  settings.Write_String(Setting::Temp_Directory.key, dir.File("tmp"));
  ASSERT_TRUE(Merge_Files(ui, settings, inputs, output, Glossary_Form::Full, names));
  EXPECT_EQ(names, "a");
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));

  // A missing input stops the merge before anything is written, naming it.
  Scripted_UI refused;
  std::string other = dir.File("other.glo");
  EXPECT_FALSE(Merge_Files(refused, settings, {dir.File("a.glo"), dir.File("missing.glo")}, other,
                           Glossary_Form::Full, names));
  ASSERT_EQ(refused.Messages().size(), 1u);
  EXPECT_EQ(refused.Messages()[0].text, "Error in file: " + dir.File("missing.glo"));
  EXPECT_EQ(refused.Messages()[0].detail, dir.File("missing.glo") + ": No such file or directory");
  EXPECT_FALSE(File_Exists(other));
  // The failed merge into other.glo left the earlier output alone.
  EXPECT_TRUE(Read_File(output).starts_with("[Glossary a   5   6]"));
}

// A file named as the merge's temporary file once was is a file like any
// other: it may be an input or the output, and a merge beside it leaves it be.
TEST(MergeFiles, AFileOfTheOldTemporaryNameIsJustAFile) {
  // Settings here are const and name no Temp folder, so the merge works with its default location.
  // The name tested is the one the comment above calls the old temporary name.
  Temp_Dir dir;
  const Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  const std::string old_temp = dir.File("$merge$.glo");
  const std::string body = Glossary("a", {"{   5    30} gm\tgood morning"});
  Write_File(dir.File("a.glo"), body);
  for (const bool as_output : {false, true}) {
    SCOPED_TRACE(as_output ? "output" : "input");
    // Rewritten on every pass, because the output pass overwrites it.
    Write_File(old_temp, Glossary("mine", {}));
    Scripted_UI ui;
    std::string output = as_output ? old_temp : dir.File("out.glo");
    const std::vector<std::string> inputs =
        as_output ? std::vector<std::string>{dir.File("a.glo")}
                  : std::vector<std::string>{dir.File("a.glo"), old_temp};
    std::string names;
    ASSERT_TRUE(Merge_Files(ui, settings, inputs, output, Glossary_Form::Full, names));
    EXPECT_TRUE(ui.Messages().empty());
    // As an input, the file's caption appears in the joined names like any other glossary's.
    EXPECT_EQ(names, as_output ? "a" : "a, $merge$");
    EXPECT_TRUE(Read_File(output).starts_with("[Glossary a   5   6]\r\n"));
    EXPECT_EQ(Read_File(old_temp).starts_with("[Glossary mine"), !as_output);
  }
  // Nothing of the merges' own is left.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    // Fails on any entry in the folder whose name begins with ".zz-".
    EXPECT_FALSE(entry.path().filename().string().starts_with(".zz-")) << entry.path();
  }
}

// A front end during whose first pause (the arrow cursor after the rebuild,
// when the merged glossary waits in the temporary file to be copied) another
// merge runs in the same Temp folder, as another copy of the program would.
class Merging_Meanwhile : public Scripted_UI {
 public:
  // The other merge runs once, at the first arrow cursor of this UI only. std::exchange clears the
  // member before the call, so later arrow cursors do not run it again.
  explicit Merging_Meanwhile(std::function<void()> other_merge)
      : other_merge_(std::move(other_merge)) {}
  void Arrow_Cursor() override {
    Scripted_UI::Arrow_Cursor();
    if (other_merge_) std::exchange(other_merge_, nullptr)();
  }

 private:
  std::function<void()> other_merge_;
};

// Two merges share one Temp folder, and the second runs while the first has its result waiting to
// be copied. Each output must hold only its own glossary's entries, and the folder must be empty
// afterwards.
TEST(MergeFiles, TwoMergesAtOnceKeepTheirOwnEntries) {
  Temp_Dir dir;
  Settings_File settings(dir.File("RARUDADE.INI"), dir.Path());
  std::filesystem::create_directories(dir.File("Temp"));
  settings.Write_String(Setting::Temp_Directory.key, dir.File("Temp"));
  Write_File(dir.File("a.glo"), Glossary("a", {"{   5    30} gm\tgood morning"}));
  Write_File(dir.File("b.glo"), Glossary("b", {"{   5    30} gn\tgood night"}));
  std::string first_output = dir.File("first.glo");
  std::string second_output = dir.File("second.glo");
  bool second_merged = false;
  // The second merge reports through its own Scripted_UI, so its cursor changes never reach the
  // callback.
  Merging_Meanwhile ui([&] {
    Scripted_UI other;
    std::string names;
    second_merged = Merge_Files(other, settings, {dir.File("b.glo")}, second_output,
                                Glossary_Form::Full, names);
  });
  std::string names;
  // On failure, the first message's text is printed to say why.
  ASSERT_TRUE(
      Merge_Files(ui, settings, {dir.File("a.glo")}, first_output, Glossary_Form::Full, names))
      << (ui.Messages().empty() ? "" : ui.Messages()[0].text);
  ASSERT_TRUE(second_merged);
  const std::string first = Read_File(first_output);
  const std::string second = Read_File(second_output);
  EXPECT_TRUE(first.starts_with("[Glossary a ") && first.find("good morning") != std::string::npos)
      << first;
  EXPECT_EQ(first.find("good night"), std::string::npos) << first;
  EXPECT_TRUE(second.starts_with("[Glossary b ") && second.find("good night") != std::string::npos)
      << second;
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("Temp")));
}

}  // namespace
}  // namespace zz
