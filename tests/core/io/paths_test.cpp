/*
 * Checks Split_Path, which divides a path into folder, base name and extension. In Windows style
 * both "\" and ":" end the folder while "/" does not; in POSIX style only "/" does. The extension
 * starts at the first dot of the last part, so "report.final.txt" gives ".final.txt", and a name
 * starting with a dot is all extension.
 */
#include "io/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zz {
namespace {

struct Split_Case {
  std::string path;
  Path_Parts parts;
};

// All three parts are compared for each case, and the trace names the failing path.
void Expect_Splits(const std::vector<Split_Case>& cases, Path_Style style) {
  for (const Split_Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Path_Parts parts = Split_Path(c.path, style);
    EXPECT_EQ(parts.folder, c.parts.folder);
    EXPECT_EQ(parts.base, c.parts.base);
    EXPECT_EQ(parts.extension, c.parts.extension);
  }
}

TEST(PathsSplit, WindowsStyle) {
  Expect_Splits(
      {
          {"D:\\a.b\\c", {"D:\\a.b\\", "c", ""}},  // dots of folders do not count
          {"report.final.txt", {"", "report", ".final.txt"}},
          {"E:file.txt", {"E:", "file", ".txt"}},
          {"D:\\dir\\", {"D:\\dir\\", "", ""}},
          {"C:\\x:y\\name", {"C:\\x:y\\", "name", ""}},  // the last "\" wins over a ":"
          {"D:\\dir/file.txt", {"D:\\", "dir/file", ".txt"}},
          {"", {"", "", ""}},
      },
      Path_Style::Windows);
}

TEST(PathsSplit, PosixStyle) {
  Expect_Splits(
      {
          {"/a.b/c", {"/a.b/", "c", ""}},
          {"report.final.txt", {"", "report", ".final.txt"}},
          {"/dir/", {"/dir/", "", ""}},
          {"/home/u/.profile", {"/home/u/", "", ".profile"}},
          {"/", {"/", "", ""}},
          {"E:file.txt", {"", "E:file", ".txt"}},
          {"dir\\file.txt", {"", "dir\\file", ".txt"}},
      },
      Path_Style::Posix);
}

TEST(PathsSplit, LongPathsAreTakenWhole) {
  // A name2 beside a file of a long extension, say, must keep all of it.
  const std::string folder = "/" + std::string(300, 'f') + "/";
  const std::string extension = ".\xC3\xA9" + std::string(300, 'e') + ".glo";
  for (Path_Style style : {Path_Style::Posix, Path_Style::Windows}) {
    // Windows style gets "C:\" as its folder because a "/" there would not end a folder, and the
    // base would then swallow it.
    const std::string path = (style == Path_Style::Windows ? "C:\\" : folder) + "name" + extension;
    const Path_Parts parts = Split_Path(path, style);
    EXPECT_EQ(parts.base, "name");
    EXPECT_EQ(parts.extension, extension);
    // Joining the three parts must give back the whole path, so nothing is dropped or cut, however
    // long the parts are.
    EXPECT_EQ(parts.folder + parts.base + parts.extension, path);
  }
}

}  // namespace
}  // namespace zz
