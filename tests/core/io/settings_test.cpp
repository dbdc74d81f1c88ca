/*
 * Tests Settings_File, which reads and writes the program's INI file, and the helpers built on it:
 * Install_Check, Chooser_Folder, Temp_File_Name and Settings_Path_For. Each fixture test gets a
 * fresh temporary folder holding the INI path and a home folder. Given writes the content, and
 * each Settings() call makes a new Settings_File over the same two paths. Reads follow classic INI
 * rules (case-blind names, trimmed blanks, paired quotes dropped, results cut to a capacity),
 * while writes change only the one line they need and refuse anything that would not read back as
 * written.
 */
#include "io/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zz {
namespace {

using namespace std::string_literals;
using test::Read_File;
using test::Write_File;

// Every test has its own settings file and its own home folder.
class Settings_Fixture : public ::testing::Test {
 protected:
  // Only a path: the file exists once Given writes it or a write creates it.
  std::string Ini() const { return dir_.File("RARUDADE.INI"); }
  std::string Home() const { return dir_.File("home"); }
  Settings_File Settings() const { return Settings_File(Ini(), Home()); }
  void Given(std::string_view content) const { Write_File(Ini(), content); }

  test::Temp_Dir dir_;
};

// These empty subclasses only give the tests separate suite names.
class SettingsRead : public Settings_Fixture {};
class SettingsWrite : public Settings_Fixture {};
class SettingsInstall : public Settings_Fixture {};

TEST_F(SettingsRead, MissingFileSectionOrKeyGivesTheDefault) {
  // The last argument is a capacity, so the result holds at most one character fewer. With no file
  // at all, both reads give their defaults.
  EXPECT_EQ(Settings().Read_String("Directories", "Program Directory", "###", 260), "###");
  EXPECT_EQ(Settings().Read_Int("Customization", "Comments", 7), 7);

  Given("[Directories]\nProgram Directory=/opt/vn\n");
  EXPECT_EQ(Settings().Read_String("Directories", "Text Directory", "dflt", 260), "dflt");
  EXPECT_EQ(Settings().Read_String("Last Use", "Program Directory", "dflt", 260), "dflt");
  EXPECT_EQ(Settings().Read_Int("Customization", "Comments", 7), 7);
}

TEST_F(SettingsRead, SectionsAndKeysIgnoreLetterCase) {
  Given("[DIRECTORIES]\nprogram DIRECTORY=/opt/vn\n");
  // Setting::Program_Directory.key carries section and key together. Either form of call must
  // match names spelled in other letter cases.
  EXPECT_EQ(Settings().Read_String(Setting::Program_Directory.key, "###", 260), "/opt/vn");
  EXPECT_EQ(Settings().Read_String("directories", "PROGRAM directory", "###", 260), "/opt/vn");
}

TEST_F(SettingsRead, ValuesAsTheClassicReaderGivesThem) {
  struct Case {
    const char* what;
    std::string content;
    std::string expected;
  };
  // A capacity of 257 lets up to 256 characters through, enough for every value here. The
  // zero-byte content uses the s suffix so the embedded zero stays in the string, and the reader
  // must then treat it as the end of the file.
  const std::vector<Case> cases = {
      {"blanks around name and value", "[S]\n  Key \t=  a b \t\n", "a b"},
      {"CR LF lines", "[S]\r\nKey=v\r\n", "v"},
      {"double quotes dropped", "[S]\nKey=\"/a b/\"\n", "/a b/"},
      {"single quotes dropped", "[S]\nKey='x'\n", "x"},
      {"unpaired quote kept", "[S]\nKey=\"x\n", "\"x"},
      {"no inline comments", "[S]\nKey=a ; b\n", "a ; b"},
      {"empty value is not missing", "[S]\nKey=\n", ""},
      {"Windows-1252 bytes pass", "[S]\nKey=D:\\Donn\xE9\x65s\x80\n", "D:\\Donn\xE9\x65s\x80"},
      {"first of two lines", "[S]\nKey=one\nkey=two\n", "one"},
      {"second section of that name", "[S]\nA=1\n[T]\nKey=t\n[s]\nKey=s\n", "s"},
      {"other section only", "[T]\nKey=t\n", "<default>"},
      {"before any section", "Key=x\n[S]\n", "<default>"},
      {"comment lines", "[S]\n;Key=a\n#Key=b\n", "<default>"},
      {"UTF-8 signature", "\xEF\xBB\xBF[S]\nKey=v\n", "v"},
      {"a 0 byte ends the file", "[S]\nA=1\n\0\nKey=v\n"s, "<default>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given(c.content);
    EXPECT_EQ(Settings().Read_String("S", "Key", "<default>", 257), c.expected);
  }
}

TEST_F(SettingsRead, ResultHoldsAtMostCapacityMinusOne) {
  const std::string long_value(300, 'v');
  Given("[S]\nKey=" + long_value + "\n");
  // From the 300-character value, a capacity of 257 gives 256 characters and 301 gives all 300.
  // Capacities 1 and 0 both give an empty result.
  EXPECT_EQ(Settings().Read_String("S", "Key", "", 257), long_value.substr(0, 256));
  EXPECT_EQ(Settings().Read_String("S", "Key", "", 301), long_value);
  EXPECT_EQ(Settings().Read_String("S", "Key", "", 1), "");
  EXPECT_EQ(Settings().Read_String("S", "Key", "", 0), "");
  // The default is cut the same way, after losing its trailing blanks.
  EXPECT_EQ(Settings().Read_String("S", "Missing", "abcdef", 4), "abc");
  // "ab  " loses its trailing blanks first, so the result is "ab", although a capacity of 10 would
  // have room for all four characters.
  EXPECT_EQ(Settings().Read_String("S", "Missing", "ab  ", 10), "ab");
}

TEST_F(SettingsRead, IntegerIsTheLeadingNumber) {
  struct Case {
    std::string value;
    int expected;
  };
  // Only a leading decimal number counts. "0x10" gives 0, paired quotes are dropped so "' 5'"
  // gives 5, and 4294967297 (2^32 + 1) gives 1 because it wraps to 32 bits. An empty value yields
  // the default 99 here, while Read_String treats an empty value as present.
  const std::vector<Case> cases = {
      {"12", 12},  {"7 comments", 7}, {"-3", -3},        {"+4", 4}, {"abc", 0},
      {"0x10", 0}, {"' 5'", 5},       {"4294967297", 1}, {"", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Given("[Customization]\nComments=" + c.value + "\n");
    EXPECT_EQ(Settings().Read_Int(Setting::Comments, 99), c.expected);
  }
}

TEST_F(SettingsRead, EveryReadSeesTheFileAsItIsNow) {
  // One object is kept across rewrites and a removal. Each read sees the current file, so nothing
  // is cached between calls.
  const Settings_File settings = Settings();
  Given("[Directories]\nText Directory=/one\n");
  EXPECT_EQ(settings.Read_String(Setting::Text_Directory.key, "", 257), "/one");
  Given("[Directories]\nText Directory=/two\n");
  EXPECT_EQ(settings.Read_String(Setting::Text_Directory.key, "", 257), "/two");
  std::filesystem::remove(Ini());
  EXPECT_EQ(settings.Read_String(Setting::Text_Directory.key, "gone", 257), "gone");
}

TEST_F(SettingsWrite, ReplacesTheValueWhereItStandsAndKeepsEveryOtherLine) {
  // Comments, blank lines, a line that is no setting, spaced and unspaced
  // keys, a key before any section and a last line without line end: all
  // stay as they are.
  const std::string before =
      "; Written by the installation\n"
      "stray=1\n"
      "\n"
      "[Directories]\n"
      "; where the program is\n"
      "Program Directory = /opt/vn\n"
      "\n"
      "this line is not a setting\n"
      "Glossary Directory=/old/glo   \n"
      "Text Directory=/txt\n"
      "\n"
      "[Customization]\n"
      "Comments=0\n"
      "; the end";
  Given(before);
  Settings_File settings = Settings();
  // Section and key are given in other letter cases. The existing line is still found, and it
  // keeps the file's own spelling.
  ASSERT_TRUE(settings.Write_String("directories", "GLOSSARY directory", "/new/glo"));

  std::string expected = before;
  // The replaced span is 30 characters: the 19 of "Glossary Directory=", the 8 of the value and 3
  // trailing blanks. Every other byte must stay, including the missing final line end and the
  // stray key before the first section.
  expected.replace(expected.find("Glossary Directory=/old/glo   "), 30,
                   "Glossary Directory=/new/glo");
  EXPECT_EQ(Read_File(Ini()), expected);
  EXPECT_EQ(settings.Read_String(Setting::Glossary_Directory.key, "", 257), "/new/glo");
  EXPECT_EQ(settings.Read_String(Setting::Program_Directory.key, "", 257), "/opt/vn");
}

TEST_F(SettingsWrite, PlacesNewKeysAndSections) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // A new key goes after the last key line of the first matching section, ahead of any blank or
  // comment lines that follow. An existing key is changed wherever it first appears. A new section
  // is appended after one blank line. Line ends follow the file, a missing final line end is added
  // first, the UTF-8 signature is kept, and a "[" line without "]" ends the section.
  const std::vector<Case> cases = {
      {"empty file", "", "[S]\nKey=v\n"},
      {"after the last key of the section", "[S]\nA=1\nB=2\n\n; about T\n[T]\nC=3\n",
       "[S]\nA=1\nB=2\nKey=v\n\n; about T\n[T]\nC=3\n"},
      {"right after a header without keys", "[S]\n; nothing yet\n[T]\n",
       "[S]\nKey=v\n; nothing yet\n[T]\n"},
      {"into the first section of that name", "[S]\nA=1\n[T]\n[S]\nB=2\n",
       "[S]\nA=1\nKey=v\n[T]\n[S]\nB=2\n"},
      {"the key in the second section of that name", "[S]\nA=1\n[s]\nkey=old\n",
       "[S]\nA=1\n[s]\nkey=v\n"},
      {"the first of two lines of the key", "[S]\nKey=one\nKey=two\n", "[S]\nKey=v\nKey=two\n"},
      {"new section at the end", "[T]\nC=3", "[T]\nC=3\n\n[S]\nKey=v\n"},
      {"new section after a blank line", "[T]\nC=3\n\n", "[T]\nC=3\n\n[S]\nKey=v\n"},
      {"CR LF file", "[S]\r\nA=1\r\n", "[S]\r\nA=1\r\nKey=v\r\n"},
      {"last key without line end", "[S]\nA=1", "[S]\nA=1\nKey=v\n"},
      {"UTF-8 signature", "\xEF\xBB\xBF[S]\nKey=old\n", "\xEF\xBB\xBF[S]\nKey=v\n"},
      {"a broken header ends the section", "[S]\nA=1\n[broken\nKey=x\n",
       "[S]\nA=1\nKey=v\n[broken\nKey=x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given(c.before);
    Settings_File settings = Settings();
    // Write_String returns true on success, and a read right after must give the value just
    // written.
    ASSERT_TRUE(settings.Write_String("S", "Key", "v"));
    EXPECT_EQ(Read_File(Ini()), c.after);
    EXPECT_EQ(settings.Read_String("S", "Key", "", 257), "v");
  }
}

TEST_F(SettingsWrite, CreatesTheFileAndItsFolder) {
  const std::string path = dir_.File("config/zididi-zezuve/RARUDADE.INI");
  Settings_File settings(path, Home());
  // Chooser_Folder_Key gives the folder key for a kind. The write must create both missing folder
  // levels and a new file holding one section, storing the byte outside ASCII exactly as given.
  ASSERT_TRUE(settings.Write_String(Setting::Directories, Chooser_Folder_Key(Setting::Kind::Text),
                                    "/data/t\xE9xt"));
  EXPECT_EQ(Read_File(path), "[Directories]\nText Directory=/data/t\xE9xt\n");
  EXPECT_EQ(Chooser_Folder(settings, Setting::Kind::Text), "/data/t\xE9xt");
}

TEST_F(SettingsWrite, RefusedWriteLeavesTheFileAlone) {
  const std::string content = "[S]\nKey=old\n";
  struct Case {
    const char* what;
    std::string key;
    std::string value;
  };
  // Each refused write returns false and leaves the file byte for byte unchanged. A line break in
  // a value would add a new key line, while a key with "=", a leading ";" or surrounding blanks
  // would not read back as the same key.
  const std::vector<Case> cases = {
      {"line break in the value", "Key", "a\nB=evil"},
      {"\"=\" in the key", "K=ey", "v"},
      {"comment key", ";Key", "v"},
      {"blank around the key", " Key", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given(content);
    EXPECT_FALSE(Settings().Write_String("S", c.key, c.value));
    EXPECT_EQ(Read_File(Ini()), content);
  }
  // A section name containing "]", or an empty one, is refused the same way.
  EXPECT_FALSE(Settings().Write_String("S]", "Key", "v"));
  EXPECT_FALSE(Settings().Write_String("", "Key", "v"));
  EXPECT_EQ(Read_File(Ini()), content);

  // A 0 byte hides the rest of the file from the reader; replacing its line
  // would bring hidden keys back, so the file is not written at all.
  const std::string hidden("[S]\nA=x\0y\n[D]\nK=v\n", 18);
  Given(hidden);
  // The reader stops at the zero, so [D] stays unseen both before and after the refused write.
  EXPECT_EQ(Settings().Read_String("D", "K", "none", 10), "none");
  EXPECT_FALSE(Settings().Write_String("S", "A", "z"));
  EXPECT_EQ(Read_File(Ini()), hidden);
  EXPECT_EQ(Settings().Read_String("D", "K", "none", 10), "none");
}

// Every write below must return false and leave whatever already stands at the path unchanged.
TEST_F(SettingsWrite, FailsWithoutHarmWhereTheFileCannotTakeIt) {
  {
    SCOPED_TRACE("read-only file");
    Given("[S]\nKey=old\n");
    // The file's protection is lifted again after the check, so later blocks and the folder's
    // cleanup meet a normal file.
    test::Set_Read_Only(Ini(), true);
    EXPECT_FALSE(Settings().Write_String("S", "Key", "v"));
    EXPECT_EQ(Read_File(Ini()), "[S]\nKey=old\n");
    test::Set_Read_Only(Ini(), false);
  }
  {
    // SimpleIni stops at a 0 byte; a value written after it would never be
    // read back.
    SCOPED_TRACE("file with a 0 byte");
    const std::string content = "[A]\n\0\n[S]\nKey=old\n"s;
    Given(content);
    EXPECT_FALSE(Settings().Write_String("S", "Key", "v"));
    EXPECT_EQ(Read_File(Ini()), content);
  }
  {
    SCOPED_TRACE("the path is a folder");
    const std::string folder = dir_.File("folder.ini");
    std::filesystem::create_directory(folder);
    // A folder at the settings path can be neither written nor read, so a read gives the default.
    Settings_File settings(folder, Home());
    EXPECT_FALSE(settings.Write_String("S", "Key", "v"));
    EXPECT_EQ(settings.Read_String("S", "Key", "dflt", 257), "dflt");
  }
  {
    SCOPED_TRACE("a file stands where the folder should be");
    Given("not a folder");
    // A regular file stands where a folder is needed. The write must fail without altering that
    // file.
    Settings_File settings(Ini() + "/RARUDADE.INI", Home());
    EXPECT_FALSE(settings.Write_String("S", "Key", "v"));
    EXPECT_EQ(Read_File(Ini()), "not a folder");
  }
}

TEST(SettingsPath, FollowsXdgConfigHome) {
  // An absolute XDG_CONFIG_HOME is used as given. An empty or relative one falls back to home plus
  // "/.config".
  EXPECT_EQ(Settings_Path_For("/cfg", "/home/u"), "/cfg/zididi-zezuve/RARUDADE.INI");
  EXPECT_EQ(Settings_Path_For("", "/home/u"), "/home/u/.config/zididi-zezuve/RARUDADE.INI");
  // A relative XDG_CONFIG_HOME is to be ignored.
  EXPECT_EQ(Settings_Path_For("cfg", "/home/u"), "/home/u/.config/zididi-zezuve/RARUDADE.INI");
}

TEST_F(SettingsInstall, NotInstalledWithoutProgramDirectory) {
  // Install_Check gives nothing when there is no file, when Program Directory is missing or only
  // in another section, or when its value is "###", even with blanks around it.
  EXPECT_FALSE(Install_Check(Settings()).has_value()) << "no settings file";
  const std::vector<std::string> contents = {
      "[Directories]\nGlossary Directory=/g\n",
      "[Directories]\nProgram Directory=###\n",
      "[Directories]\nProgram Directory=  ###  \n",
      "[Last Use]\nProgram Directory=/opt/vn\n",
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    Given(content);
    EXPECT_FALSE(Install_Check(Settings()).has_value());
  }
}

TEST_F(SettingsInstall, ProgramDirectoryAloneLeavesTheOtherFoldersAtTheirDefaults) {
  const std::string product = Home() + "/Zididi Zezuve";
  // "####" is a program folder like any other, since only "###" after trimming means not
  // installed. The other working folders stay under home plus "/Zididi Zezuve".
  for (const std::string program : {"/opt/vn", "D:\\Apps\\VN", "####"}) {
    SCOPED_TRACE(program);
    Given("[Directories]\nProgram Directory=" + program + "\n");
    const std::optional<Working_Folders> folders = Install_Check(Settings());
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(folders->program, program);
    EXPECT_EQ(folders->glossary, product + "/Glossary");
    EXPECT_EQ(folders->glossary_pdb, product + "/Glossary PDB");
    EXPECT_EQ(folders->text, product + "/Text");
    EXPECT_EQ(folders->temp, product + "/Temp");
  }
  // The choosers' defaults and the temporary file do follow it.
  Given("[Directories]\nProgram Directory=/opt/vn\n");
  // The choosers' defaults and the temporary file name are built from Program Directory, unlike
  // the folders Install_Check returns.
  EXPECT_EQ(Chooser_Folder(Settings(), Setting::Kind::Formula), "/opt/vn/Formula");
  EXPECT_EQ(Chooser_Folder(Settings(), Setting::Kind::Glossary), "/opt/vn/Glossary");
  EXPECT_EQ(Temp_File_Name(Settings()), "/opt/vn/Temp/tmp.tmp");
}

TEST_F(SettingsInstall, FoldersComeFromTheFileWhole) {
  // A two-byte UTF-8 letter across each of the classic capacities.
  std::string long_folder = "/";
  while (long_folder.size() < 300) long_folder += "l\xC3\xA9";
  // The folder is over 300 bytes of two-byte letters, so each classic capacity falls inside a
  // letter. It must come back whole from every helper.
  Given("[Directories]\nProgram Directory=" + long_folder +
        "\n"
        "Glossary Directory=/g\n"
        "GlossaryPDB Directory=/p\n"
        "Text Directory=/t\n"
        "Temp Directory=/tmp/zz\n");
  const std::optional<Working_Folders> folders = Install_Check(Settings());
  ASSERT_TRUE(folders.has_value());
  EXPECT_EQ(folders->program, long_folder);
  EXPECT_EQ(folders->glossary, "/g");
  EXPECT_EQ(folders->glossary_pdb, "/p");
  EXPECT_EQ(folders->text, "/t");
  EXPECT_EQ(folders->temp, "/tmp/zz");
  EXPECT_EQ(Temp_File_Name(Settings()), long_folder + "/Temp/tmp.tmp");
  EXPECT_EQ(Chooser_Folder(Settings(), Setting::Kind::Formula), long_folder + "/Formula");
}

TEST_F(SettingsInstall, TempFileWithoutSettingsIsUnderTheProductFolder) {
  // With no settings file, the temporary file is placed under the product folder in home.
  EXPECT_EQ(Temp_File_Name(Settings()), Home() + "/Zididi Zezuve/Temp/tmp.tmp");
}

TEST_F(SettingsInstall, ChoosersOfGlossariesMoveTheStartupGlossaryFolder) {
  Given("[Directories]\nProgram Directory=/opt/vn\n");
  Settings_File settings = Settings();
  // A folder written under a chooser's key in Directories also becomes the glossary folder
  // Install_Check returns.
  ASSERT_TRUE(settings.Write_String(Setting::Directories,
                                    Chooser_Folder_Key(Setting::Kind::Glossary), "/home/u/lists"));
  ASSERT_TRUE(settings.Write_String(Setting::Last_Use, Chooser_Name_Key(Setting::Kind::Glossary),
                                    "/home/u/lists/a.glo"));
  const std::optional<Working_Folders> folders = Install_Check(settings);
  ASSERT_TRUE(folders.has_value());
  EXPECT_EQ(folders->glossary, "/home/u/lists");
  EXPECT_EQ(Chooser_Folder(settings, Setting::Kind::Glossary), "/home/u/lists");
  EXPECT_EQ(settings.Read_String(Setting::Last_Use, "Glossary Name", "", Chooser_Capacity),
            "/home/u/lists/a.glo");
  // A chooser's folder is read whole, its default too.
  const std::string long_folder = "/" + std::string(300, 'g');
  ASSERT_TRUE(settings.Write_String(Setting::Directories,
                                    Chooser_Folder_Key(Setting::Kind::Glossary), long_folder));
  EXPECT_EQ(Chooser_Folder(settings, Setting::Kind::Glossary), long_folder);
  // The file is rewritten with a 301-character Program Directory and nothing else. The Text
  // chooser's default must be built from that whole value.
  Given("[Directories]\nProgram Directory=/" + std::string(300, 'p') + "\n");
  EXPECT_EQ(Chooser_Folder(settings, Setting::Kind::Text), "/" + std::string(300, 'p') + "/Text");
}

// Only a regular file is read: a named pipe (which would wait for a writer
// for ever) or a link to an endless device gives the defaults at once, and
// the file's problem is told.
TEST(SettingsFile, OnlyARegularFileIsRead) {
  // A named pipe and a link to /dev/zero must both be refused at once: reads give their defaults,
  // Install_Check gives nothing and writes return false. Problem then names the path followed by
  // the reason.
  test::Temp_Dir dir;
  const std::string fifo = dir.File("fifo.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir.File("zero.ini");
  std::filesystem::create_symlink("/dev/zero", zero);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {{fifo, fifo + ": a named pipe, not a file"},
               {zero, zero + ": a device, not a file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Settings_File settings(c.path, dir.Path());
    EXPECT_EQ(settings.Read_String(Setting::Program_Directory.key, "###", Startup_Capacity), "###");
    EXPECT_EQ(settings.Read_Int(Setting::Comments, 7), 7);
    EXPECT_FALSE(Install_Check(settings).has_value());
    EXPECT_FALSE(settings.Write_String(Setting::Comments, "1"));
    EXPECT_EQ(settings.Problem(), c.problem);
  }
  // status follows links, and the pipe is still a pipe, so the refused write did not replace it. A
  // missing file and a good file both leave Problem empty.
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
  Settings_File missing(dir.File("none.ini"), dir.Path());
  EXPECT_EQ(missing.Problem(), "");
  Write_File(dir.File("good.ini"), "[Directories]\nProgram Directory=/opt/zz\n");
  EXPECT_EQ(Settings_File(dir.File("good.ini"), dir.Path()).Problem(), "");
}

}  // namespace
}  // namespace zz
