// The settings file "RARUDADE.INI" and the working folders it names.
//
// The installation writes the settings file; the program reads it at start to
// learn where it is installed, the file choosers read it before every dialog
// and record the chosen file and folder in it. It is a classic sectioned
// key=value file:
//
//   [Directories]
//   Program Directory=/opt/zididi-zezuve
//
// Section and key names are matched without regard to ASCII letter case;
// names and values are trimmed of spaces and tabs; a value enclosed in a pair
// of double or single quotes loses the quotes. Values are Windows-1252 bytes
// and pass through unchanged. The file is read afresh for every value, so a
// change made by anyone is seen by the next read. A missing file, section or
// key gives the reader's default, and so does a file that is not a regular
// file (see Problem); reads never fail.
//
// Every setting the program uses is listed once below (namespace Setting),
// with its default. The defaults of the folders lie under the product folder
// in the home folder ($HOME/Zididi Zezuve); they are fixed and do not follow
// the "Program Directory" value.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zz {

inline constexpr std::string_view Settings_File_Name = "RARUDADE.INI";

// The folder of the product under the home folder: the default of
// "Program Directory" and the parent of the default working folders.
inline constexpr std::string_view Product_Folder_Name = "Zididi Zezuve";

// Capacities of the reads (Read_String gives at most capacity - 1
// characters). The program's own reads are all of folders and paths, and
// take the value whole: a path cut short names another file, and a cut can
// end inside a UTF-8 sequence.
inline constexpr std::size_t Whole_Value = std::numeric_limits<std::size_t>::max();
inline constexpr std::size_t Startup_Capacity = Whole_Value;    // the install check
inline constexpr std::size_t Temp_Name_Capacity = Whole_Value;  // Temp_File_Name
inline constexpr std::size_t Chooser_Capacity = Whole_Value;    // the file choosers

// A key of a section.
struct Setting_Key {
  std::string_view section;
  std::string_view key;
};

// A folder setting; its default is the product folder followed by
// default_subfolder (the product folder itself when that is empty).
struct Folder_Setting {
  Setting_Key key;
  std::string_view default_subfolder;
};

// Every setting of the file.
namespace Setting {
inline constexpr std::string_view Directories = "Directories";
inline constexpr std::string_view Last_Use = "Last Use";
inline constexpr std::string_view Customization = "Customization";

// Written by the installation. Read with Not_Installed as default by the
// install check, with the product folder as default everywhere else.
inline constexpr Folder_Setting Program_Directory{{Directories, "Program Directory"}, ""};
inline constexpr std::string_view Not_Installed = "###";

// Read at start-up into Working_Folders. "Glossary Directory" and
// "Text Directory" are also the remembered folders of the Glossary and Text
// choosers, which rewrite them.
inline constexpr Folder_Setting Glossary_Directory{{Directories, "Glossary Directory"}, "Glossary"};
inline constexpr Folder_Setting Glossary_Pdb_Directory{{Directories, "GlossaryPDB Directory"},
                                                       "Glossary PDB"};
inline constexpr Folder_Setting Text_Directory{{Directories, "Text Directory"}, "Text"};
inline constexpr Folder_Setting Temp_Directory{{Directories, "Temp Directory"}, "Temp"};

// Above 0, the PDB export and the step after an import keep the entries'
// statistics.
inline constexpr Setting_Key Comments{Customization, "Comments"};
inline constexpr int Comments_Default = 0;

// Each file chooser has a kind name; choosers of one kind share the keys
// "<kind> Directory" in Directories (its remembered folder; default: the
// "Program Directory" value followed by the kind name) and "<kind> Name" in
// Last_Use (the file chosen last). See Chooser_Folder_Key.
namespace Kind {
inline constexpr std::string_view Glossary = "Glossary";
inline constexpr std::string_view Text = "Text";
inline constexpr std::string_view Formula = "Formula";
inline constexpr std::string_view Palm_Database = "Palm database";
inline constexpr std::string_view Scriblet_Pdb = "Scriblet PDB file";
inline constexpr std::string_view Wordcomplete_Prc = "Worcomplete PRC file";
}  // namespace Kind
}  // namespace Setting

// The user's home folder: $HOME, or the home folder of the user's account
// entry when HOME is unset or empty. Empty when neither is known.
std::string Home_Folder();

// Where the settings file lives: xdg_config_home (the value of
// XDG_CONFIG_HOME) when it is an absolute path, otherwise home + "/.config",
// followed by "/zididi-zezuve/RARUDADE.INI".
std::string Settings_Path_For(std::string_view xdg_config_home, std::string_view home);

// Settings_Path_For with the environment's XDG_CONFIG_HOME and Home_Folder().
std::string Default_Settings_Path();

// One settings file. The object holds no values, only where the file is and
// where the default folders are; every read goes to the file.
class Settings_File {
 public:
  // path: the settings file (it need not exist). home: the folder whose
  // product folder holds the default working folders.
  explicit Settings_File(std::string path, std::string home = Home_Folder());

  const std::string& Path() const { return path_; }
  // home + "/Zididi Zezuve".
  const std::string& Product_Folder() const { return product_folder_; }
  // Why the file exists but cannot be read ("PATH: a named pipe, not a
  // file"): only a regular file is read, and every value then is its
  // default. Empty when the file can be read or does not exist.
  std::string Problem() const;

  // The default of a folder setting.
  std::string Default_Folder(const Folder_Setting& setting) const;

  // The value of key in section, or default_value (without trailing spaces)
  // when the file, the section or the key is missing or the file cannot be
  // read. The result is cut to capacity - 1 characters; capacity 0 gives "".
  // Section and key must be non-empty, without surrounding blanks and line
  // breaks, the section without "]", the key without "="; other names find
  // nothing and give the default.
  std::string Read_String(std::string_view section, std::string_view key,
                          std::string_view default_value, std::size_t capacity) const;
  std::string Read_String(Setting_Key key, std::string_view default_value,
                          std::size_t capacity) const {
    return Read_String(key.section, key.key, default_value, capacity);
  }

  // The integer at the start of the value: optional blanks, an optional sign
  // and decimal digits, up to the first other character (beyond 32 bits it
  // wraps around). A value that does not start with a number gives 0; a
  // missing or empty value gives default_value.
  int Read_Int(std::string_view section, std::string_view key, int default_value) const;
  int Read_Int(Setting_Key key, int default_value) const {
    return Read_Int(key.section, key.key, default_value);
  }

  // Sets key in section to value as a "key=value" line. An existing key has
  // its line replaced where it stands, keeping the key's spelling; a new key
  // goes after the last key of its section; a new section is appended at the
  // end. Every other line of the file stays as it was, byte for byte. Creates
  // the file and its folder when missing; the file is replaced through a
  // temporary file, so a failure leaves it as it was.
  // Returns false, leaving the file untouched, when the file cannot be read
  // or written, is read-only, the names break the rules of Read_String, the
  // value holds a line break, or the file is not one whose new content would
  // read back value (for example, one holding a 0 byte). Never throws.
  bool Write_String(std::string_view section, std::string_view key,
                    std::string_view value) noexcept;
  bool Write_String(Setting_Key key, std::string_view value) noexcept {
    return Write_String(key.section, key.key, value);
  }

 private:
  std::string path_;
  std::string product_folder_;
};

// The folders the program works in, as the settings file gave them at start.
struct Working_Folders {
  std::string program;
  std::string glossary;
  std::string glossary_pdb;
  std::string text;
  std::string temp;
};

// Reads the working folders, each whole.
// Returns nullopt when the product is not installed: "Program Directory" is
// missing or holds exactly Setting::Not_Installed. The other four default to
// their fixed folders under the product folder.
std::optional<Working_Folders> Install_Check(const Settings_File& settings);

// The one temporary file of the PDB export and the viewer: "Program
// Directory" read now (default: the product folder) followed by
// "/Temp/tmp.tmp". The folder
// is not created; the installation provides it.
std::string Temp_File_Name(const Settings_File& settings);

// "<kind> Directory" and "<kind> Name" (see Setting::Kind).
std::string Chooser_Folder_Key(std::string_view kind);
std::string Chooser_Name_Key(std::string_view kind);

// The remembered folder of a chooser of kind, whole; when none is recorded,
// the "Program Directory" value (default: the product folder) followed by "/"
// and kind.
std::string Chooser_Folder(const Settings_File& settings, std::string_view kind);

}  // namespace zz
