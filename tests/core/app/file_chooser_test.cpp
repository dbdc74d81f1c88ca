/*
 * Checks how Full_Base_file drives file dialogs through a Scripted_UI and records choices in a
 * Settings_File. Each test queues answers with Choose_Next, either a path for a confirmed choice
 * or nullopt for a cancel, then calls Ask_Open_Name or Ask_Save_Name and inspects the recorded
 * dialogs and the Last_Use and Directories entries. Choosers of one kind share these entries, so a
 * choice made through one chooser sets the folder and name that another chooser's next dialog
 * starts with. Save dialogs refuse wildcard names and missing folders with a warning and then come
 * up again. Parse_Filter splits a bar-separated filter string into description and pattern pairs.
 */
#include "app/file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Scripted_UI;
using test::Temp_Dir;

class FileChooser : public ::testing::Test {
 protected:
  // Reads with the fallback (none), so a test can tell a key that was never written from one
  // written with an empty value.
  std::string Read(std::string_view section, const std::string& key) {
    return settings_.Read_String(section, key, "(none)", Chooser_Capacity);
  }

  Temp_Dir dir_;
  // The settings file and its base folder both sit in the temporary folder, so the default program
  // folder resolves under it.
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  // Only its address matters: every dialog and message must carry that address as its owner.
  int owner_ = 0;
};

// With no recorded folder, the dialog opens in the kind's subfolder of the program folder, with an
// empty name box and the first of the two filters selected.
TEST_F(FileChooser, TheFirstDialogStartsInTheKindsFolderWithAnEmptyName) {
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Formula);
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(chooser.Ask_Open_Name());
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  const File_Dialog& dialog = ui_.Dialogs()[0];
  EXPECT_EQ(dialog.mode, File_Dialog::Mode::Open);
  EXPECT_EQ(dialog.owner, &owner_);
  EXPECT_EQ(dialog.title, "Select a Text File Containing Formulas");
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
  EXPECT_EQ(ui_.Dialogs()[1].folder, "/opt/vn/Formula");
}

// A view chooser and a glossary save chooser share the glossary entries: the name and folder
// recorded through the first are what the second's dialog starts from.
TEST_F(FileChooser, AConfirmedChoiceIsRecordedForEveryChooserOfTheKind) {
  Full_Base_file view(ui_, settings_, &owner_, Choosers::View);
  Full_Base_file save(ui_, settings_, &owner_, Choosers::Glossary_Save);
  const std::string lists = dir_.File("lists");
  std::filesystem::create_directory(lists);
  ui_.Choose_Next(lists + "/fruit.glo");
  ASSERT_TRUE(view.Ask_Open_Name());
  EXPECT_EQ(view.Current_Name(), lists + "/fruit.glo");
  EXPECT_EQ(Read(Setting::Last_Use, "Glossary Name"), lists + "/fruit.glo");
  EXPECT_EQ(Read(Setting::Directories, "Glossary Directory"), lists);

  // The next glossary save dialog opens there; given no name, it proposes
  // none: the glossary filter shows the *.glo files.
  ui_.Choose_Next(std::nullopt);
  // An empty proposal leaves the name box empty instead of filling it with the filter's pattern.
  EXPECT_FALSE(save.Ask_Save_Name(""));
  EXPECT_EQ(ui_.Dialogs()[1].mode, File_Dialog::Mode::Save);
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[1].folder, lists);
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "");
  EXPECT_EQ(ui_.Dialogs()[1].filter_index, 1);
  EXPECT_EQ(ui_.Dialogs()[1].filters[0].patterns, "*.GLO");

  // A file in the root keeps the root's separator.
  ui_.Choose_Next("/fruit.glo");
  ASSERT_TRUE(save.Ask_Save_Name("fruit.glo"));
  EXPECT_EQ(ui_.Dialogs()[2].file_name, "fruit.glo");
  EXPECT_EQ(Read(Setting::Directories, "Glossary Directory"), "/");
}

// After a confirmed choice, the next open dialog starts with that full path as its name and the
// path's folder as its folder; once a proposal is set, the proposal takes the name box instead.
TEST_F(FileChooser, TheNextOpenDialogShowsTheLastChoiceOrTheProposal) {
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Scriblet);
  ui_.Choose_Next(dir_.File("scrib.pdb"));
  ASSERT_TRUE(chooser.Ask_Open_Name());
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(chooser.Ask_Open_Name());
  EXPECT_EQ(ui_.Dialogs()[1].file_name, dir_.File("scrib.pdb"));
  EXPECT_EQ(ui_.Dialogs()[1].folder, dir_.Path());
  // A cancel clears the current name, even though an earlier dialog confirmed one.
  EXPECT_EQ(chooser.Current_Name(), "") << "a cancelled dialog leaves no current name";

  chooser.Set_Proposed_Name("/data/other.pdb");
  ui_.Choose_Next(std::nullopt);
  chooser.Ask_Open_Name();
  EXPECT_EQ(ui_.Dialogs()[2].file_name, "/data/other.pdb");
}

// Expects the long path to pass unchanged into the name box, the current name and both settings
// entries, and then back out into a later dialog.
TEST_F(FileChooser, LongPathsAreTakenAndRecordedWhole) {
  // Well beyond the 256 bytes of a classic file-name box, with a two-byte
  // UTF-8 letter across byte 256.
  std::string folder = dir_.Path() + "/";
  while (folder.size() < 250) folder += "f\xC3\xA9/";
  std::filesystem::create_directories(folder);
  // With the folder at 250 bytes or more, the 40 letters and .glo make a path of at least 294
  // bytes.
  const std::string path = folder + std::string(40, 'n') + ".glo";
  ASSERT_GT(path.size(), 256u);

  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Glossary_Save);
  ui_.Choose_Next(path);
  ASSERT_TRUE(chooser.Ask_Save_Name(path));
  EXPECT_EQ(ui_.Dialogs()[0].file_name, path) << "the proposal goes in whole";
  EXPECT_EQ(chooser.Current_Name(), path);
  EXPECT_EQ(Read(Setting::Last_Use, "Glossary Name"), path);
  // Drops the trailing slash, since the recorded folder carries none.
  folder.pop_back();
  EXPECT_EQ(Read(Setting::Directories, "Glossary Directory"), folder);

  // Read back whole by the next dialog of any chooser of the kind.
  Full_Base_file view(ui_, settings_, &owner_, Choosers::View);
  view.Set_Proposed_Name(path);
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(view.Ask_Open_Name());
  EXPECT_EQ(ui_.Dialogs()[1].folder, folder);
  EXPECT_EQ(ui_.Dialogs()[1].file_name, path);
}

// Each case queues a refused answer and then a valid one. The chooser must show one warning with
// the save title, reopen the dialog, and accept the second answer. A fresh settings file for each
// case keeps one case's recorded folder out of the next.
TEST_F(FileChooser, ASaveDialogRefusesPatternsAndMissingFoldersAndAsksAgain) {
  const struct {
    const char* name;
    std::string refused;  // the name the dialog gave back
    std::string message;
    std::string box_after;  // the file-name box of the dialog shown again
  } cases[] = {
      {"the proposed pattern taken as it was", dir_.File("*.glo"),
       "*.glo is a pattern, not a file name: a name cannot contain * or ?.", ""},
      {"a question mark", dir_.File("fruit?.glo"),
       "fruit?.glo is a pattern, not a file name: a name cannot contain * or ?.", ""},
      {"a folder that does not exist", dir_.File("gone/fruit.glo"),
       "The folder " + dir_.File("gone") + " does not exist.", dir_.File("gone/fruit.glo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Dir settings_dir;
    Settings_File settings(settings_dir.File("RARUDADE.INI"), settings_dir.Path());
    Scripted_UI ui;
    Full_Base_file chooser(ui, settings, &owner_, Choosers::Glossary_Save);
    ui.Choose_Next(c.refused);
    // This second answer is valid, so Ask_Save_Name returns true after the retry.
    ui.Choose_Next(dir_.File("fruit.glo"));
    ASSERT_TRUE(chooser.Ask_Save_Name(""));
    test::Expect_One_Message(ui, c.message, "Save Glossary As", Mb::Icon_Warning | Mb::Ok);
    EXPECT_EQ(ui.Messages()[0].owner, &owner_);
    ASSERT_EQ(ui.Dialogs().size(), 2u) << "the dialog comes up again";
    // After a pattern the name box comes back empty; after a missing folder it keeps the refused
    // path so it can be corrected.
    EXPECT_EQ(ui.Dialogs()[1].file_name, c.box_after);
    EXPECT_EQ(chooser.Current_Name(), dir_.File("fruit.glo"));
    EXPECT_EQ(settings.Read_String(Setting::Directories, "Glossary Directory", "(none)",
                                   Chooser_Capacity),
              dir_.Path());

    // Cancelled after a refusal: nothing chosen, nothing recorded.
    Temp_Dir other_dir;
    Settings_File other(other_dir.File("RARUDADE.INI"), other_dir.Path());
    // Shares the scripted UI but uses a settings file of its own, so whether that file exists
    // shows whether anything was written.
    Full_Base_file cancelled(ui, other, &owner_, Choosers::Glossary_Save);
    ui.Choose_Next(c.refused);
    ui.Choose_Next(std::nullopt);
    EXPECT_FALSE(cancelled.Ask_Save_Name("fruit.glo"));
    EXPECT_FALSE(std::filesystem::exists(other.Path())) << "no settings written";
  }
  // The fixture's settings file is not used in this test, so any file in the folder could only
  // have come from a chosen name.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())) << "no file named by a pattern";
}

// The open dialog accepts a path in a missing folder, but neither the name nor the folder is
// recorded, and the next dialog falls back to the kind's default folder.
TEST_F(FileChooser, AFolderThatDoesNotExistIsNeverRecorded) {
  // Gone between the dialog and the recording: an open dialog does not check
  // the folder itself.
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Text);
  ui_.Choose_Next(dir_.File("gone/words.txt"));
  ASSERT_TRUE(chooser.Ask_Open_Name());
  EXPECT_EQ(Read(Setting::Directories, "Text Directory"), "(none)");
  EXPECT_EQ(Read(Setting::Last_Use, "Text Name"), "(none)");
  ui_.Choose_Next(std::nullopt);
  chooser.Ask_Open_Name();
  EXPECT_EQ(ui_.Dialogs()[1].folder, dir_.File("Zididi Zezuve/Text"));
}

// A proposal with * or ? in its file-name part is dropped, leaving an empty name box; a wildcard
// in a folder part alone does not make a pattern.
TEST_F(FileChooser, APatternIsNeverProposedAsAName) {
  Full_Base_file chooser(ui_, settings_, &owner_, Choosers::Pdb_Save);
  for (const char* proposal : {"*.pdb", "a?.pdb", "/x/*"}) {
    SCOPED_TRACE(proposal);
    ui_.Choose_Next(std::nullopt);
    EXPECT_FALSE(chooser.Ask_Save_Name(proposal));
    EXPECT_EQ(ui_.Dialogs().back().file_name, "");
  }
  EXPECT_TRUE(Is_Name_Pattern("/a/b*c"));
  EXPECT_FALSE(Is_Name_Pattern("/a*b/c.glo")) << "only the file name counts";
}

// Pairs are read from left to right: a trailing bar is ignored, an empty field ends the list
// early, and text with no bar yields no filter at all.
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
