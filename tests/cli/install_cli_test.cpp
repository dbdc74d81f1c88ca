/*
 * Exercises the install command end to end through Run_Cli, with every path it writes to kept
 * under one temporary folder. The InstallCli fixture puts the program name in front of the
 * arguments, clears both captured streams before each run, and builds a Cli_Context from a
 * settings path, a data folder and an importer path inside that folder. Each test then checks only
 * the exit code, the stderr report and the files left behind. Scoped_Env lets a test point HOME at
 * the temporary folder, so the default program folder lands there too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/cli.h"
#include "app/installation.h"
#include "support/temp_dir.h"

namespace zz::cli {
namespace {

namespace fs = std::filesystem;
using test::Read_File;
using test::Temp_Dir;
using test::Write_File;

// Sets an environment variable for its lifetime and puts the old value back.
class Scoped_Env {
 public:
  // Records the old value before overwriting it; a variable that was unset leaves old_ empty, so
  // the destructor removes it instead of setting it to an empty string.
  Scoped_Env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Scoped_Env() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is deleted so that exactly one object restores the variable when it is destroyed.
  Scoped_Env(const Scoped_Env&) = delete;
  Scoped_Env& operator=(const Scoped_Env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs `zz-convert install` in-process with the settings file, the data folder
// and the desktop program all in a fresh folder.
class InstallCli : public ::testing::Test {
 protected:
  // Takes args by value so the program name can go in front without touching the caller's list;
  // the streams are reset so Err() shows only this run.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "zz-convert");
    std::istringstream in;
    out_.str("");
    err_.str("");
    // The importer path points at a file no test creates, which is why the first test expects a
    // warning that the desktop entry's program is not there yet.
    Cli_Context context{Settings_Path(), false, dir_.File("data"), dir_.File("bin/zz-importer")};
    return Run_Cli(args, in, out_, err_, context);
  }
  std::string Settings_Path() const { return dir_.File("config/RARUDADE.INI"); }
  std::string Err() const { return err_.str(); }

  Temp_Dir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Installs twice into the same folder: the first run must create and report the folders, the
// settings file and the desktop entry, and the second must report no creation and leave the
// settings file byte for byte as it was.
TEST_F(InstallCli, InstallsAndRunsAgainWithoutChanges) {
  const std::string program = dir_.File("Zididi Zezuve");
  ASSERT_EQ(Run({"install", program}), Exit_Completed) << Err();
  EXPECT_NE(Err().find("Installation: Created the folder " + program + "/Palm database\n"),
            std::string::npos)
      << Err();
  EXPECT_NE(Err().find("Installation: Created the settings file " + Settings_Path() + "\n"),
            std::string::npos);
  EXPECT_NE(Err().find("Installation: The desktop entry starts " + dir_.File("bin/zz-importer") +
                       ", which is not there yet.\n"),
            std::string::npos);
  // ends_with requires the installed line to be the last thing written to stderr.
  EXPECT_TRUE(Err().ends_with("Installation: Zididi Zezuve is installed in " + program + ".\n"));
  EXPECT_TRUE(out_.str().empty());
  EXPECT_NE(Read_File(Settings_Path()).find("Program Directory=" + program + "\n"),
            std::string::npos);
  EXPECT_NE(Read_File(dir_.File("data/applications/zididi-zezuve-importer.desktop"))
                .find("\nExec=" + dir_.File("bin/zz-importer") + "\n"),
            std::string::npos);

  // Saved before the second run so that the final comparison shows the file was not rewritten.
  const std::string settings = Read_File(Settings_Path());
  ASSERT_EQ(Run({"install", program}), Exit_Completed) << Err();
  EXPECT_EQ(Err().find("Created"), std::string::npos) << Err();
  EXPECT_NE(Err().find("Installation: Left the existing settings file " + Settings_Path() +
                       " as it is\n"),
            std::string::npos);
  EXPECT_EQ(Read_File(Settings_Path()), settings);
}

TEST_F(InstallCli, ProgramFolderDefaultsToTheHomeFolder) {
  // HOME is restored when home goes out of scope at the end of the test, after the run has used
  // it.
  const Scoped_Env home("HOME", dir_.Path());
  ASSERT_EQ(Run({"install"}), Exit_Completed) << Err();
  // A subfolder of the program folder shows that the install built its tree under HOME when no
  // folder was given.
  EXPECT_TRUE(fs::is_directory(dir_.File("Zididi Zezuve/Worcomplete PRC file")));
  EXPECT_NE(Read_File(Settings_Path()).find("Program Directory=" + dir_.File("Zididi Zezuve")),
            std::string::npos);
}

// Covers three failing outcomes: a file standing where a folder must go, a settings file that
// exists but does not name the program folder, and a wrong argument count. It also checks --help,
// which completes and prints the usage text to stdout.
TEST_F(InstallCli, FailureAndUsageErrors) {
  Write_File(dir_.File("plain"), "");
  EXPECT_EQ(Run({"install", dir_.File("plain/Zididi Zezuve")}), Exit_Failed);
  EXPECT_NE(Err().find("Installation: " + dir_.File("plain") + " exists but is not a folder.\n"),
            std::string::npos)
      << Err();
  // A failed install must not create the settings file.
  EXPECT_FALSE(fs::exists(Settings_Path()));

  // An existing settings file that does not make the program installed.
  fs::create_directories(dir_.File("config"));
  // The settings file is written before the run so that install finds it already present; its
  // content names no program folder, which is what the expected message reports.
  Write_File(Settings_Path(), "[Customization]\nComments=0\n");
  EXPECT_EQ(Run({"install", dir_.File("Zididi Zezuve")}), Exit_Failed);
  EXPECT_NE(Err().find("does not name the program folder"), std::string::npos) << Err();

  // Two positional arguments are more than install accepts, so the result is the usage exit code
  // rather than a failure.
  EXPECT_EQ(Run({"install", "a", "b"}), Exit_Usage);
  EXPECT_EQ(Run({"install", "--help"}), Exit_Completed);
  EXPECT_NE(out_.str().find("PROGRAM_DIR"), std::string::npos);
}

}  // namespace
}  // namespace zz::cli
