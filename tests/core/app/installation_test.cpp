/*
 * Tests Install, which creates the program folder and its nine subfolders, the help manual with
 * its pictures, an icon and a desktop entry under the data home, and finally the settings file.
 * Each item is recorded as an Install_Step marked Created or Existed. Other tests check that a
 * second run leaves everything as it was and that existing files are kept. They also cover
 * normalised program paths, failures that stop before the settings file, and the text
 * Show_Install_Report shows. Snapshot compares whole trees, Leftovers looks for ".zz-install-"
 * staging folders, and the fixture puts every path under one temporary folder.
 */
#include "app/installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

namespace fs = std::filesystem;
using test::Read_File;
using test::Write_File;

// Every folder the installation makes under the program folder, in its order.
const std::vector<std::string> Program_Subfolders = {
    "Glossary",          "Glossary PDB",         "Text", "Temp", "Formula", "Palm database",
    "Scriblet PDB file", "Worcomplete PRC file", "exe"};

// What the installation of an empty home writes into the settings file.
std::string Expected_Settings(const std::string& program) {
  // clang-format off
  return "[Directories]\n"
         "Program Directory=" + program + "\n"
         "Glossary Directory=" + program + "/Glossary\n"
         "GlossaryPDB Directory=" + program + "/Glossary PDB\n"
         "Text Directory=" + program + "/Text\n"
         "Temp Directory=" + program + "/Temp\n"
         "Formula Directory=" + program + "/Formula\n"
         "Palm database Directory=" + program + "/Palm database\n"
         "Scriblet PDB file Directory=" + program + "/Scriblet PDB file\n"
         "Worcomplete PRC file Directory=" + program + "/Worcomplete PRC file\n"
         "\n"
         "[Customization]\n"
         "Comments=0\n";
  // clang-format on
}

// Every file and folder under root with its time, kind and content.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // Keyed by path. Two equal snapshots mean no entry was added, removed, rewritten or touched,
  // because each value holds the modification time.
  std::map<std::string, std::string> listing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string& line = listing[entry.path().string()];
    // The raw tick count depends on the clock, but both snapshots being compared are taken within
    // the same run.
    line = std::to_string(entry.last_write_time().time_since_epoch().count());
    if (entry.is_regular_file()) line += " file " + Read_File(entry.path().string());
    if (entry.is_directory()) line += " folder";
  }
  return listing;
}

// Paths of the staging folders that a run may have left behind.
std::vector<std::string> Leftovers(const std::string& root) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Any entry whose name starts with this prefix, at any depth, counts as a staging folder left
    // behind by a run.
    if (entry.path().filename().string().starts_with(".zz-install-")) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// One installation into a fresh folder: program folder, settings file, data
// folder and the desktop program all under it; the desktop program's path has
// a space in it.
class Installation : public ::testing::Test {
 protected:
  // The desktop program is a small script placed under "My Apps", so its path has a space and
  // exists for the fresh install. Its folder is made before the file is written.
  Installation() {
    options_.program_folder = dir_.File("Zididi Zezuve");
    options_.settings_path = dir_.File("config/zididi-zezuve/RARUDADE.INI");
    options_.data_home = dir_.File("data");
    options_.importer_path = dir_.File("My Apps/zz-importer");
    fs::create_directories(dir_.File("My Apps"));
    Write_File(options_.importer_path, "#!/bin/sh\n");
  }

  std::string Program() const { return options_.program_folder; }
  std::string Manual() const { return Program() + "/exe/RARudade.html"; }
  std::string Entry() const {
    return options_.data_home + "/applications/zididi-zezuve-importer.desktop";
  }
  std::string Icon() const {
    return options_.data_home + "/icons/hicolor/scalable/apps/zididi-zezuve-importer.svg";
  }
  // Returns a new Settings_File on every call, built from the settings path and the temporary
  // folder.
  Settings_File Settings() const { return Settings_File(options_.settings_path, dir_.Path()); }

  test::Temp_Dir dir_;
  Install_Options options_;
};

// Both subclasses only group tests by name; they share the Installation fixture unchanged.
class InstallationFailure : public Installation {};
class InstallationReport : public Installation {};

TEST_F(Installation, FreshInstallLaysOutEverything) {
  const Install_Result result = Install(options_);
  ASSERT_TRUE(result.Succeeded()) << result.failure;
  EXPECT_EQ(result.program_folder, Program());
  EXPECT_TRUE(result.missing_importer.empty());

  EXPECT_TRUE(fs::is_directory(Program()));
  for (const std::string& folder : Program_Subfolders) {
    EXPECT_TRUE(fs::is_directory(Program() + "/" + folder)) << folder;
  }
  EXPECT_EQ(Read_File(Manual()), Help_Manual());
  // The pictures of the windows beside the manual, as it names them.
  ASSERT_FALSE(Manual_Pictures().empty());
  for (const Embedded_File& picture : Manual_Pictures()) {
    const std::string path = Program() + "/exe/pictures/" + std::string(picture.name);
    EXPECT_EQ(Read_File(path), picture.bytes) << path;
    // Each picture is reported as its own Created step with its full path.
    EXPECT_NE(std::find(result.steps.begin(), result.steps.end(),
                        Install_Step{Install_Item::Manual_Picture, Install_Outcome::Created, path}),
              result.steps.end())
        << path;
  }
  EXPECT_EQ(Read_File(Icon()), Program_Icon());
  const std::string entry = Read_File(Entry());
  EXPECT_EQ(entry, Desktop_Entry(options_.importer_path));
  // The importer path has a space in it, so the Exec value must be in quotes.
  EXPECT_NE(entry.find("\nExec=\"" + dir_.Path() + "/My Apps/zz-importer\"\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nIcon=zididi-zezuve-importer\n"), std::string::npos);

  EXPECT_EQ(Read_File(options_.settings_path), Expected_Settings(Program()));
  const std::optional<Working_Folders> folders = Install_Check(Settings());
  ASSERT_TRUE(folders.has_value());
  EXPECT_EQ(folders->program, Program());
  EXPECT_EQ(folders->glossary, Program() + "/Glossary");
  EXPECT_EQ(folders->glossary_pdb, Program() + "/Glossary PDB");
  EXPECT_EQ(folders->text, Program() + "/Text");
  EXPECT_EQ(folders->temp, Program() + "/Temp");
  // Each kind's chooser folder is the program folder plus the kind string itself, so these strings
  // match subfolder names listed in Program_Subfolders.
  for (std::string_view kind : {Setting::Kind::Glossary, Setting::Kind::Text,
                                Setting::Kind::Formula, Setting::Kind::Palm_Database,
                                Setting::Kind::Scriblet_Pdb, Setting::Kind::Wordcomplete_Prc}) {
    const std::string folder = Chooser_Folder(Settings(), kind);
    EXPECT_EQ(folder, Program() + "/" + std::string(kind));
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  }
  // The default 7 differs from the written 0, so this proves the key was written.
  EXPECT_EQ(Settings().Read_Int(Setting::Comments, 7), 0);
  EXPECT_TRUE(fs::is_directory(fs::path(Temp_File_Name(Settings())).parent_path()));

  for (const Install_Step& step : result.steps) {
    EXPECT_EQ(step.outcome, Install_Outcome::Created) << step.path;
  }
  ASSERT_FALSE(result.steps.empty());
  // The settings file is the last step. The failure test relies on this to show that a stopped run
  // leaves no settings file.
  EXPECT_EQ(result.steps.back(), (Install_Step{Install_Item::Settings_File,
                                               Install_Outcome::Created, options_.settings_path}));
  EXPECT_TRUE(Leftovers(dir_.Path()).empty());
}

TEST_F(Installation, SecondRunChangesNothing) {
  ASSERT_TRUE(Install(options_).Succeeded());
  const std::map<std::string, std::string> before = Snapshot(dir_.Path());

  const Install_Result again = Install(options_);
  EXPECT_TRUE(again.Succeeded()) << again.failure;
  // Equal snapshots mean no file was rewritten and no timestamp moved.
  EXPECT_EQ(Snapshot(dir_.Path()), before);
  ASSERT_FALSE(again.steps.empty());
  for (const Install_Step& step : again.steps) {
    EXPECT_EQ(step.outcome, Install_Outcome::Existed) << step.path;
  }
  // The program folder, its nine subfolders, the manual, the folder of its
  // pictures and each picture, the icon, the desktop entry and the settings
  // file, each found in place.
  EXPECT_EQ(again.steps.size(), 15u + Manual_Pictures().size());
}

// The existing file has a comment line and CRLF line ends. It must stay byte for byte the same and
// keep its modification time.
TEST_F(Installation, ExistingSettingsFileIsLeftAlone) {
  // Even one that names another program folder and lacks every other key.
  const std::string settings = "; mine\r\n[Directories]\r\nProgram Directory=/elsewhere\r\n";
  fs::create_directories(fs::path(options_.settings_path).parent_path());
  Write_File(options_.settings_path, settings);
  const auto written = fs::last_write_time(options_.settings_path);

  const Install_Result result = Install(options_);
  EXPECT_TRUE(result.Succeeded()) << result.failure;
  EXPECT_EQ(Read_File(options_.settings_path), settings);
  EXPECT_EQ(fs::last_write_time(options_.settings_path), written);
  EXPECT_EQ(result.steps.back(), (Install_Step{Install_Item::Settings_File,
                                               Install_Outcome::Existed, options_.settings_path}));
  ASSERT_TRUE(result.installed.has_value());
  // installed is read from the kept file, so it names /elsewhere rather than the folder just laid
  // out.
  EXPECT_EQ(result.installed->program, "/elsewhere");
  // The rest is installed all the same.
  EXPECT_TRUE(fs::is_directory(Program() + "/Temp"));
  EXPECT_EQ(Read_File(Manual()), Help_Manual());
  EXPECT_TRUE(Leftovers(dir_.Path()).empty());
}

TEST_F(Installation, ExistingSettingsFileWithoutProgramFolderLeavesItNotInstalled) {
  const std::string settings = "[Customization]\nComments=1\n";
  fs::create_directories(fs::path(options_.settings_path).parent_path());
  Write_File(options_.settings_path, settings);

  const Install_Result result = Install(options_);
  // No failure text, yet Succeeded is false because installed is empty. So Succeeded depends on
  // more than failure alone.
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_FALSE(result.installed.has_value());
  EXPECT_FALSE(result.Succeeded());
  EXPECT_EQ(Read_File(options_.settings_path), settings);
}

// The manual, icon and entry already exist with user content. Install must report them as Existed
// and leave their content alone.
TEST_F(Installation, ExistingFilesAreNotOverwritten) {
  fs::create_directories(Program() + "/exe");
  fs::create_directories(fs::path(Icon()).parent_path());
  fs::create_directories(fs::path(Entry()).parent_path());
  Write_File(Manual(), "my notes");
  Write_File(Icon(), "my icon");
  Write_File(Entry(), "my entry");
  // The desktop entry is not written, so the missing program goes unmentioned.
  fs::remove(options_.importer_path);

  const Install_Result result = Install(options_);
  EXPECT_TRUE(result.Succeeded()) << result.failure;
  EXPECT_EQ(Read_File(Manual()), "my notes");
  EXPECT_EQ(Read_File(Icon()), "my icon");
  EXPECT_EQ(Read_File(Entry()), "my entry");
  EXPECT_TRUE(result.missing_importer.empty());
  const std::vector<Install_Step> kept = {
      {Install_Item::Help_Manual, Install_Outcome::Existed, Manual()},
      {Install_Item::Icon, Install_Outcome::Existed, Icon()},
      {Install_Item::Desktop_Entry, Install_Outcome::Existed, Entry()},
  };
  for (const Install_Step& step : kept) {
    EXPECT_NE(std::find(result.steps.begin(), result.steps.end(), step), result.steps.end())
        << step.path;
  }
  // The settings file did not exist, so it is still written as on a fresh install.
  EXPECT_EQ(Read_File(options_.settings_path), Expected_Settings(Program()));
}

TEST_F(Installation, ProgramFolderIsMadeAbsoluteAndPlain) {
  const std::string plain = Program();
  // "a/./b/../.." cancels back to the temporary folder, and the trailing slashes are dropped. The
  // result is the same path as Program().
  options_.program_folder = dir_.Path() + "/a/./b/../../Zididi Zezuve//";
  EXPECT_EQ(Install(options_).program_folder, plain);
  EXPECT_EQ(Settings().Read_String(Setting::Program_Directory.key, "", 260), plain);

  // A relative one is taken from the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Path());
  Install_Options relative = options_;
  relative.program_folder = "Other";
  // A separate settings file. The fixture's file already names the plain program folder and would
  // be left alone.
  relative.settings_path = dir_.File("other.ini");
  const Install_Result result = Install(relative);
  fs::current_path(before);
  EXPECT_EQ(result.program_folder, dir_.File("Other"));
  EXPECT_TRUE(fs::is_directory(dir_.File("Other/Formula")));
}

// An absolute data home is used as given. Empty or relative falls back to home + "/.local/share".
// An empty home gives an empty default program folder.
TEST(InstallationPaths, DataHomeAndProgramFolderDefaults) {
  EXPECT_EQ(Data_Home_For("/x/data", "/home/u"), "/x/data");
  EXPECT_EQ(Data_Home_For("", "/home/u"), "/home/u/.local/share");
  EXPECT_EQ(Data_Home_For("relative/data", "/home/u"), "/home/u/.local/share");
  EXPECT_EQ(Default_Program_Folder("/home/u"), "/home/u/Zididi Zezuve");
  EXPECT_EQ(Default_Program_Folder(""), "");
}

TEST(InstallationExec, ArgumentsAreQuotedAndEscaped) {
  struct Case {
    std::string path;
    std::string value;  // as it follows "Exec=" in the file
  };
  const std::vector<Case> cases = {
      {"/usr/bin/zz-importer", "/usr/bin/zz-importer"},
      {"zz-importer", "zz-importer"},
      {"/opt/My Apps/zz-importer", "\"/opt/My Apps/zz-importer\""},
      {"/opt/100%/zz", "/opt/100%%/zz"},
      {"/opt/50% off/zz", "\"/opt/50%% off/zz\""},
      // Inside quotes $ gets a backslash, which the string escapes double.
      {"/opt/a$b/zz", "\"/opt/a\\\\$b/zz\""},
      {"/opt/a\\b/zz", "\"/opt/a\\\\\\\\b/zz\""},
      {"/opt/say \"hi\"/zz", "\"/opt/say \\\\\"hi\\\\\"/zz\""},
      {"/opt/`x`/zz", "\"/opt/\\\\`x\\\\`/zz\""},
      {"/opt/it's/zz", "\"/opt/it's/zz\""},
      {"/opt/a;b/zz", "\"/opt/a;b/zz\""},
      {"/opt/(x)/zz", "\"/opt/(x)/zz\""},
      {"/opt/~x/zz", "\"/opt/~x/zz\""},
      {"/opt/tab\there", "\"/opt/tab\\there\""},
      {"/opt/new\nline", "\"/opt/new\\nline\""},
      {"/opt/Zoë/zz", "/opt/Zoë/zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Exec_Argument(c.path), c.value);
    // Desktop_Entry puts the same value on a line of its own after "Exec=".
    EXPECT_NE(Desktop_Entry(c.path).find("\nExec=" + c.value + "\n"), std::string::npos);
  }
}

TEST(InstallationData, BuiltInFilesAreTheShippedOnes) {
  // The built-in manual and icon must equal the files in the data folder beside the test data.
  EXPECT_EQ(Help_Manual(), Read_File(ZZ_TEST_DATA "/../../data/RARudade.html"));
  EXPECT_EQ(Program_Icon(), Read_File(ZZ_TEST_DATA "/../../data/zididi-zezuve-importer.svg"));
  // The manual covers every button of the main window and every setting.
  const std::string manual(Help_Manual());
  // clang-format off
  const char* const topics[] = {
      "Text File", "Formulas", "Varnel PDB File", "Scriblet PDB File", "WordComplete PDB File",
      "Varnel Glossary", "View", "Merge", "Help", "About", "Close", "RARUDADE.INI",
      "Program Directory", "Glossary Directory", "GlossaryPDB Directory", "Text Directory",
      "Temp Directory", "Last Use", "Comments", "zz-convert install", "[Phrases]"};
  // clang-format on
  for (const char* topic : topics) {
    EXPECT_NE(manual.find(topic), std::string::npos) << topic;
  }
  // Every picture the manual shows is built in, the shipped bytes, a PNG;
  // and every picture built in is shown.
  std::vector<std::string> shown;
  // Collects each name that follows src="pictures/ up to the next quote.
  for (std::size_t at = 0; (at = manual.find("src=\"pictures/", at)) != std::string::npos;) {
    // Skips the 14 characters of src="pictures/ so that at points at the file name.
    at += 14;
    shown.push_back(manual.substr(at, manual.find('"', at) - at));
  }
  std::vector<std::string> built_in;
  for (const Embedded_File& picture : Manual_Pictures()) {
    built_in.emplace_back(picture.name);
    EXPECT_EQ(picture.bytes,
              Read_File(ZZ_TEST_DATA "/../../data/pictures/" + std::string(picture.name)));
    // Every built-in picture must start with the PNG signature bytes.
    EXPECT_TRUE(picture.bytes.starts_with("\x89PNG\r\n")) << picture.name;
  }
  // Only shown is sorted. The equality therefore also needs Manual_Pictures to be in sorted order
  // and the manual to show each picture once.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, built_in);
  for (const char* window : {"main-window.png", "file-chooser.png", "viewer.png", "editor.png",
                             "merge.png", "folder-chooser.png", "first-start.png", "progress.png"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), window), shown.end()) << window;
  }
}

TEST_F(Installation, LongFoldersAreWrittenAndReadWhole) {
  // The program reads its folders whole, so no length stops the installation.
  options_.program_folder = dir_.File(std::string(200, 'a') + "/" + std::string(200, 'b'));
  ASSERT_TRUE(Install(options_).Succeeded());
  const std::optional<Working_Folders> folders = Install_Check(Settings());
  ASSERT_TRUE(folders.has_value());
  EXPECT_EQ(folders->program, options_.program_folder);
  EXPECT_EQ(folders->glossary, options_.program_folder + "/Glossary");
  EXPECT_EQ(Chooser_Folder(Settings(), Setting::Kind::Formula),
            options_.program_folder + "/Formula");
}

TEST_F(InstallationFailure, StopsBeforeTheSettingsFile) {
  struct Case {
    const char* name;
    std::string blocker;         // a file put where the installation needs a folder; or ""
    std::string program_folder;  // or "" for the fixture's
    std::string message;         // part of the failure text
    bool program_made;           // whether the program folder was made before the stop
  };
  // In the expected messages, each failure names the blocking path or the rule the name breaks.
  const std::string folder = dir_.File("Zididi Zezuve");
  // A file blocking the data folder still leaves the program folder made, so the data home is
  // handled after the program folder. Names with a blank at either end or with a line break are
  // refused before anything is made.
  const std::vector<Case> cases = {
      {"program folder under a file", dir_.File("plain"), dir_.File("plain/Zididi Zezuve"),
       dir_.File("plain") + " exists but is not a folder", false},
      {"subfolder taken by a file", folder + "/Temp", "", folder + "/Temp exists but is not", true},
      {"manual folder taken by a file", folder + "/exe", "", folder + "/exe exists but is not",
       true},
      {"data folder taken by a file", dir_.File("data"), "",
       dir_.File("data") + " exists but is not", true},
      {"name ending in a blank", "", dir_.File("Zididi Zezuve "), "begins or ends with a blank",
       false},
      {"name with a line break", "", dir_.File("Zididi\nZezuve"), "holds a line break", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install_Options options = options_;
    if (!c.program_folder.empty()) options.program_folder = c.program_folder;
    if (!c.blocker.empty()) {
      // Makes the blocker's parent first, so the blocker can be written where a folder is
      // expected.
      fs::create_directories(fs::path(c.blocker).parent_path());
      Write_File(c.blocker, "");
    }
    const Install_Result result = Install(options);
    EXPECT_NE(result.failure.find(c.message), std::string::npos) << result.failure;
    EXPECT_FALSE(result.Succeeded());
    // Whatever the cause, no settings file is written.
    EXPECT_FALSE(fs::exists(options.settings_path));
    // result.program_folder is filled in even on failure, so it can be checked and removed.
    EXPECT_EQ(fs::is_directory(result.program_folder), c.program_made);
    EXPECT_TRUE(Leftovers(dir_.Path()).empty());

    // With the cause removed, the next run finishes the job.
    if (!c.blocker.empty()) {
      fs::remove(c.blocker);
      EXPECT_TRUE(Install(options).Succeeded());
      EXPECT_EQ(Read_File(options.settings_path), Expected_Settings(options.program_folder));
      // Removes the settings file, so the next case does not find one and leave it alone.
      fs::remove(options.settings_path);
    }
    // Clears the program folder and data home, so each case starts from an empty layout.
    fs::remove_all(result.program_folder);
    fs::remove_all(options.data_home);
  }
}

TEST_F(InstallationReport, FreshInstallTellsWhatItCreated) {
  // With the importer removed, the report must warn that the desktop entry starts a missing
  // program.
  fs::remove(options_.importer_path);
  test::Scripted_UI ui;
  EXPECT_TRUE(Show_Install_Report(ui, Install(options_)));

  std::vector<std::pair<std::string, unsigned>> expected;
  const auto created = [&](const std::string& what, const std::string& path) {
    // Every created item is reported as "Created the <what> <path>" with a plain Ok.
    expected.emplace_back("Created the " + what + " " + path, Mb::Ok);
  };
  // The settings file's parent folders are made and reported first, even though the settings file
  // itself is the last step.
  created("folder", dir_.File("config"));
  created("folder", dir_.File("config/zididi-zezuve"));
  created("folder", Program());
  for (const std::string& folder : Program_Subfolders) created("folder", Program() + "/" + folder);
  created("help manual", Manual());
  // The pictures beside the manual: their folder's step speaks for them.
  created("folder", Program() + "/exe/pictures");
  created("folder", dir_.File("data"));
  created("folder", dir_.File("data/icons"));
  created("folder", dir_.File("data/icons/hicolor"));
  created("folder", dir_.File("data/icons/hicolor/scalable"));
  created("folder", dir_.File("data/icons/hicolor/scalable/apps"));
  created("icon", Icon());
  created("folder", dir_.File("data/applications"));
  created("desktop entry", Entry());
  created("settings file", options_.settings_path);
  expected.emplace_back(
      "The desktop entry starts " + options_.importer_path + ", which is not there yet.",
      Mb::Icon_Warning);
  expected.emplace_back("Zididi Zezuve is installed in " + Program() + ".", Mb::Ok);

  // Each message carries the caption "Installation" and no owner.
  ASSERT_EQ(ui.Messages().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ui.Messages()[i].text, expected[i].first);
    EXPECT_EQ(ui.Messages()[i].flags, expected[i].second);
    EXPECT_EQ(ui.Messages()[i].caption, "Installation");
    EXPECT_EQ(ui.Messages()[i].owner, nullptr);
  }
}

TEST_F(InstallationReport, SecondRunTellsWhatItLeftAlone) {
  ASSERT_TRUE(Install(options_).Succeeded());
  test::Scripted_UI ui;
  EXPECT_TRUE(Show_Install_Report(ui, Install(options_)));
  const std::vector<test::Recorded_Message>& messages = ui.Messages();
  // 15 steps found in place, plus the closing line. Index 10 is the manual after the program
  // folder and nine subfolders, 11 is the picture folder, 12 and 13 are the icon and entry, and 14
  // is the settings file.
  ASSERT_EQ(messages.size(), 16u);
  EXPECT_EQ(messages[0].text, "Left the existing folder " + Program() + " as it is");
  EXPECT_EQ(messages[10].text, "Left the existing help manual " + Manual() + " as it is");
  EXPECT_EQ(messages[11].text,
            "Left the existing folder " + Program() + "/exe/pictures as it is");
  EXPECT_EQ(messages[14].text,
            "Left the existing settings file " + options_.settings_path + " as it is");
  EXPECT_EQ(messages[15].text, "Zididi Zezuve is installed in " + Program() + ".");
}

TEST_F(InstallationReport, SettingsFileElsewhereOrIncomplete) {
  fs::create_directories(fs::path(options_.settings_path).parent_path());
  Write_File(options_.settings_path, "[Directories]\nProgram Directory=/elsewhere\n");
  test::Scripted_UI ui;
  EXPECT_TRUE(Show_Install_Report(ui, Install(options_)));
  ASSERT_GE(ui.Messages().size(), 2u);
  // The second-to-last message warns that the program works in the folder the kept settings name.
  // The last message names that folder as the install location.
  const test::Recorded_Message& note = ui.Messages()[ui.Messages().size() - 2];
  EXPECT_EQ(note.text,
            "The existing settings file names /elsewhere as the program folder: the "
            "program works there, not in " +
                Program() + ".");
  EXPECT_EQ(note.flags, Mb::Icon_Warning);
  EXPECT_EQ(ui.Messages().back().text, "Zididi Zezuve is installed in /elsewhere.");

  // A settings file whose Program Directory value is "###" is not taken as naming the program
  // folder. The report then returns false and ends with an error.
  Write_File(options_.settings_path, "[Directories]\nProgram Directory=###\n");
  test::Scripted_UI not_installed;
  EXPECT_FALSE(Show_Install_Report(not_installed, Install(options_)));
  const test::Recorded_Message& last = not_installed.Messages().back();
  EXPECT_EQ(last.flags, Mb::Icon_Error);
  EXPECT_NE(last.text.find("The existing settings file " + options_.settings_path +
                           " does not name the program folder"),
            std::string::npos)
      << last.text;
}

TEST_F(InstallationReport, FailureIsAnError) {
  Write_File(dir_.File("plain"), "");
  options_.program_folder = dir_.File("plain/Zididi Zezuve");
  test::Scripted_UI ui;
  EXPECT_FALSE(Show_Install_Report(ui, Install(options_)));
  const test::Recorded_Message& last = ui.Messages().back();
  EXPECT_EQ(last.flags, Mb::Icon_Error);
  // The failure text is followed by a CRLF and a request to run the installation again.
  EXPECT_EQ(last.text, dir_.File("plain") +
                           " exists but is not a folder.\r\nThe installation is not complete; "
                           "run it again once the cause is removed.");
}

}  // namespace
}  // namespace zz
