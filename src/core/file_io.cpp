#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

 private:
  int fd_;
};

}  // namespace

EInOutError::EInOutError(std::string path, int code)
    : EInOutError(std::move(path), code, std::strerror(code)) {}

EInOutError::EInOutError(std::string path, int code, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      code_(code),
      reason_(std::move(reason)) {}

namespace {

// Opens path for reading and tells its size. Throws EInOutError when it cannot
// be opened or is a folder.
Fd Open_For_Reading(const std::string& path, struct stat& st) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw EInOutError(path, errno);
  if (::fstat(fd.Get(), &st) != 0) throw EInOutError(path, errno);
  if (S_ISDIR(st.st_mode)) throw EInOutError(path, EISDIR);
  return fd;
}

}  // namespace

std::string Why_Unreadable(const std::string& path) {
  try {
    struct stat st {};
    Open_For_Reading(path, st);
  } catch (const EInOutError& error) {
    return error.Reason();
  }
  return {};
}

std::string Load_File(const std::string& path) {
  struct stat st {};
  const Fd fd = Open_For_Reading(path, st);

  // Read straight into the string, sized for the file as it is now and grown
  // when the file turns out longer (special files report no size).
  std::string content(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == content.size()) content.resize(2 * content.size());
    ssize_t n = ::read(fd.Get(), content.data() + length, content.size() - length);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(path, errno);
    }
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  content.resize(length);
  return content;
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
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

void Make_Writable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw EInOutError(path, errno);
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) throw EInOutError(path, errno);
}

Atomic_File::Atomic_File(std::string target) : target_(std::move(target)) {
  // Saving through a symbolic link replaces the file it points to, not the link.
  struct stat link {};
  if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  // The temporary file lives beside the target so that the rename stays on
  // one file system and is atomic.
  std::string::size_type slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  temp_ = folder + ".zz-save-XXXXXX";
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    int code = errno;
    temp_.clear();
    throw EInOutError(target_, code);
  }
}

Atomic_File::~Atomic_File() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void Atomic_File::Fail(int code) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  throw EInOutError(target_, code);
}

void Atomic_File::Write(std::string_view bytes) {
  if (fd_ < 0) Fail(EBADF);
  // In pieces: one write of tens of megabytes took several times as long as
  // the same bytes written a megabyte at a time.
  constexpr std::size_t Piece = std::size_t{1} << 20;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), std::min(bytes.size(), Piece));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Atomic_File::Commit() {
  if (fd_ < 0) Fail(EBADF);
  // A replaced file keeps its permission bits; a new one gets the usual
  // bits of a new file (0666 less the umask), not mkstemp's 0600.
  struct stat st {};
  mode_t mode;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) Fail(errno);
  if (::fsync(fd_) != 0) Fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  temp_.clear();
}

}  // namespace zz
