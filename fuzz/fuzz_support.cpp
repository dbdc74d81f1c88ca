#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zz::fuzz {

namespace fs = std::filesystem;

Work_Folder::Work_Folder() {
  std::error_code error;
  const fs::path base =
      fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "zz-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create the work folder");
  path_ = pattern;
}

Work_Folder::~Work_Folder() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string Work_Folder::File(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void Put_File(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write a work file");
}

std::string Get_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read a work file");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* what) {
  std::fprintf(stderr, "broken property: %s\n", what);
  std::abort();
}

}  // namespace zz::fuzz
