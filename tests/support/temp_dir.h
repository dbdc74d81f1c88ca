// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <string_view>

namespace zz::test {

class Temp_Dir {
 public:
  Temp_Dir();
  ~Temp_Dir();
  Temp_Dir(const Temp_Dir&) = delete;
  Temp_Dir& operator=(const Temp_Dir&) = delete;

  // The folder, without a trailing "/".
  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Writes bytes to path (creating or replacing it), for setting up fixtures.
void Write_File(const std::string& path, std::string_view bytes);
// The bytes of path; fails the test when it cannot be read.
std::string Read_File(const std::string& path);
// Sets or clears the owner-write bit of path.
void Set_Read_Only(const std::string& path, bool read_only);

}  // namespace zz::test
