#include "io/settings.h"

// The build of SimpleIni that the system provides was made with its ICU
// converter; the same setting here gives the same class as its library.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "io/file_io.h"
#include "io/paths.h"

namespace zz {

namespace {

// Reading goes through SimpleIni. Writing cannot: its Save lays the whole file
// out anew, dropping blank lines, lines it does not understand and a comment
// at the end, and respacing every "key = value". So a write edits the text
// line by line instead, recognising sections and keys by the same rules as
// SimpleIni's reader, and keeps every line it does not change byte for byte.
// Before storing, the new text is read back through SimpleIni; a file where
// the two would disagree is left alone.

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim_End(std::string_view text) {
  while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
  return text;
}

char Ascii_Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare as SimpleIni compares them: ASCII letters without regard to case.
bool Same_Name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Ascii_Lower(a[i]) != Ascii_Lower(b[i])) return false;
  }
  return true;
}

// Characters that would end a name early, in the file or in SimpleIni.
constexpr std::string_view Name_Enders{"\r\n\0", 3};

// A name that a line of the file can hold and that reads back as itself.
bool Valid_Name(std::string_view name) {
  return !name.empty() && Trim(name).size() == name.size() &&
         name.find_first_of(Name_Enders) == std::string_view::npos;
}

bool Valid_Section(std::string_view section) {
  return Valid_Name(section) && section.find(']') == std::string_view::npos;
}

bool Valid_Key(std::string_view key) {
  return Valid_Name(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
         key.front() != ';' && key.front() != '#';
}

// A value as it is read: trimmed, then without one pair of enclosing quotes.
std::string Clean_Value(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

enum class Content_State { Read, Missing, Unreadable };

// Only a regular file is read: a named pipe or a device in its place would
// hang the program or fill its memory at every read.
Content_State Read_Content(const std::string& path, std::string& content) {
  try {
    content = Load_File(path, Input_Size_Limit, Input_Kinds::Files_Only);
    return Content_State::Read;
  } catch (const EInOutError& error) {
    return error.Code() == ENOENT ? Content_State::Missing : Content_State::Unreadable;
  }
}

// The value of key in section of the file content. SimpleIni merges sections
// of the same name; with several lines of one key, the first counts, as with
// the classic reader.
std::optional<std::string> Find_Value(std::string_view content, std::string_view section,
                                      std::string_view key) {
  CSimpleIniA ini;
  ini.SetUnicode(false);
  ini.SetMultiKey(true);
  if (ini.LoadData(content.data(), content.size()) < 0) return std::nullopt;
  const char* value = ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
  if (value == nullptr) return std::nullopt;
  return Clean_Value(value);
}

struct Line {
  std::string text;
  std::string end;  // "\r\n", "\n", "\r", or "" for a last line without one
};

std::string Join_Lines(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += line.text + line.end;
  return text;
}

// Lines end at CR LF, LF or a lone CR, as for SimpleIni.
std::vector<Line> Split_Lines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t at = content.find_first_of("\r\n");
    if (at == std::string_view::npos) {
      lines.push_back({std::string(content), ""});
      break;
    }
    const std::size_t end_size = content.substr(at, 2) == "\r\n" ? 2 : 1;
    lines.push_back(
        {std::string(content.substr(0, at)), std::string(content.substr(at, end_size))});
    content.remove_prefix(at + end_size);
  }
  return lines;
}

enum class Line_Kind {
  Other,           // blank, comment, or not understood
  Section,         // "[name]", anything after the "]" ignored
  Broken_Section,  // "[" without "]": SimpleIni files what follows under no usable section
  Entry,           // "key=value"
};

struct Line_Meaning {
  Line_Kind kind = Line_Kind::Other;
  std::string_view name;  // section or key, trimmed
};

Line_Meaning Meaning_Of(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {Line_Kind::Broken_Section, {}};
    return {Line_Kind::Section, Trim(text.substr(1, close - 1))};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) return {};
  return {Line_Kind::Entry, Trim(text.substr(0, equals))};
}

// The content with key of section set to value.
std::string Set_Value(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value) {
  constexpr std::string_view Utf8_Signature = "\xEF\xBB\xBF";
  std::vector<Line> lines = Split_Lines(content);
  std::string eol = "\n";
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      eol = line.end;
      break;
    }
  }

  std::optional<std::size_t> first_header;  // of the first section named section
  std::optional<std::size_t> last_entry;    // of that section
  bool in_section = false;
  bool in_first_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i].text;
    if (i == 0 && text.starts_with(Utf8_Signature)) text.remove_prefix(Utf8_Signature.size());
    const Line_Meaning meaning = Meaning_Of(text);
    switch (meaning.kind) {
      case Line_Kind::Other:
        break;
      case Line_Kind::Section:
        in_section = Same_Name(meaning.name, section);
        in_first_section = in_section && !first_header;
        if (in_first_section) first_header = i;
        break;
      case Line_Kind::Broken_Section:
        in_section = in_first_section = false;
        break;
      case Line_Kind::Entry:
        if (in_section && Same_Name(meaning.name, key)) {
          lines[i].text = std::string(meaning.name) + "=" + std::string(value);
          return Join_Lines(lines);
        }
        if (in_first_section) last_entry = i;
        break;
    }
  }

  const std::string entry = std::string(key) + "=" + std::string(value);
  if (first_header) {
    const std::size_t after = last_entry.value_or(*first_header);
    if (lines[after].end.empty()) lines[after].end = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{entry, eol});
  } else {
    if (!lines.empty()) {
      if (lines.back().end.empty()) lines.back().end = eol;
      if (!Trim(lines.back().text).empty()) lines.push_back({"", eol});
    }
    lines.push_back({"[" + std::string(section) + "]", eol});
    lines.push_back({entry, eol});
  }
  return Join_Lines(lines);
}

std::optional<std::string> Read_Value(const std::string& path, std::string_view section,
                                      std::string_view key) {
  if (!Valid_Section(section) || !Valid_Key(key)) return std::nullopt;
  std::string content;
  if (Read_Content(path, content) != Content_State::Read) return std::nullopt;
  return Find_Value(content, section, key);
}

}  // namespace

std::string Home_Folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
#ifndef _WIN32
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
#endif
  return {};
}

std::string Settings_Path_For(std::string_view xdg_config_home, std::string_view home) {
  std::string folder = xdg_config_home.starts_with('/') ? std::string(xdg_config_home)
                                                        : std::string(home) + "/.config";
  return folder + "/zididi-zezuve/" + std::string(Settings_File_Name);
}

std::string Default_Settings_Path() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  return Settings_Path_For(config_home != nullptr ? config_home : "", Home_Folder());
}

Settings_File::Settings_File(std::string path, std::string home)
    : path_(std::move(path)),
      product_folder_(std::move(home) + Native_Separator + std::string(Product_Folder_Name)) {}

std::string Settings_File::Problem() const {
  try {
    Load_File(path_, Input_Size_Limit, Input_Kinds::Files_Only);
  } catch (const EInOutError& error) {
    if (error.Code() != ENOENT) return error.what();
  }
  return {};
}

std::string Settings_File::Default_Folder(const Folder_Setting& setting) const {
  if (setting.default_subfolder.empty()) return product_folder_;
  return product_folder_ + Native_Separator + std::string(setting.default_subfolder);
}

std::string Settings_File::Read_String(std::string_view section, std::string_view key,
                                       std::string_view default_value, std::size_t capacity) const {
  if (capacity == 0) return {};
  std::string value =
      Read_Value(path_, section, key).value_or(std::string(Trim_End(default_value)));
  if (value.size() > capacity - 1) value.resize(capacity - 1);
  return value;
}

int Settings_File::Read_Int(std::string_view section, std::string_view key,
                            int default_value) const {
  const std::optional<std::string> value = Read_Value(path_, section, key);
  if (!value || value->empty()) return default_value;
  std::string_view text = *value;
  while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  std::uint32_t number = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    number = number * 10 + static_cast<std::uint32_t>(text.front() - '0');
    text.remove_prefix(1);
  }
  if (negative) number = 0u - number;
  return static_cast<std::int32_t>(number);
}

bool Settings_File::Write_String(std::string_view section, std::string_view key,
                                 std::string_view value) noexcept {
  try {
    if (!Valid_Section(section) || !Valid_Key(key)) return false;
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    std::string content;
    switch (Read_Content(path_, content)) {
      case Content_State::Read:
        if (Is_Read_Only(path_)) return false;
        // The reader stops at a 0 byte; a write that replaced the line holding
        // it would bring back keys that the file does not show today.
        if (content.find('\0') != std::string::npos) return false;
        break;
      case Content_State::Missing:
        break;
      case Content_State::Unreadable:
        return false;
    }
    const std::string updated = Set_Value(content, section, key, value);
    if (Find_Value(updated, section, key) != Clean_Value(value)) return false;
    if (updated == content) return true;

    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      if (error) return false;
    }
    Store_File(path_, updated);
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<Working_Folders> Install_Check(const Settings_File& settings) {
  Working_Folders folders;
  folders.program = settings.Read_String(Setting::Program_Directory.key, Setting::Not_Installed,
                                         Startup_Capacity);
  if (folders.program == Setting::Not_Installed) return std::nullopt;
  const auto read = [&settings](const Folder_Setting& setting) {
    return settings.Read_String(setting.key, settings.Default_Folder(setting), Startup_Capacity);
  };
  folders.glossary = read(Setting::Glossary_Directory);
  folders.glossary_pdb = read(Setting::Glossary_Pdb_Directory);
  folders.text = read(Setting::Text_Directory);
  folders.temp = read(Setting::Temp_Directory);
  return folders;
}

std::string Temp_File_Name(const Settings_File& settings) {
  return settings.Read_String(Setting::Program_Directory.key, settings.Product_Folder(),
                              Temp_Name_Capacity) +
         Native_Separator + "Temp" + Native_Separator + "tmp.tmp";
}

std::string Chooser_Folder_Key(std::string_view kind) { return std::string(kind) + " Directory"; }

std::string Chooser_Name_Key(std::string_view kind) { return std::string(kind) + " Name"; }

std::string Chooser_Folder(const Settings_File& settings, std::string_view kind) {
  const std::string program = settings.Read_String(Setting::Program_Directory.key,
                                                   settings.Product_Folder(), Chooser_Capacity);
  return settings.Read_String(Setting::Directories, Chooser_Folder_Key(kind),
                              program + Native_Separator + std::string(kind), Chooser_Capacity);
}

}  // namespace zz
