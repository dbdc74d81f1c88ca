/*
 * Records a folder tree as a map from path to contents, and compares two such maps.
 */
#include "support/folder_snapshot.h"

#include <filesystem>

#include "support/temp_dir.h"

namespace zz::test {

namespace fs = std::filesystem;

Folder_Snapshot Snapshot(const std::string& folder) {
  Folder_Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Any entry that is not a regular file stores "<folder>", so for those entries only presence
    // counts.
    files[entry.path().string()] = entry.is_regular_file() ? Read_File(entry.path()) : "<folder>";
  }
  return files;
}

std::vector<std::string> Changes(const Folder_Snapshot& before, const Folder_Snapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : before) {
    const auto now = after.find(path);
    if (now == after.end()) {
      changed.push_back("removed " + path);
    } else if (now->second != bytes) {
      changed.push_back("changed " + path);
    }
  }
  // A second pass finds paths only in after, so additions follow all removals and changes.
  for (const auto& [path, bytes] : after) {
    if (!before.contains(path)) changed.push_back("added " + path);
  }
  return changed;
}

}  // namespace zz::test
