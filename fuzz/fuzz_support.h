// What the fuzz targets share: a user interface that shows nothing and answers
// every question with No, and a folder for the files of one fuzzing process.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "io/messages.h"

namespace zz::fuzz {

using Silent_UI = Quiet_UI;

// A fresh folder, under /dev/shm when there is one (the core syncs every file
// it stores), removed with its files at the end of the process.
class Work_Folder {
 public:
  Work_Folder();
  ~Work_Folder();
  Work_Folder(const Work_Folder&) = delete;
  Work_Folder& operator=(const Work_Folder&) = delete;

  // The folder followed by "/" and name.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Replaces path with bytes. Aborts when it cannot.
void Put_File(const std::string& path, std::string_view bytes);
// The bytes of path. Aborts when it cannot be read.
std::string Get_File(const std::string& path);

// Runs import (input path, output path) on the glossary "out.glo" of folder and
// checks what every import must leave: one that fails (false, or a file error
// for a database that ends too early) has written nothing; one that succeeds
// has written its glossary, titled "out", under the name it was given.
using Import_Call = std::function<bool(std::string& output)>;
void Check_Import(const Work_Folder& folder, const Import_Call& import);

// Reports a broken property of the code under test and aborts, so that the
// fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

}  // namespace zz::fuzz
