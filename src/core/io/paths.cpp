/*
 * Finds where the file name starts, then cuts that name at its first dot; the three substrings
 * concatenate back to the input.
 */
#include "io/paths.h"

namespace zz {

Path_Parts Split_Path(std::string_view path, Path_Style style) {
  std::size_t folder_end = 0;  // where the file name starts
  if (style == Path_Style::Windows) {
    std::size_t at = path.rfind('\\');
    // A colon counts only when there is no backslash: "C:a.b" gives folder "C:".
    if (at == std::string_view::npos) at = path.rfind(':');
    if (at != std::string_view::npos) folder_end = at + 1;
  } else {
    const std::size_t at = path.rfind('/');
    if (at != std::string_view::npos) folder_end = at + 1;
  }

  const std::string_view name = path.substr(folder_end);
  // The first dot, not the last: "x.tar.gz" gives base "x" and extension ".tar.gz".
  const std::size_t dot = name.find('.');
  Path_Parts parts;
  parts.folder = path.substr(0, folder_end);
  if (dot == std::string_view::npos) {
    parts.base = name;
  } else {
    parts.base = name.substr(0, dot);
    parts.extension = name.substr(dot);
  }
  return parts;
}

}  // namespace zz
