// The exceptions by which the importers and the Palm database container say
// that an input is not what they expect. File errors are EInOutError
// (file_io.h).
#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace zz
