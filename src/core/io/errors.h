// The exceptions by which the importers and the Palm database container say
// that an input is not what they expect. File errors are EInOutError
// (file_io.h).
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace zz {

// A silent abort: the operation cannot go on with this input (a Palm database
// with a chained record list, for example). Importers answer it with their
// format message.
class EAbort : public std::runtime_error {
 public:
  explicit EAbort(const std::string& what) : std::runtime_error(what) {}
};

// An importer's input is not of the format it reads.
class EIncorrect_Format : public std::runtime_error {
 public:
  explicit EIncorrect_Format(const std::string& what) : std::runtime_error(what) {}
};

// A broken link inside a Scriblet record; handled inside the Scriblet import.
class EBroken_Format : public std::runtime_error {
 public:
  explicit EBroken_Format(const std::string& what) : std::runtime_error(what) {}
};

// Memory ran out while the program worked on a file. Still a std::bad_alloc,
// so that it is handled as every exhausted memory is; its text names the file.
class EOut_Of_Memory : public std::bad_alloc {
 public:
  explicit EOut_Of_Memory(std::string path)
      : path_(std::move(path)), what_(path_ + ": memory ran out while working on this file") {}
  const char* what() const noexcept override { return what_.c_str(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string what_;
};

// Runs work; memory that runs out inside it is reported as EOut_Of_Memory
// naming path, unless it already names a file.
template <typename Work>
auto Naming_Out_Of_Memory(const std::string& path, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const EOut_Of_Memory&) {
    throw;
  } catch (const std::bad_alloc&) {
    // Everything work held is released by now.
    throw EOut_Of_Memory(path);
  }
}

}  // namespace zz
