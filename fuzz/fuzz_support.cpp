/*
 * Gives the fuzz targets a private temporary folder, whole-file reads and writes that abort on
 * failure, and the check that every import must pass. Check_Import removes any old output first,
 * so that whatever file is found afterwards was written by this import.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "io/file_io.h"

namespace zz::fuzz {

namespace fs = std::filesystem;

Work_Folder::Work_Folder() {
  std::error_code error;
  const fs::path base =
      fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer, and afterwards
  // the buffer holds the created folder's name.
  std::string pattern = (base / "zz-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create the work folder");
  path_ = pattern;
}

Work_Folder::~Work_Folder() {
  std::error_code error;
  // The error_code overload keeps the destructor from throwing when the folder is already gone.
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

void Check_Import(const Work_Folder& folder, const Import_Call& import) {
  const std::string expected_output = folder.File("out.glo");
  std::error_code error;
  std::filesystem::remove(expected_output, error);
  std::string output = expected_output;
  bool imported = false;
  try {
    // The import may change output, so it is compared with the expected name afterwards.
    imported = import(output);
  } catch (const EInOutError&) {
    imported = false;
  }
  if (!imported) {
    if (File_Exists(expected_output)) Fail("a failed import wrote a glossary");
    return;
  }
  // The output did not exist before the call, so any change of its name counts as a broken
  // property.
  if (output != expected_output) Fail("the import renamed a glossary that did not exist");
  if (!Get_File(output).starts_with("[Glossary out ")) Fail("a successful import wrote no glossary");
}

}  // namespace zz::fuzz
