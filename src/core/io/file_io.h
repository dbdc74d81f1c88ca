// Whole-file access: the one place where the core touches the disk.
//
// Files are read and written whole. Every file the program writes is first
// written to a temporary file in the target's folder and then renamed over
// the target, so a failure part-way never leaves a truncated file and never
// destroys the old content. The replaced file keeps its owner, group and
// permission bits; where the rename cannot keep them (the file belongs to
// another user, or has further hard links), the content is written into the
// existing file once the complete new content is safe beside it, and put back
// as it was when that write fails. Only regular files are written: a device,
// a pipe, a socket or a symbolic link that leads nowhere is refused.
//
// Inputs are regular files or pipes (a named pipe is read like a pipe);
// devices are refused, and no input is read beyond Input_Size_Limit.
//
// The program's temporary files are registered while they exist, so that
// Remove_Temporary_Files_On_Signals can delete them when the process is ended
// by a signal.
//
// Paths are the platform's own strings (UTF-8 on Linux). Failures are thrown
// as EInOutError, which names the file and the system's reason.
#pragma once

#include <cstddef>
#include <optional>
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

// The most an input may hold: far above the largest glossary a person keeps,
// far below the memory of the machine.
inline constexpr std::size_t Input_Size_Limit = std::size_t{1} << 30;  // 1 GiB

// What Load_File accepts besides regular files.
enum class Input_Kinds {
  Files_And_Pipes,  // regular files, pipes and named pipes (a named pipe is read as a pipe)
  Files_Only,       // regular files only; anything else is refused without being opened
};

// The whole content of the file. Throws EInOutError naming path when it cannot
// be read (missing, a folder, no permission), when it is a device (or, with
// Files_Only, anything but a regular file), and when it holds more than limit
// bytes (then no more than limit + 1 bytes are read).
std::string Load_File(const std::string& path, std::size_t limit = Input_Size_Limit,
                      Input_Kinds kinds = Input_Kinds::Files_And_Pipes);

// The first count bytes of the regular file path, or all of them when it is
// shorter, and the file's size, for a look at a file before it is read whole.
// Only a regular file is looked at (a pipe would lose what was read). Throws
// EInOutError naming path when it cannot be read, and when it is not a
// regular file (a folder, a device, a pipe).
struct File_Start {
  std::string bytes;
  std::size_t size = 0;  // of the whole file
};
File_Start Load_File_Start(const std::string& path, std::size_t count);

// Why Load_File would fail on path before reading a byte ("No such file or
// directory", "Is a directory", "Permission denied", a device, a regular file
// above Input_Size_Limit), or empty when path can be opened for reading. Never
// blocks, not even on a named pipe without a writer.
std::string Why_Unreadable(const std::string& path);

// Replaces (or creates) path with bytes, through a temporary file and a
// rename (or the write in place described above). Throws EInOutError naming
// path; the old file is then unchanged.
void Store_File(const std::string& path, std::string_view bytes);

// True when both paths name one existing file: the same device and inode,
// after symbolic links are followed, so a link or a hard link to a file counts
// as that file.
bool Same_File(const std::string& a, const std::string& b);

// True when path names an existing file system object of any kind.
bool File_Exists(const std::string& path);

// True when path exists and cannot be replaced as it is: its owner-write bit
// is clear (the platform's read-only attribute, which holds for every user,
// root included), this user may not write to it, or this user may not write
// to its folder (which the replacing rename needs). A symbolic link is judged
// by the file it points to.
bool Is_Read_Only(const std::string& path);

// Makes path replaceable for this user: sets its owner-write bit (keeping its
// other bits). Throws EInOutError naming path, and changes nothing, when this
// user may not change its permissions (another user's file), when the file is
// still not writable afterwards, or when its folder is not writable.
void Make_Writable(const std::string& path);

// Deletes the registered temporary files of the process when it receives
// SIGINT, SIGTERM or SIGHUP, and then ends it as the signal would have
// (signals the process was started ignoring stay ignored); ignores SIGXFSZ,
// so that a write beyond the file size limit fails with "File too large"
// instead of ending the process. Called once by each program's main().
void Remove_Temporary_Files_On_Signals();

// A file of the program's own, with a name no other file has: created empty
// and exclusively as folder/<prefix>XXXXXX<suffix> (X replaced by random
// characters; the file's mode is 0600), registered for removal on a signal,
// and deleted when the object is destroyed unless Keep was called.
class Temporary_File {
 public:
  // folder may be empty (the current folder) and need not end in "/".
  // Throws EInOutError naming the folder (as given, "." when empty) when the
  // file cannot be created.
  Temporary_File(const std::string& folder, std::string_view prefix, std::string_view suffix);
  ~Temporary_File();
  Temporary_File(const Temporary_File&) = delete;
  Temporary_File& operator=(const Temporary_File&) = delete;

  const std::string& Path() const { return path_; }
  // The open descriptor (read-write), or -1 after Close.
  int Fd() const { return fd_; }
  // Closes the descriptor; returns close's result (0, or -1 with errno set).
  int Close();
  // The file has been renamed away or is to stay: it is no longer deleted.
  void Keep();

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;  // in the registry of the signal handler, or -1
  bool kept_ = false;
};

// A file being written: the bytes go to a temporary file beside the target,
// and Commit puts them in place. Destroyed without Commit, it removes the
// temporary file and leaves the target as it was.
class Atomic_File {
 public:
  // Creates the temporary file. Throws EInOutError naming target when it
  // cannot be created, and when target is not a file that can be replaced: a
  // folder, a device, a pipe or a socket (or a symbolic link to one), a
  // symbolic link to nothing, or a loop of links.
  explicit Atomic_File(std::string target);
  ~Atomic_File();
  Atomic_File(const Atomic_File&) = delete;
  Atomic_File& operator=(const Atomic_File&) = delete;

  // Appends bytes. Throws EInOutError naming the target.
  void Write(std::string_view bytes);

  // Flushes the file to disk and puts it in place of the target, which keeps
  // its owner, group, permission bits and hard links (see the top of this
  // file); a new file gets the usual bits of a new file. Throws EInOutError
  // naming the target; the target is then unchanged.
  void Commit();

  // The file the bytes go to: the target, or the file a symbolic link
  // target points to.
  const std::string& Target() const { return target_; }

 private:
  [[noreturn]] void Fail(int code, std::string reason = {});
  void Write_In_Place();

  std::string shown_;   // the target as the caller named it, for messages
  std::string target_;  // the file replaced: shown_ with a final symbolic link resolved
  std::optional<Temporary_File> temp_;
};

}  // namespace zz
