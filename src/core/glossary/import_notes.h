// What an import has to tell the person once it has completed: parts of the
// input it could not take (lines left out, for example). The import collects
// the notes while it works; the command shows each of them after its
// completion message, as a message box with the warning icon. An import that
// fails shows its own message instead and its notes are dropped.
#pragma once

#include <string>
#include <vector>

namespace zz {

struct Import_Note {
  std::string text;     // UTF-8, as every text given to a User_Interface
  std::string caption;  // UTF-8
};

using Import_Notes = std::vector<Import_Note>;

}  // namespace zz
