/*
 * Tests Folder_Chooser and Check_Folder against a Scripted_UI that answers folder dialogs from a
 * queue and records every dialog and message box it shows. A queued nullopt stands for a cancelled
 * dialog. A refused folder is named in a message, and the dialog reopens on that folder.
 * Check_Folder sorts a path into No_Files, Has_Files or Cannot_Open.
 */
#include "app/folder_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// Members are built in declaration order, so dir_ exists before start_ calls dir_.File, and ui_
// exists before owner_ takes its address. The constructor body then creates the start folder.
class FolderChooser : public ::testing::Test {
 protected:
  FolderChooser() { std::filesystem::create_directories(start_); }
  // Creates the named folder under the temporary folder, with any missing parents, so
  // "folders/inner" also works. Returns its full path.
  std::string Folder(const std::string& name) {
    const std::string path = dir_.File(name);
    std::filesystem::create_directories(path);
    return path;
  }

  Temp_Dir dir_;
  std::string start_ = dir_.File("Glossary");
  Scripted_UI ui_;
  Owner owner_ = &ui_;
};

TEST_F(FolderChooser, RefusedFoldersAreNamedAndTheBrowserReopensOnThem) {
  const std::string empty = Folder("empty");
  const std::string hidden_only = Folder("hidden");
  Write_File(hidden_only + "/.secret.glo", "x");
  const std::string folders_only = Folder("folders");
  Folder("folders/inner");
  Write_File(dir_.File("plain.txt"), "x");
  // cannot_open decides which of the two message forms the case expects.
  struct Case {
    const char* what;
    std::string folder;
    bool cannot_open;
  };
  const std::vector<Case> cases = {
      {"empty", empty, false},
      {"only hidden files", hidden_only, false},
      {"only subfolders", folders_only, false},
      {"a regular file", dir_.File("plain.txt"), true},
      {"missing", dir_.File("missing"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh UI for each case, so dialogs and messages are counted from zero. owner_ still points
    // at the fixture's ui_, and the expected owner is that same pointer.
    Scripted_UI ui;
    Folder_Chooser chooser(ui, owner_, start_);
    ui.Choose_Folder_Next(c.folder);
    // Cancelling the second dialog makes Choose_Folder return false after exactly one refusal,
    // which is why two dialogs and one message are expected.
    ui.Choose_Folder_Next(std::nullopt);
    EXPECT_FALSE(chooser.Choose_Folder());

    ASSERT_EQ(ui.Folder_Dialogs().size(), 2u);
    EXPECT_EQ(ui.Folder_Dialogs()[0].folder, start_);
    EXPECT_EQ(ui.Folder_Dialogs()[1].folder, c.folder);
    for (const Folder_Dialog& shown : ui.Folder_Dialogs()) {
      EXPECT_EQ(shown.title, "Choose a Folder");
      EXPECT_EQ(shown.caption, "Select Folder");
      EXPECT_EQ(shown.owner, owner_);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    const test::Recorded_Message& message = ui.Messages()[0];
    // A folder that cannot be opened gets a plain Ok box with no owner. A folder with no files
    // gets a warning icon and is owned by owner_.
    if (c.cannot_open) {
      EXPECT_EQ(message.text, "The folder " + c.folder + " cannot be opened.");
      EXPECT_EQ(message.caption, "Cannot Open the Folder");
      EXPECT_EQ(message.flags, Mb::Ok);
      EXPECT_EQ(message.owner, nullptr);
    } else {
      EXPECT_EQ(message.text, "The folder " + c.folder + " holds no files.");
      EXPECT_EQ(message.caption, "No Files in the Folder");
      EXPECT_EQ(message.flags, Mb::Icon_Warning | Mb::Ok);
      EXPECT_EQ(message.owner, owner_);
    }
  }
}

// Two refusals of the same empty folder, then a folder whose only file is read-only. That file
// still counts as a plain file.
TEST_F(FolderChooser, AcceptsAFolderWithAPlainFileAfterRefusals) {
  const std::string empty = Folder("empty");
  const std::string read_only = Folder("read-only");
  Write_File(read_only + "/notes.txt", "x");  // no glossary, but a file
  test::Set_Read_Only(read_only + "/notes.txt", true);
  Folder_Chooser chooser(ui_, owner_, start_);
  ui_.Choose_Folder_Next(empty);
  ui_.Choose_Folder_Next(empty);
  ui_.Choose_Folder_Next(read_only);
  EXPECT_TRUE(chooser.Choose_Folder());
  EXPECT_EQ(chooser.Chosen_Folder(), read_only);
  // One message for each refusal.
  EXPECT_EQ(ui_.Messages().size(), 2u);
  ASSERT_EQ(ui_.Folder_Dialogs().size(), 3u);
  // The third dialog opens on the last refused folder, not on the start folder.
  EXPECT_EQ(ui_.Folder_Dialogs()[2].folder, empty);

  // The next choice starts at the start folder again.
  ui_.Choose_Folder_Next(std::nullopt);
  EXPECT_FALSE(chooser.Choose_Folder());
  EXPECT_EQ(ui_.Folder_Dialogs().back().folder, start_);
}

// A subfolder and a dot file still leave the folder at No_Files, and a trailing slash is accepted.
// A visible file counts even when it is empty. A file path and the empty string are Cannot_Open.
TEST(CheckFolder, WhatCountsAsAPlainFile) {
  Temp_Dir dir;
  EXPECT_EQ(Check_Folder(dir.Path()), Folder_Check::No_Files);
  std::filesystem::create_directory(dir.File("sub"));
  Write_File(dir.File(".hidden"), "x");
  EXPECT_EQ(Check_Folder(dir.Path() + "/"), Folder_Check::No_Files);
  Write_File(dir.File("visible"), "");
  EXPECT_EQ(Check_Folder(dir.Path()), Folder_Check::Has_Files);
  EXPECT_EQ(Check_Folder(dir.File("visible")), Folder_Check::Cannot_Open);
  EXPECT_EQ(Check_Folder(""), Folder_Check::Cannot_Open);
}

}  // namespace
}  // namespace zz
