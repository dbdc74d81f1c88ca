// Fuzz target: any bytes as the settings file. Reads a few keys as text and as
// numbers, then writes one key, chosen with its value by the input's size:
// either one of the program's keys or, when the size says so and the file
// seems to hold any, a key found in the file. Besides what the sanitizers
// catch, it checks that a refused write leaves the file's bytes as they were,
// and that an accepted one reads back the value written (as the reader cleans
// it), changes the file in one place only (the key's line replaced, or the
// key's line added with at most a new section header, a blank line before it
// and a line end for the line before), and leaves every other key reading as
// before.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "io/settings.h"
#include "fuzz_support.h"

namespace {

struct Key {
  std::string section;
  std::string key;
};

const Key Program_Keys[] = {
    {"Directories", "Program Directory"}, {"Directories", "Glossary Directory"},
    {"Customization", "Comments"},        {"Last Use", "Text Name"},
    {"new section", "New Key"},           {"DIRECTORIES", "text directory"},
};

// Values without line breaks or surrounding blanks. A value in a pair of quotes
// is written as it is and reads back without them, as the reader cleans it.
const std::string_view Values[] = {
    "/home/me/Zididi Zezuve", "5",       "",           "x=y",  "[not a section]",
    "; not a comment",        "caf\xE9", "\"quoted\"", "a\tb", "-12abc",
};

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as the reader gives it back: trimmed, without one pair of enclosing
// double or single quotes.
std::string_view Read_Back(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Same_Name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A line's text and its line end ("\r\n", "\n", "\r" or none).
struct Line {
  std::string_view text;
  std::string_view end;
  bool operator==(const Line&) const = default;
};

std::vector<Line> Split_Lines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t at = content.find_first_of("\r\n");
    if (at == std::string_view::npos) {
      lines.push_back({content, {}});
      break;
    }
    const std::size_t end_size = content.substr(at, 2) == "\r\n" ? 2 : 1;
    lines.push_back({content.substr(0, at), content.substr(at, end_size)});
    content.remove_prefix(at + end_size);
  }
  return lines;
}

// The section and key names the lines seem to hold, at most limit of them. A
// rough guess does no harm: a pair that names nothing reads its default both
// before and after the write.
std::vector<Key> Keys_In(const std::vector<Line>& lines, std::size_t limit) {
  std::vector<Key> keys;
  std::string_view section;
  for (const Line& line : lines) {
    if (keys.size() == limit) break;
    const std::string_view text = Trim(line.text);
    if (text.starts_with('[')) {
      const std::size_t close = text.find(']');
      section =
          close == std::string_view::npos ? std::string_view() : Trim(text.substr(1, close - 1));
      continue;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || section.empty()) continue;
    keys.push_back({std::string(section), std::string(Trim(text.substr(0, equals)))});
  }
  return keys;
}

std::vector<std::string> Read_All(const zz::Settings_File& settings, const std::vector<Key>& keys) {
  std::vector<std::string> values;
  for (const Key& key : keys) {
    values.push_back(settings.Read_String(key.section, key.key, "<none>", 100000));
  }
  return values;
}

// Checks that after differs from before in one place as a write of key=value
// may change it.
void Check_One_Change(std::string_view before, std::string_view after, std::string_view key,
                      std::string_view value) {
  const std::vector<Line> old_lines = Split_Lines(before);
  const std::vector<Line> new_lines = Split_Lines(after);
  std::size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix] == new_lines[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < old_lines.size() - prefix && suffix < new_lines.size() - prefix &&
         old_lines[old_lines.size() - 1 - suffix] == new_lines[new_lines.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t old_changed = old_lines.size() - prefix - suffix;
  const std::size_t new_changed = new_lines.size() - prefix - suffix;
  if (old_changed > 1 || new_changed < 1 || new_changed > 4) {
    zz::fuzz::Fail("the write changed more than one place of the file");
  }
  bool has_entry = false;
  for (std::size_t i = prefix; i < prefix + new_changed; ++i) {
    const std::string_view text = new_lines[i].text;
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && Same_Name(text.substr(0, equals), key) &&
        text.substr(equals + 1) == value) {
      has_entry = true;
    }
  }
  if (!has_entry) zz::fuzz::Fail("the write holds no line key=value");
  if (old_changed == 1) {
    // The line changed is the key's own line, or the last line that gained its
    // line end before the lines added after it.
    const Line& old_line = old_lines[prefix];
    const Line& new_line = new_lines[prefix];
    // A lone CR at the end of the file followed by the LF of an added line
    // reads as one CR LF: the bytes stay, the blank line before a new section
    // merges into the line end.
    const bool gained_end =
        new_line.text == old_line.text &&
        (old_line.end.empty() || (old_line.end == "\r" && new_line.end == "\r\n"));
    const bool replaced = new_changed == 1;
    if (!gained_end && !replaced) zz::fuzz::Fail("the write changed a line it had to keep");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  static const fuzz::Work_Folder folder;
  const std::string path = folder.File(std::string(Settings_File_Name));
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Put_File(path, bytes);
  const Settings_File settings(path, "/home/me");

  (void)Install_Check(settings);
  (void)Temp_File_Name(settings);
  (void)Chooser_Folder(settings, Setting::Kind::Text);
  (void)settings.Read_Int(Setting::Comments, Setting::Comments_Default);
  (void)settings.Read_String("Last Use", "Text Name", "  default  ", 5);
  (void)settings.Read_String("Directories", "Program Directory", "", 0);

  const std::vector<Line> lines = Split_Lines(bytes);
  std::vector<Key> keys(std::begin(Program_Keys), std::end(Program_Keys));
  const std::vector<Key> found = Keys_In(lines, 16);
  for (const Key& key : found) (void)settings.Read_Int(key.section, key.key, -1);
  keys.insert(keys.end(), found.begin(), found.end());

  const std::size_t choice = size % 16;
  const Key target = choice >= 8 && !found.empty() ? found[(size / 16) % found.size()]
                                                   : Program_Keys[choice % std::size(Program_Keys)];
  const std::string_view value = Values[(size / 7) % std::size(Values)];

  // The keys other than the one written, and what they read now.
  std::vector<Key> others;
  for (const Key& key : keys) {
    if (!(Same_Name(key.section, target.section) && Same_Name(key.key, target.key))) {
      others.push_back(key);
    }
  }
  const std::vector<std::string> before = Read_All(settings, others);

  Settings_File writer(path, "/home/me");
  if (!writer.Write_String(target.section, target.key, value)) {
    if (fuzz::Get_File(path) != bytes) fuzz::Fail("a refused write changed the file");
    return 0;
  }
  if (settings.Read_String(target.section, target.key, "<none>", 100000) != Read_Back(value)) {
    fuzz::Fail("a written value does not read back");
  }
  if (Read_All(settings, others) != before) fuzz::Fail("a write changed another key");
  const std::string after = fuzz::Get_File(path);
  // Writing the value a key already holds may leave the file as it was.
  if (after != bytes) Check_One_Change(bytes, after, target.key, value);
  return 0;
}
