// Snapshots of a folder's content, for tests that check which files an
// operation added, removed or changed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zz::test {

// Every file and folder under a folder, by path: a regular file with its
// bytes, anything else as "<folder>".
using Folder_Snapshot = std::map<std::string, std::string>;

// The snapshot of folder, recursively; fails the test when a file cannot be
// read.
Folder_Snapshot Snapshot(const std::string& folder);

// The paths added, removed or changed between two snapshots, as "added PATH",
// "removed PATH" and "changed PATH": removals and changes in path order, then
// additions in path order. Empty when nothing changed.
std::vector<std::string> Changes(const Folder_Snapshot& before, const Folder_Snapshot& after);

}  // namespace zz::test
