#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zz {

namespace {

// Closes a descriptor on every path out of a scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int Get() const { return fd_; }
  // Closes now; returns close's result.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd);
  }

 private:
  int fd_;
};

// The registry of live temporary files, read by the signal handler. It lives
// in static storage and is worked with atomics only, so that the handler may
// read it at any moment: a slot is free (0), being filled (1) or live (2).
constexpr int Registry_Slots = 32;
constexpr std::size_t Registry_Path_Size = 4096;  // PATH_MAX of Linux
struct Registry_Slot {
  std::atomic<int> state{0};
  char path[Registry_Path_Size];
};
Registry_Slot registry[Registry_Slots];

// While a file is written in place, a signal waits until it is whole.
std::atomic<int> deferring{0};
std::atomic<int> pending_signal{0};

constexpr int Cleanup_Signals[] = {SIGINT, SIGTERM, SIGHUP};

// The slot that path was registered in; -1 when it cannot be registered (a
// path too long for any file call, or every slot taken), which leaves the
// file to the object's destructor alone.
int Register_Temporary(const std::string& path) {
  if (path.size() >= Registry_Path_Size) return -1;
  for (int i = 0; i < Registry_Slots; ++i) {
    int expected = 0;
    if (registry[i].state.compare_exchange_strong(expected, 1)) {
      std::memcpy(registry[i].path, path.c_str(), path.size() + 1);
      registry[i].state.store(2);
      return i;
    }
  }
  return -1;
}

void Unregister_Temporary(int slot) {
  if (slot >= 0) registry[slot].state.store(0);
}

// Async-signal-safe: unlink, sigaction, sigprocmask and raise only.
void End_By_Signal(int signal_number) {
  for (Registry_Slot& slot : registry) {
    if (slot.state.load() == 2) ::unlink(slot.path);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
}

extern "C" void On_Cleanup_Signal(int signal_number) {
  if (deferring.load() > 0) {
    pending_signal.store(signal_number);
    return;
  }
  End_By_Signal(signal_number);
}

// Holds back the cleanup signals for its lifetime; one that came meanwhile
// takes effect at the end.
class Signal_Deferral {
 public:
  Signal_Deferral() { deferring.fetch_add(1); }
  ~Signal_Deferral() {
    if (deferring.fetch_sub(1) == 1) {
      const int signal_number = pending_signal.exchange(0);
      if (signal_number != 0) End_By_Signal(signal_number);
    }
  }
  Signal_Deferral(const Signal_Deferral&) = delete;
  Signal_Deferral& operator=(const Signal_Deferral&) = delete;
};

// What a file system object that is not a regular file is, as the reason of
// a refusal.
std::string Not_A_File_Reason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

// "1 GiB", "64 KiB", "1000 bytes".
std::string Size_Text(std::size_t bytes) {
  const struct {
    std::size_t unit;
    const char* name;
  } units[] = {{std::size_t{1} << 30, " GiB"},
               {std::size_t{1} << 20, " MiB"},
               {std::size_t{1} << 10, " KiB"}};
  for (const auto& [unit, name] : units) {
    if (bytes >= unit && bytes % unit == 0) return std::to_string(bytes / unit) + name;
  }
  return std::to_string(bytes) + " bytes";
}

EInOutError Too_Large(const std::string& path, std::size_t limit) {
  return EInOutError(path, EFBIG,
                     "larger than " + Size_Text(limit) + ", the most an input may hold");
}

// Throws when an input of this kind is refused.
void Check_Input_Kind(const std::string& path, const struct stat& st, std::size_t limit,
                      Input_Kinds kinds) {
  if (S_ISDIR(st.st_mode)) throw EInOutError(path, EISDIR);
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ||
      (kinds == Input_Kinds::Files_Only && !S_ISREG(st.st_mode))) {
    throw EInOutError(path, EINVAL, Not_A_File_Reason(st.st_mode));
  }
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit) {
    throw Too_Large(path, limit);
  }
}

// Opens an input for reading, after refusing what Check_Input_Kind refuses
// (a device is refused before it is opened). nonblocking: a named pipe is
// opened without waiting for a writer.
Fd Open_Input(const std::string& path, std::size_t limit, Input_Kinds kinds, bool nonblocking,
              struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) throw EInOutError(path, errno);
  Check_Input_Kind(path, st, limit, kinds);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)));
  if (fd.Get() < 0) throw EInOutError(path, errno);
  // The object opened may not be the one looked at a moment ago.
  if (::fstat(fd.Get(), &st) != 0) throw EInOutError(path, errno);
  Check_Input_Kind(path, st, limit, kinds);
  return fd;
}

// The folder of path ("." when it names none).
std::string Folder_Of(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names, with every symbolic link resolved; path itself when
// that fails.
std::string Resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

bool May_Write(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool Folder_Writable(const std::string& path) {
  const std::string folder = Folder_Of(Resolved(path));
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

EInOutError::EInOutError(std::string path, int code)
    : EInOutError(std::move(path), code, std::strerror(code)) {}

EInOutError::EInOutError(std::string path, int code, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      code_(code),
      reason_(std::move(reason)) {}

std::string Why_Unreadable(const std::string& path) {
  try {
    struct stat st {};
    Open_Input(path, Input_Size_Limit, Input_Kinds::Files_And_Pipes, true, st);
  } catch (const EInOutError& error) {
    return error.Reason();
  }
  return {};
}

std::string Load_File(const std::string& path, std::size_t limit, Input_Kinds kinds) {
  struct stat st {};
  // A regular file is opened without waiting, as it never blocks; so is any
  // file when only regular files are taken, so that a named pipe put in its
  // place is refused instead of waited for.
  const Fd fd = Open_Input(path, limit, kinds, kinds == Input_Kinds::Files_Only, st);

  // Read straight into the string, sized for the file as it is now and grown
  // when the file turns out longer (pipes report no size), but never beyond
  // one byte more than the limit.
  const std::size_t most = limit < SIZE_MAX ? limit + 1 : limit;
  std::string content(
      std::min(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536, most), '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == content.size()) {
      if (length > limit) throw Too_Large(path, limit);
      content.resize(std::min(2 * content.size(), most));
    }
    ssize_t n = ::read(fd.Get(), content.data() + length, content.size() - length);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(path, errno);
    }
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > limit) throw Too_Large(path, limit);
  content.resize(length);
  return content;
}

File_Start Load_File_Start(const std::string& path, std::size_t count) {
  struct stat st {};
  const Fd fd = Open_Input(path, Input_Size_Limit, Input_Kinds::Files_Only, true, st);
  File_Start start;
  start.size = static_cast<std::size_t>(st.st_size);
  start.bytes.resize(std::min(count, start.size));
  std::size_t length = 0;
  while (length < start.bytes.size()) {
    const ssize_t n = ::read(fd.Get(), start.bytes.data() + length, start.bytes.size() - length);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(path, errno);
    }
    if (n == 0) break;  // the file shrank meanwhile
    length += static_cast<std::size_t>(n);
  }
  start.bytes.resize(length);
  return start;
}

void Store_File(const std::string& path, std::string_view bytes) {
  Atomic_File file(path);
  file.Write(bytes);
  file.Commit();
}

bool Same_File(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool File_Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Is_Read_Only(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Only a regular file is replaced; anything else is refused when stored,
  // with its own reason, not asked about.
  if (!S_ISREG(st.st_mode)) return false;
  return (st.st_mode & S_IWUSR) == 0 || !May_Write(path) || !Folder_Writable(path);
}

void Make_Writable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw EInOutError(path, errno);
  if (!Folder_Writable(path)) {
    throw EInOutError(path, EACCES,
                      "read-only: its folder " + Folder_Of(Resolved(path)) +
                          " cannot be written to, so the file cannot be replaced");
  }
  if ((st.st_mode & S_IWUSR) != 0 && May_Write(path)) return;
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) {
    const int code = errno;
    throw EInOutError(path, code,
                      code == EPERM ? "read-only, and only its owner can make it writable"
                                    : "read-only, and it cannot be made writable: " +
                                          std::string(std::strerror(code)));
  }
  if (!May_Write(path)) {
    throw EInOutError(path, EACCES, "read-only for this user, even with its owner-write bit set");
  }
}

void Remove_Temporary_Files_On_Signals() {
  struct sigaction action {};
  action.sa_handler = On_Cleanup_Signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : Cleanup_Signals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : Cleanup_Signals) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

Temporary_File::Temporary_File(const std::string& folder, std::string_view prefix,
                               std::string_view suffix) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  name += prefix;
  name += "XXXXXX";
  name += suffix;
  // Registered by its absolute name: the process may change its current
  // folder while the file lives.
  std::string absolute;
  if (!name.starts_with('/')) {
    if (char* current = ::getcwd(nullptr, 0)) {
      absolute = std::string(current) + "/";
      std::free(current);
    }
  }
  // No signal between the file's creation and its registration.
  const Signal_Deferral deferral;
  fd_ = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd_ < 0) throw EInOutError(folder.empty() ? "." : folder, errno);
  path_ = std::move(name);
  slot_ = Register_Temporary(absolute + path_);
}

Temporary_File::~Temporary_File() {
  if (fd_ >= 0) ::close(fd_);
  if (!kept_) ::unlink(path_.c_str());
  Unregister_Temporary(slot_);
}

int Temporary_File::Close() {
  const int fd = fd_;
  fd_ = -1;
  return fd >= 0 ? ::close(fd) : 0;
}

void Temporary_File::Keep() {
  Unregister_Temporary(slot_);
  slot_ = -1;
  kept_ = true;
}

Atomic_File::Atomic_File(std::string target) : shown_(target), target_(std::move(target)) {
  struct stat link {};
  if (::lstat(target_.c_str(), &link) == 0) {
    // Saving through a symbolic link replaces the file it points to, not the
    // link; a link that leads nowhere is not guessed at.
    if (S_ISLNK(link.st_mode)) {
      char* real = ::realpath(target_.c_str(), nullptr);
      if (real == nullptr) {
        const int code = errno;
        if (code == ENOENT) {
          throw EInOutError(shown_, code, "a symbolic link to a file that does not exist");
        }
        if (code == ELOOP) throw EInOutError(shown_, code, "a symbolic link in a loop of links");
        throw EInOutError(shown_, code);
      }
      target_ = real;
      std::free(real);
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      throw EInOutError(shown_, S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                        Not_A_File_Reason(st.st_mode));
    }
  }
  // The temporary file lives beside the target so that the rename stays on
  // one file system and is atomic.
  try {
    temp_.emplace(target_.find('/') == std::string::npos ? std::string() : Folder_Of(target_),
                  ".zz-save-", "");
  } catch (const EInOutError& error) {
    throw EInOutError(shown_, error.Code());
  }
}

Atomic_File::~Atomic_File() = default;

void Atomic_File::Fail(int code, std::string reason) {
  temp_.reset();
  if (reason.empty()) reason = std::strerror(code);
  throw EInOutError(shown_, code, std::move(reason));
}

void Atomic_File::Write(std::string_view bytes) {
  if (!temp_ || temp_->Fd() < 0) Fail(EBADF);
  // In pieces: one write of tens of megabytes took several times as long as
  // the same bytes written a megabyte at a time.
  constexpr std::size_t Piece = std::size_t{1} << 20;
  while (!bytes.empty()) {
    ssize_t n = ::write(temp_->Fd(), bytes.data(), std::min(bytes.size(), Piece));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Atomic_File::Commit() {
  if (!temp_ || temp_->Fd() < 0) Fail(EBADF);
  const int fd = temp_->Fd();
  struct stat st {};
  bool in_place = false;
  mode_t mode;
  if (::stat(target_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) Fail(EINVAL, Not_A_File_Reason(st.st_mode));
    mode = st.st_mode & 07777;
    // The rename would split the file from its other hard links, and it
    // would give the file to this user when fchown cannot give it back.
    in_place = st.st_nlink > 1;
    if (!in_place && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
      if (errno != EPERM) Fail(errno);
      in_place = true;
    }
  } else {
    // A new file gets the usual bits of a new file (0666 less the umask),
    // not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // After fchown, which clears the set-user-ID and set-group-ID bits.
  if (!in_place && ::fchmod(fd, mode) != 0) Fail(errno);
  if (::fsync(fd) != 0) Fail(errno);
  if (in_place) {
    Write_In_Place();
    return;
  }
  if (temp_->Close() != 0) Fail(errno);
  if (::rename(temp_->Path().c_str(), target_.c_str()) != 0) Fail(errno);
  temp_->Keep();
  temp_.reset();
}

void Atomic_File::Write_In_Place() {
  const int from = temp_->Fd();
  Fd to(::open(target_.c_str(), O_RDWR | O_CLOEXEC));
  if (to.Get() < 0) Fail(errno);
  struct stat st {};
  if (::fstat(to.Get(), &st) != 0) Fail(errno);
  if (!S_ISREG(st.st_mode)) Fail(EINVAL, Not_A_File_Reason(st.st_mode));

  // The old content, to be put back when the write fails part-way.
  std::string old(static_cast<std::size_t>(st.st_size), '\0');
  for (std::size_t done = 0; done < old.size();) {
    const ssize_t n =
        ::pread(to.Get(), old.data() + done, old.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) {
      old.resize(done);
      break;
    }
    done += static_cast<std::size_t>(n);
  }

  // From here until the file is whole again, a signal waits.
  const Signal_Deferral deferral;
  std::size_t written = 0;
  int code = 0;
  std::string piece(std::size_t{1} << 20, '\0');
  for (;;) {
    const ssize_t n = ::pread(from, piece.data(), piece.size(), static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = errno;
      break;
    }
    if (n == 0) break;
    std::size_t put = 0;
    while (put < static_cast<std::size_t>(n)) {
      const ssize_t w = ::pwrite(to.Get(), piece.data() + put, static_cast<std::size_t>(n) - put,
                                 static_cast<off_t>(written + put));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        code = errno;
        break;
      }
      put += static_cast<std::size_t>(w);
    }
    written += put;
    if (code != 0) break;
  }
  if (code == 0 && ::ftruncate(to.Get(), static_cast<off_t>(written)) != 0) code = errno;
  if (code == 0 && ::fsync(to.Get()) != 0) code = errno;
  if (code == 0 && to.Close() != 0) code = errno;
  if (code == 0) {
    temp_.reset();
    return;
  }

  // Put the old bytes back where new ones were written; the blocks are the
  // file's own already, so this needs no more room than the file had.
  bool restored = to.Get() >= 0;
  const std::size_t back = std::min(written, old.size());
  for (std::size_t done = 0; restored && done < back;) {
    const ssize_t w = ::pwrite(to.Get(), old.data() + done, back - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) restored = false;
    if (w > 0) done += static_cast<std::size_t>(w);
  }
  restored = restored && ::ftruncate(to.Get(), static_cast<off_t>(old.size())) == 0 &&
             ::fsync(to.Get()) == 0;
  if (restored) Fail(code);
  // The new content is whole in the temporary file: it stays, and the
  // message says where.
  temp_->Keep();
  const std::string kept = temp_->Path();
  temp_.reset();
  throw EInOutError(shown_, code,
                    std::string(std::strerror(code)) +
                        "; the file could not be put back as it was, and its new content is in " +
                        kept);
}

}  // namespace zz
