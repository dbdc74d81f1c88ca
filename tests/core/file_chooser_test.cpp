/*
 * Checks the file chooser by scripting a UI that records every dialog it is asked to show and
 * replies with a queued path or a cancel. Each test queues a reply with Choose_Next, calls
 * Ask_Open_Name or Ask_Save_Name, then checks the recorded dialog's mode, owner, title, folder,
 * file name and filters. A confirmed choice is written to the settings file under Last_Use and
 * Directories, and choosers of one kind share those keys; a cancel writes nothing. Filter text is
 * split into description and pattern pairs by the static Parse_Filter.
 */
#include "core/file_chooser.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Scripted_UI;
using test::Temp_Dir;

// Each test gets a fresh temporary folder holding its settings file, so remembered names never
// carry over between tests; settings_ must be declared after dir_ because members initialize in
// declaration order and it uses dir_.
class FileChooser : public ::testing::Test {
 protected:
  // Reads a stored value and returns "(none)" when the key is absent, so a test can tell an
  // unwritten key from an empty one.
  std::string Read(std::string_view section, const std::string& key) {
    return settings_.Read_String(section, key, "(none)", Chooser_Capacity);
  }

  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  // Only its address is used: the dialog must carry &owner_ as its owner.
  int owner_ = 0;
};

TEST_F(FileChooser, TheFirstDialogStartsInTheKindsFolderWithAnEmptyName) {
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Formula);
  // nullopt scripts a cancel, so Ask_Open_Name returns false and nothing is recorded.
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(chooser.Ask_Open_Name());
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  const File_Dialog& dialog = ui_.Dialogs()[0];
  EXPECT_EQ(dialog.mode, File_Dialog::Mode::Open);
  EXPECT_EQ(dialog.owner, &owner_);
  EXPECT_EQ(dialog.title, "Select a Text File Containing Formulas");
  // With no program folder stored, the start folder is built under the folder the settings file
  // was given, ending in the kind's Formula subfolder.
  EXPECT_EQ(dialog.folder, dir_.File("Zididi Zezuve/Formula"));
  EXPECT_EQ(dialog.file_name, "");
  EXPECT_EQ(dialog.default_extension, "txt");
  EXPECT_EQ(dialog.filter_index, 1);
  ASSERT_EQ(dialog.filters.size(), 2u);
  EXPECT_EQ(dialog.filters[0].description, "Text Files (*.txt)");
  EXPECT_EQ(dialog.filters[0].patterns, "*.TXT");
  EXPECT_EQ(dialog.filters[1].description, "All Files (*.*)");
  EXPECT_EQ(dialog.filters[1].patterns, "*.*");
  EXPECT_EQ(Read(Setting::Last_Use, "Formula Name"), "(none)") << "a cancel records nothing";

  // The program folder of the settings file decides the default.
  settings_.Write_String(Setting::Program_Directory.key, "/opt/vn");
  ui_.Choose_Next(std::nullopt);
  chooser.Ask_Open_Name();
  // Dialogs() keeps every dialog in call order, so index 1 is the second call; the stored program
  // folder now replaces the default base.
  EXPECT_EQ(ui_.Dialogs()[1].folder, "/opt/vn/Formula");
}

TEST_F(FileChooser, AConfirmedChoiceIsRecordedForEveryChooserOfTheKind) {
  // View and Glossary_Save are two choosers of the glossary kind, so a choice made through one is
  // seen by the other.
  Full_Base_file view(ui_, settings_, &owner_, Choosers::View);
  Full_Base_file save(ui_, settings_, &owner_, Choosers::Glossary_Save);
  ui_.Choose_Next("/home/u/lists/fruit.glo");
  ASSERT_TRUE(view.Ask_Open_Name());
  EXPECT_EQ(view.Current_Name(), "/home/u/lists/fruit.glo");
  EXPECT_EQ(Read(Setting::Last_Use, "Glossary Name"), "/home/u/lists/fruit.glo");
  // The stored directory is the chosen path with its last component removed.
  EXPECT_EQ(Read(Setting::Directories, "Glossary Directory"), "/home/u/lists");

  // The next glossary save dialog opens there, proposing *.glo when given no name.
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(save.Ask_Save_Name(""));
  EXPECT_EQ(ui_.Dialogs()[1].mode, File_Dialog::Mode::Save);
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[1].folder, "/home/u/lists");
  // An empty proposed name is shown as the kind's wildcard pattern.
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "*.glo");

  // A file in the root keeps the root's separator.
  ui_.Choose_Next("/fruit.glo");
  ASSERT_TRUE(save.Ask_Save_Name("fruit.glo"));
  EXPECT_EQ(ui_.Dialogs()[2].file_name, "fruit.glo");
  // Trace: removing "fruit.glo" from "/fruit.glo" would leave nothing, so the root "/" is stored
  // instead.
  EXPECT_EQ(Read(Setting::Directories, "Glossary Directory"), "/");
}

TEST_F(FileChooser, TheNextOpenDialogShowsTheLastChoiceOrTheProposal) {
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Scriblet);
  ui_.Choose_Next("/data/scrib.pdb");
  ASSERT_TRUE(chooser.Ask_Open_Name());
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(chooser.Ask_Open_Name());
  // After a confirmed open, the next dialog shows the last chosen path as its name and that path's
  // folder as its start folder.
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "/data/scrib.pdb");
  EXPECT_EQ(ui_.Dialogs()[1].folder, "/data");
  EXPECT_EQ(chooser.Current_Name(), "") << "a cancelled dialog leaves no current name";

  // A proposed name overrides what the next dialog shows, even after a cancel has cleared the
  // current name.
  chooser.Set_Proposed_Name("/data/other.pdb");
  ui_.Choose_Next(std::nullopt);
  chooser.Ask_Open_Name();
  EXPECT_EQ(ui_.Dialogs()[2].file_name, "/data/other.pdb");
}

TEST_F(FileChooser, FiltersAreReadAsPairs) {
  const struct {
    const char* text;
    std::vector<std::pair<std::string, std::string>> pairs;
  } cases[] = {
      {"PRC Files (*.prc)|*.PRC|All Files (*.*)|*.*|", {{"PRC Files (*.prc)", "*.PRC"}, {"All Files (*.*)", "*.*"}}},
      {"A|*.a", {{"A", "*.a"}}},
      {"A|*.a||B|*.b|", {{"A", "*.a"}}},
      {"", {}},
      {"no bar", {}},
  };
  // Trace: "A|*.a||B|*.b|" yields only ("A", "*.a"), because no pair after the empty field is
  // kept; text with no bar yields no pair at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<File_Filter> filters = Full_Base_file::Parse_Filter(c.text);
    ASSERT_EQ(filters.size(), c.pairs.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].description, c.pairs[i].first);
      EXPECT_EQ(filters[i].patterns, c.pairs[i].second);
    }
  }
}

}  // namespace
}  // namespace zz
