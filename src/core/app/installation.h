// The installation of the program for one user.
//
// It lays out the program folder with its working folders (Temp, Glossary,
// Glossary PDB, Text and one folder per file-chooser kind), puts the help
// manual under it, installs a desktop entry and an icon so that the program
// appears in the desktop's menu, and writes the settings file that marks the
// program as installed.
//
// It only ever adds. A folder or file that exists is left as it is, and an
// existing settings file is left completely alone, even when it lacks keys, so
// a second run changes nothing. Every file appears whole or not at all, and
// the settings file is written last: a run that stopped part-way leaves the
// program not installed, and the next run finishes the job.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// Where the installed files go: the manual under the program folder, the
// desktop entry and the icon under the data folder.
inline constexpr std::string_view Help_Manual_Path = "exe/RARudade.html";
// The pictures of the windows that the manual shows, beside it.
inline constexpr std::string_view Manual_Pictures_Path = "exe/pictures";
inline constexpr std::string_view Desktop_Entry_Path =
    "applications/zididi-zezuve-importer.desktop";
inline constexpr std::string_view Icon_Path =
    "icons/hicolor/scalable/apps/zididi-zezuve-importer.svg";
// The icon's name in the icon theme, as the desktop entry names it.
inline constexpr std::string_view Icon_Name = "zididi-zezuve-importer";

inline constexpr std::string_view Install_Caption = "Installation";

// The desktop program's file name.
inline constexpr std::string_view Importer_Name = "zz-importer";

// The user's data folder: xdg_data_home (the value of XDG_DATA_HOME) when it
// is an absolute path, otherwise home + "/.local/share".
std::string Data_Home_For(std::string_view xdg_data_home, std::string_view home);

// Data_Home_For with the environment's XDG_DATA_HOME and Home_Folder().
std::string Default_Data_Home();

// The program folder that the installation proposes: home + "/Zididi Zezuve";
// empty when home is empty.
std::string Default_Program_Folder(std::string_view home);

// The help manual (HTML) and the program's icon (SVG), built into the program.
std::string_view Help_Manual();
std::string_view Program_Icon();

// A file built into the program: its name and its bytes.
struct Embedded_File {
  std::string_view name;
  std::string_view bytes;
};

// The manual's pictures of the windows (PNG, from data/pictures), built into
// the program; the manual names them as pictures/NAME.
std::vector<Embedded_File> Manual_Pictures();

// path as one argument of a desktop entry's Exec key, ready to follow "Exec=":
// quoted in double quotes when it holds a character that the Desktop Entry
// format reserves (inside them ", `, $ and \ get a backslash), every "%"
// doubled, and then the escapes of a string value applied (\ as \\, line
// feed, tab and carriage return as \n, \t and \r). Cannot fail.
std::string Exec_Argument(std::string_view path);

// The desktop entry that starts importer_path and shows the icon Icon_Name.
// importer_path is expected in UTF-8, as the format requires.
std::string Desktop_Entry(std::string_view importer_path);

// What to install, and where.
struct Install_Options {
  // The program folder. A relative path is taken from the current folder;
  // empty means none could be found (the installation then fails).
  std::string program_folder;
  std::string settings_path;  // the settings file
  std::string data_home;      // the data folder of the desktop entry and the icon
  std::string importer_path;  // the desktop program, for the desktop entry's Exec key
};

// The desktop program beside the running program (the command-line tool and
// the desktop program are installed side by side), for the desktop entry;
// Importer_Name alone, to be found on PATH, when the running program cannot
// find itself.
std::string Importer_Beside_Self();

// The installation for this user, as `zz-convert install [PROGRAM_DIR]`
// makes it: program_folder, or Default_Program_Folder(Home_Folder()) when it
// is empty; the settings file settings_path; the desktop entry and the icon
// under data_home; the desktop entry starting importer_path. Never fails (an
// unknown home folder leaves program_folder empty, which Install refuses).
Install_Options User_Install_Options(std::string_view program_folder, std::string settings_path,
                                     std::string data_home = Default_Data_Home(),
                                     std::string importer_path = Importer_Beside_Self());

enum class Install_Item { Folder, Help_Manual, Manual_Picture, Icon, Desktop_Entry, Settings_File };
enum class Install_Outcome { Created, Existed };

// One folder or file that the installation made or found in place.
struct Install_Step {
  Install_Item item;
  Install_Outcome outcome;
  std::string path;

  bool operator==(const Install_Step&) const = default;
};

struct Install_Result {
  std::string program_folder;  // absolute, without a trailing "/"
  std::string settings_path;
  std::vector<Install_Step> steps;  // in the order they were taken
  // Why the installation stopped (UTF-8); empty when it went through. What it
  // had done by then stays, but the settings file was not written.
  std::string failure;
  // The install check of the settings file afterwards; nullopt when the
  // program is not installed (a failure, or an existing settings file that
  // lacks "Program Directory").
  std::optional<Working_Folders> installed;
  // The desktop program, when the installation created a desktop entry for
  // it although no file is there; empty otherwise.
  std::string missing_importer;

  // True when the installation went through and the program is installed.
  bool Succeeded() const { return failure.empty() && installed.has_value(); }
};

// Installs as the file comment says: the settings folder (when the settings
// file is missing), the program folder and its subfolders, the manual and its
// pictures, the icon, the desktop entry, and last the settings file, which holds every
// folder key of "Directories" and "Comments" = 0 in "Customization". It stops
// at the first failure and says why in the result; it never throws for a
// failure of the file system. Any folders it needs above the ones it names are
// created too.
Install_Result Install(const Install_Options& options);

// Every_Step: a message for each folder and file (the pictures of the manual
// aside: the step of their folder stands for them); Outcome_Only: the warnings
// and the outcome alone (the desktop program, where a message is a window).
enum class Install_Report { Every_Step, Outcome_Only };

// Shows what Install did under Install_Caption: one message per step (with
// Every_Step), then a warning when the desktop program is missing or an
// existing settings file names another program folder, then either where the
// program is installed or, with the error icon, why it is not. Returns
// result.Succeeded().
bool Show_Install_Report(User_Interface& ui, const Install_Result& result,
                         Install_Report report = Install_Report::Every_Step);

}  // namespace zz
