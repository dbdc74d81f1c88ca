// Taking a path apart into its folder, base name and extension.
//
// Every module that proposes an output name or remembers a folder splits paths
// the same way: the file name is what follows the last folder separator, its
// base name runs to the first dot and the extension is the rest from that dot.
// Dots in folder names never count.
//
// Paths are plain byte strings; the splitting looks only at the separator
// characters and the dot, so any encoding that keeps these single bytes
// (UTF-8, Windows-1252) splits correctly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zz {

// Which separators end a folder.
enum class Path_Style {
  Posix,    // "/"
  Windows,  // "\", or the ":" of a drive when there is no "\"
};

#ifdef _WIN32
inline constexpr Path_Style Native_Path_Style = Path_Style::Windows;
inline constexpr char Native_Separator = '\\';
#else
inline constexpr Path_Style Native_Path_Style = Path_Style::Posix;
inline constexpr char Native_Separator = '/';
#endif

// The three parts of a path. folder + base + extension gives the path back:
// nothing is cut, whatever the lengths.
struct Path_Parts {
  std::string folder;     // up to and including the last separator; empty when there is none
  std::string base;       // the file name up to its first "."
  std::string extension;  // from that "." on; empty when the file name has no dot

  bool operator==(const Path_Parts&) const = default;
};

// Splits path. Windows style ends the folder at the last "\" or, when there is
// none, at the last ":"; Posix style at the last "/". A path that ends with a
// separator has an empty base name and extension. Cannot fail.
Path_Parts Split_Path(std::string_view path, Path_Style style = Native_Path_Style);

}  // namespace zz
