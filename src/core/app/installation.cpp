#include "app/installation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/file_io.h"
#include "io/paths.h"

namespace zz {

namespace fs = std::filesystem;

namespace {

// The file-chooser kinds; each has its remembered folder under the program
// folder, named after the kind.
constexpr std::array<std::string_view, 6> Chooser_Kinds = {
    Setting::Kind::Glossary,      Setting::Kind::Text,         Setting::Kind::Formula,
    Setting::Kind::Palm_Database, Setting::Kind::Scriblet_Pdb, Setting::Kind::Wordcomplete_Prc};

std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != Native_Separator) path += Native_Separator;
  return path + std::string(name);
}

// True when something is at path, a dangling symbolic link included: the
// installation leaves whatever it finds alone.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The folder as an absolute path without "." and ".." parts and without a
// trailing separator. Empty when the current folder cannot be found.
std::string Absolute_Folder(const std::string& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(folder), error);
  if (error) return {};
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == Native_Separator) text.pop_back();
  return text;
}

// One value of the settings file, and the most characters any reader of it
// takes: the value must fit, or the program would work with a cut path.
struct Settings_Entry {
  std::string_view section;
  std::string key;
  std::string value;
  std::size_t capacity;
};

// What the installation writes into a new settings file, in this order. The
// folder values are paths the program opens, so they stay in the platform's
// own encoding (UTF-8 on Linux) and are not converted to Windows-1252 like the
// text of a glossary.
std::vector<Settings_Entry> Settings_Entries(const std::string& program) {
  std::vector<Settings_Entry> entries;
  const auto add_folder = [&](std::string key, std::string_view subfolder, std::size_t capacity) {
    for (Settings_Entry& entry : entries) {
      if (entry.key == key) {  // "Glossary Directory" and "Text Directory" serve twice
        entry.capacity = std::min(entry.capacity, capacity);
        return;
      }
    }
    entries.push_back({Setting::Directories, std::move(key),
                       subfolder.empty() ? program : Join(program, subfolder), capacity});
  };
  add_folder(std::string(Setting::Program_Directory.key.key), "", Startup_Capacity);
  for (const Folder_Setting* setting :
       {&Setting::Glossary_Directory, &Setting::Glossary_Pdb_Directory, &Setting::Text_Directory,
        &Setting::Temp_Directory}) {
    add_folder(std::string(setting->key.key), setting->default_subfolder, Startup_Capacity);
  }
  for (std::string_view kind : Chooser_Kinds) {
    add_folder(Chooser_Folder_Key(kind), kind, Chooser_Capacity);
  }
  entries.push_back(
      {Setting::Customization, std::string(Setting::Comments.key), "0", Startup_Capacity});
  return entries;
}

// A hidden folder in which a file is written whole before it is put in place;
// removed, with whatever is left in it, when the object goes.
class Staging_Folder {
 public:
  // Creates the folder in parent. Failure: Path() is empty and Error() says why.
  explicit Staging_Folder(const std::string& parent) {
    std::string pattern = Join(parent.empty() ? "." : parent, ".zz-install-XXXXXX");
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = std::move(pattern);
    } else {
      error_ = std::error_code(errno, std::generic_category());
    }
  }
  ~Staging_Folder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Staging_Folder(const Staging_Folder&) = delete;
  Staging_Folder& operator=(const Staging_Folder&) = delete;

  const std::string& Path() const { return path_; }
  std::error_code Error() const { return error_; }

 private:
  std::string path_;
  std::error_code error_;
};

enum class Publish_Outcome { Placed, Existed, Failed };

// Puts the finished file staged at target unless something is there already.
// A hard link does both in one step, so a file that appears meanwhile is not
// replaced either; on a file system without hard links a check and a rename
// do it.
Publish_Outcome Publish(const std::string& staged, const std::string& target,
                        std::error_code& error) {
  fs::create_hard_link(staged, target, error);
  if (!error) return Publish_Outcome::Placed;
  if (error == std::errc::file_exists || Exists(target)) return Publish_Outcome::Existed;
  fs::rename(staged, target, error);
  return error ? Publish_Outcome::Failed : Publish_Outcome::Placed;
}

std::string Parent_Folder(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string File_Name(const std::string& path) { return fs::path(path).filename().string(); }

// The steps of one installation, recorded into its result.
class Installer {
 public:
  explicit Installer(Install_Result& result) : result_(result) {}

  void Run(const Install_Options& options);

 private:
  bool Fail(std::string text) {
    result_.failure = std::move(text);
    return false;
  }
  void Record(Install_Item item, Install_Outcome outcome, std::string path) {
    result_.steps.push_back({item, outcome, std::move(path)});
  }

  bool Make_Folder(const std::string& folder, bool report_existing);
  bool Make_File(const std::string& path, std::string_view bytes, Install_Item item);
  bool Stage_Settings(const Staging_Folder& stage, const std::string& staged,
                      const std::vector<Settings_Entry>& entries);
  bool Publish_Settings(const std::string& staged, const std::string& target);

  Install_Result& result_;
};

// Creates folder and any missing folders above it. Records a created folder,
// and one found in place when report_existing.
bool Installer::Make_Folder(const std::string& folder, bool report_existing) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (fs::is_directory(status)) {
    if (report_existing) Record(Install_Item::Folder, Install_Outcome::Existed, folder);
    return true;
  }
  if (status.type() == fs::file_type::none) {  // neither found nor missing
    return Fail("Could not look at the folder " + folder + ": " + error.message());
  }
  if (fs::exists(status)) return Fail(folder + " exists but is not a folder.");
  const std::string parent = Parent_Folder(folder);
  if (!parent.empty() && parent != folder && !Make_Folder(parent, false)) return false;
  if (!fs::create_directory(folder, error) && !error) {  // made meanwhile by someone else
    if (report_existing) Record(Install_Item::Folder, Install_Outcome::Existed, folder);
    return true;
  }
  if (error) return Fail("Could not create the folder " + folder + ": " + error.message());
  Record(Install_Item::Folder, Install_Outcome::Created, folder);
  return true;
}

// Writes bytes to path unless something is there, creating its folder first.
bool Installer::Make_File(const std::string& path, std::string_view bytes, Install_Item item) {
  if (Exists(path)) {
    Record(item, Install_Outcome::Existed, path);
    return true;
  }
  const std::string folder = Parent_Folder(path);
  if (!folder.empty() && !Make_Folder(folder, false)) return false;
  const Staging_Folder stage(folder);
  if (stage.Path().empty()) return Fail("Could not write " + path + ": " + stage.Error().message());
  const std::string staged = Join(stage.Path(), File_Name(path));
  try {
    Store_File(staged, bytes);
  } catch (const EInOutError& error) {
    return Fail("Could not write " + path + ": " + error.Reason());
  }
  std::error_code error;
  switch (Publish(staged, path, error)) {
    case Publish_Outcome::Placed:
      Record(item, Install_Outcome::Created, path);
      return true;
    case Publish_Outcome::Existed:
      Record(item, Install_Outcome::Existed, path);
      return true;
    case Publish_Outcome::Failed:
      break;
  }
  return Fail("Could not write " + path + ": " + error.message());
}

// Writes the new settings file in the staging folder and reads every value
// back as the program will read it, so that a folder the file cannot hold
// stops the installation before anything else is made.
bool Installer::Stage_Settings(const Staging_Folder& stage, const std::string& staged,
                               const std::vector<Settings_Entry>& entries) {
  if (stage.Path().empty()) {
    return Fail("Could not write the settings file " + result_.settings_path + ": " +
                stage.Error().message());
  }
  const auto cannot_hold = [this](const Settings_Entry& entry, const std::string& why) {
    return Fail("The folder " + entry.value + " cannot be recorded in the settings file: " + why);
  };
  Settings_File settings(staged, std::string());
  for (const Settings_Entry& entry : entries) {
    if (entry.value.find_first_of("\r\n") != std::string::npos) {
      return cannot_hold(entry, "its name holds a line break.");
    }
    if (!settings.Write_String(entry.section, entry.key, entry.value)) {
      return Fail("Could not write the settings file " + result_.settings_path + ".");
    }
  }
  for (const Settings_Entry& entry : entries) {
    if (settings.Read_String(entry.section, entry.key, "", entry.capacity) == entry.value) continue;
    if (entry.value.size() > entry.capacity - 1) {
      return cannot_hold(entry, "the program reads at most " + std::to_string(entry.capacity - 1) +
                                    " characters of \"" + entry.key + "\".");
    }
    return cannot_hold(entry,
                       "a name that begins or ends with a blank or a quote does not read back "
                       "as it is.");
  }
  return true;
}

bool Installer::Publish_Settings(const std::string& staged, const std::string& target) {
  std::error_code error;
  switch (Publish(staged, target, error)) {
    case Publish_Outcome::Placed:
      Record(Install_Item::Settings_File, Install_Outcome::Created, target);
      return true;
    case Publish_Outcome::Existed:
      Record(Install_Item::Settings_File, Install_Outcome::Existed, target);
      return true;
    case Publish_Outcome::Failed:
      break;
  }
  return Fail("Could not write the settings file " + target + ": " + error.message());
}

void Installer::Run(const Install_Options& options) {
  if (options.program_folder.empty()) {
    Fail("There is no home folder to install into: name the program folder.");
    return;
  }
  if (options.settings_path.empty() || options.data_home.empty() || options.importer_path.empty()) {
    Fail("The installation needs the settings file, the data folder and the desktop program.");
    return;
  }
  const std::string program = Absolute_Folder(options.program_folder);
  if (program.empty()) {
    Fail("Could not make an absolute path of the program folder " + options.program_folder + ".");
    return;
  }
  result_.program_folder = program;
  const std::vector<Settings_Entry> entries = Settings_Entries(program);

  // The new settings file is staged first, so that a folder it cannot hold
  // stops the installation before anything else is made, and it is put in
  // place last.
  const std::string& settings_path = options.settings_path;
  const bool settings_exist = Exists(settings_path);
  std::optional<Staging_Folder> settings_stage;
  std::string staged_settings;
  if (!settings_exist) {
    const std::string folder = Parent_Folder(settings_path);
    if (!folder.empty() && !Make_Folder(folder, false)) return;
    settings_stage.emplace(folder);
    staged_settings = Join(settings_stage->Path(), File_Name(settings_path));
    if (!Stage_Settings(*settings_stage, staged_settings, entries)) return;
  }

  for (const Settings_Entry& entry : entries) {
    if (entry.section == Setting::Directories && !Make_Folder(entry.value, true)) return;
  }
  const std::string manual = Join(program, Help_Manual_Path);
  if (!Make_Folder(Parent_Folder(manual), true)) return;
  if (!Make_File(manual, Help_Manual(), Install_Item::Help_Manual)) return;
  const std::vector<Embedded_File> pictures = Manual_Pictures();
  if (!pictures.empty()) {
    const std::string folder = Join(program, Manual_Pictures_Path);
    if (!Make_Folder(folder, true)) return;
    for (const Embedded_File& picture : pictures) {
      if (!Make_File(Join(folder, picture.name), picture.bytes, Install_Item::Manual_Picture)) {
        return;
      }
    }
  }

  // The icon first, so that the menu shows it as soon as the entry appears.
  if (!Make_File(Join(options.data_home, Icon_Path), Program_Icon(), Install_Item::Icon)) return;
  const std::string entry_path = Join(options.data_home, Desktop_Entry_Path);
  if (!Make_File(entry_path, Desktop_Entry(options.importer_path), Install_Item::Desktop_Entry)) {
    return;
  }
  const Install_Step& entry_step = result_.steps.back();
  if (entry_step.outcome == Install_Outcome::Created &&
      options.importer_path.find(Native_Separator) != std::string::npos &&
      !Exists(options.importer_path)) {
    result_.missing_importer = options.importer_path;
  }

  if (settings_exist) {
    Record(Install_Item::Settings_File, Install_Outcome::Existed, settings_path);
  } else {
    Publish_Settings(staged_settings, settings_path);
  }
}

std::string_view Item_Name(Install_Item item) {
  switch (item) {
    case Install_Item::Folder:
      return "folder";
    case Install_Item::Help_Manual:
      return "help manual";
    case Install_Item::Manual_Picture:
      return "picture of the manual";
    case Install_Item::Icon:
      return "icon";
    case Install_Item::Desktop_Entry:
      return "desktop entry";
    case Install_Item::Settings_File:
      return "settings file";
  }
  return "file";
}

std::string Step_Text(const Install_Step& step) {
  const std::string what(Item_Name(step.item));
  if (step.outcome == Install_Outcome::Created) return "Created the " + what + " " + step.path;
  return "Left the existing " + what + " " + step.path + " as it is";
}

}  // namespace

std::string Data_Home_For(std::string_view xdg_data_home, std::string_view home) {
  if (xdg_data_home.starts_with('/')) return std::string(xdg_data_home);
  return std::string(home) + "/.local/share";
}

std::string Default_Data_Home() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  return Data_Home_For(data_home != nullptr ? data_home : "", Home_Folder());
}

std::string Default_Program_Folder(std::string_view home) {
  if (home.empty()) return {};
  return Join(home, Product_Folder_Name);
}

std::string Importer_Beside_Self() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return std::string(Importer_Name);
  return (self.parent_path() / Importer_Name).string();
}

Install_Options User_Install_Options(std::string_view program_folder, std::string settings_path,
                                     std::string data_home, std::string importer_path) {
  Install_Options options;
  options.program_folder =
      program_folder.empty() ? Default_Program_Folder(Home_Folder()) : std::string(program_folder);
  options.settings_path = std::move(settings_path);
  options.data_home = std::move(data_home);
  options.importer_path = std::move(importer_path);
  return options;
}

std::string Exec_Argument(std::string_view path) {
  // The characters that force quoting, and a carriage return, which may be
  // quoted as well.
  constexpr std::string_view Reserved = " \t\n\r\"'\\><~|&;$*?#`()";
  std::string argument;
  if (path.find_first_of(Reserved) == std::string_view::npos) {
    argument = path;
  } else {
    argument += '"';
    for (char c : path) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
      argument += c;
    }
    argument += '"';
  }
  // "%" starts a field code; then the escapes of every string value, which a
  // reader undoes before it unquotes.
  std::string value;
  for (char c : argument) {
    switch (c) {
      case '%':
        value += "%%";
        break;
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::string Desktop_Entry(std::string_view importer_path) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.4\n"
         "Name=Zididi Zezuve Importer\n"
         "GenericName=Glossary Converter\n"
         "Comment=Build, convert, view and merge the glossaries of Zididi Zezuve\n"
         "Keywords=glossary;Palm;PDB;text expansion;\n"
         "Exec=" +
         Exec_Argument(importer_path) +
         "\n"
         "Icon=" +
         std::string(Icon_Name) +
         "\n"
         "Terminal=false\n"
         "Categories=Utility;\n";
}

Install_Result Install(const Install_Options& options) {
  Install_Result result;
  result.settings_path = options.settings_path;
  Installer(result).Run(options);
  if (!options.settings_path.empty()) {
    result.installed = Install_Check(Settings_File(options.settings_path));
  }
  return result;
}

bool Show_Install_Report(User_Interface& ui, const Install_Result& result, Install_Report report) {
  if (report == Install_Report::Every_Step) {
    for (const Install_Step& step : result.steps) {
      // The pictures go with the manual: their folder's step speaks for them.
      if (step.item == Install_Item::Manual_Picture) continue;
      Show_Message(ui, nullptr, Step_Text(step), Install_Caption, Mb::Ok);
    }
  }
  if (!result.missing_importer.empty()) {
    Show_Message(
        ui, nullptr,
        "The desktop entry starts " + result.missing_importer + ", which is not there yet.",
        Install_Caption, Mb::Icon_Warning);
  }
  if (!result.failure.empty()) {
    Show_Message(ui, nullptr,
                 result.failure +
                     "\r\nThe installation is not complete; run it again once the cause is "
                     "removed.",
                 Install_Caption, Mb::Icon_Error);
    return false;
  }
  if (!result.installed) {
    Show_Message(ui, nullptr,
                 "The existing settings file " + result.settings_path +
                     " does not name the program folder (\"Program Directory\" in the section "
                     "\"Directories\"), so the program counts as not installed. The file was "
                     "left as it is: add the key, or remove the file and install again.",
                 Install_Caption, Mb::Icon_Error);
    return false;
  }
  if (result.installed->program != result.program_folder) {
    Show_Message(ui, nullptr,
                 "The existing settings file names " + result.installed->program +
                     " as the program folder: the program works there, not in " +
                     result.program_folder + ".",
                 Install_Caption, Mb::Icon_Warning);
  }
  Show_Message(ui, nullptr, "Zididi Zezuve is installed in " + result.installed->program + ".",
               Install_Caption, Mb::Ok);
  return true;
}

}  // namespace zz
