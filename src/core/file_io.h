// Whole-file access: the one place where the core touches the disk.
//
// Files are read and written whole. Every file the program writes is first
// written to a temporary file in the target's folder and then renamed over
// the target, so a failure part-way never leaves a truncated file and never
// destroys the old content. The replaced file keeps its permission bits.
//
// Paths are the platform's own strings (UTF-8 on Linux). Failures are thrown
// as EInOutError, which names the file and the system's reason.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zz {

// A file could not be opened, read, created or written.
class EInOutError : public std::runtime_error {
 public:
  // code is the system's error number (errno).
  EInOutError(std::string path, int code);
  // A failure the system does not name, such as a file that ends too early:
  // code is the nearest errno (EIO, say) and reason says what happened.
  EInOutError(std::string path, int code, std::string reason);

  const std::string& Path() const { return path_; }
  int Code() const { return code_; }
  // What went wrong, for example "Permission denied".
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  int code_;
  std::string reason_;
};

// The whole content of the file. Throws EInOutError when it cannot be read
// (missing, a folder, no permission).
std::string Load_File(const std::string& path);

// Why Load_File would fail on path before reading a byte ("No such file or
// directory", "Is a directory", "Permission denied"), or empty when path can
// be opened for reading.
std::string Why_Unreadable(const std::string& path);

// Replaces (or creates) path with bytes, through a temporary file and a
// rename. Throws EInOutError naming path; the old file is then unchanged.
void Store_File(const std::string& path, std::string_view bytes);

// True when both paths name one existing file: the same device and inode,
// after symbolic links are followed, so a link or a hard link to a file counts
// as that file.
bool Same_File(const std::string& a, const std::string& b);

// True when path names an existing file system object of any kind.
bool File_Exists(const std::string& path);

// True when path exists and its owner-write permission bit is clear (the
// platform's notion of a read-only file; the bits are tested, not the
// caller's access rights, so the answer is the same for every user).
bool Is_Read_Only(const std::string& path);

// Sets the owner-write bit of path, keeping its other bits. Throws EInOutError.
void Make_Writable(const std::string& path);

// A file being written: the bytes go to a temporary file beside the target,
// and Commit renames it over the target. Destroyed without Commit, it removes
// the temporary file and leaves the target as it was.
class Atomic_File {
 public:
  // Creates the temporary file. Throws EInOutError naming target.
  explicit Atomic_File(std::string target);
  ~Atomic_File();
  Atomic_File(const Atomic_File&) = delete;
  Atomic_File& operator=(const Atomic_File&) = delete;

  // Appends bytes. Throws EInOutError naming the target.
  void Write(std::string_view bytes);

  // Flushes the file to disk and renames it over the target, giving it the
  // permission bits of the file it replaces. Throws EInOutError naming the
  // target; the target is then unchanged.
  void Commit();

 private:
  void Fail(int code);

  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace zz
