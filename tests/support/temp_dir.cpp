/*
 * Creates a uniquely named folder under the system temp directory for one test and deletes it
 * recursively on destruction; the free helpers write, read and toggle owner-write on files inside
 * it, reporting I/O trouble as non-fatal test failures.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zz::test {

namespace fs = std::filesystem;

Temp_Dir::Temp_Dir() {
  std::string pattern = (fs::temp_directory_path() / "zz-test-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the created folder's
  // path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a test folder");
  path_ = pattern;
}

Temp_Dir::~Temp_Dir() {
  std::error_code ec;
  // Read-only files and folders left by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Adding owner permissions lets remove_all enter and delete what a test made read-only; errors
    // go to ec, so the destructor never throws.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string Temp_Dir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

void Write_File(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check after the write also catches a failed open.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  // Reads everything up to end of file, and binary mode keeps line endings as they are.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Set_Read_Only(const std::string& path, bool read_only) {
  fs::permissions(path, fs::perms::owner_write,
                  read_only ? fs::perm_options::remove : fs::perm_options::add);
}

}  // namespace zz::test
