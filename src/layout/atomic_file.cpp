#include "layout/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace layout {

std::string systemReason() { return std::strerror(errno); }

namespace {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDevNull(const struct stat& st) {
  struct stat null{};
  return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

bool isStream(const struct stat& st, int fd) {
  struct stat s{};
  return fstat(fd, &s) == 0 && sameFile(st, s);
}

std::string kindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "Is a directory";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a regular file";
  return "it is not a regular file";
}

// The file a name designates for replacing: a symbolic link's final target.
std::string replacedFile(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// A new file DIR/.quenor-XXXXXXXX (mode 0666 less the umask: never the
// umask changed, which other threads would see), its name in temp. The name
// mixes the process, the thread, the clock and the attempt; O_EXCL makes a
// name already taken fail, and the next attempt draws another.
int createTemporary(const std::string& dir, std::string& temp) {
  static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::uint64_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t x = static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15u ^
                      static_cast<std::uint64_t>(now) ^ thread * 0xC2B2AE3D27D4EB4Fu ^
                      static_cast<std::uint64_t>(attempt) * 0x165667B19E3779F9u;
    std::string name = dir + "/.quenor-";
    for (int k = 0; k < 8; ++k, x /= 36) name += DIGITS[x % 36];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      temp = std::move(name);
      return fd;
    }
  }
  return -1;
}

}  // namespace

std::string unwritableReason(const std::string& path) {
  if (path.empty()) return "the name is empty";
  if (path.find('\0') != std::string::npos) return "the name holds a NUL byte";
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    // A new file: its directory must take it (mkstemp tells why not).
    return errno == ENOENT ? "" : systemReason();
  }
  if (isDevNull(st)) return "";
  if (isStream(st, STDOUT_FILENO)) return "it is the standard output of this run";
  if (isStream(st, STDERR_FILENO)) return "it is the standard error of this run";
  if (!S_ISREG(st.st_mode)) return kindOf(st);
  if (access(path.c_str(), W_OK) != 0) return systemReason();
  return "";
}

AtomicFile::AtomicFile(std::FILE* f, std::string path, std::string target, std::string temp)
    : f_(f), path_(std::move(path)), target_(std::move(target)) {
  pending_.temp = std::move(temp);
  pending_.failed = target_ + ".failed";
  if (!pending_.temp.empty()) slot_ = enlistPending(&pending_);
}

std::unique_ptr<AtomicFile> AtomicFile::create(const std::string& path, std::string& error) {
  error = unwritableReason(path);
  if (!error.empty()) return nullptr;
  struct stat st{};
  if (stat(path.c_str(), &st) == 0 && isDevNull(st)) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
      error = systemReason();
      return nullptr;
    }
    return std::unique_ptr<AtomicFile>(new AtomicFile(f, path, path, ""));
  }
  const std::string target = replacedFile(path);
  std::string temp;
  const int fd = createTemporary(directoryOf(target), temp);
  if (fd < 0) {
    error = systemReason();
    return nullptr;
  }
  // The file keeps the access bits of the one it replaces; a new one has
  // those of any file the user creates (0666 less the umask, applied by open).
  if (stat(target.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    error = systemReason();
    ::close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  setvbuf(f, nullptr, _IOLBF, BUFSIZ);
  return std::unique_ptr<AtomicFile>(new AtomicFile(f, path, target, temp));
}

AtomicFile::~AtomicFile() {
  if (!done_) keepFailed();
}

void AtomicFile::withdraw() {
  // An interrupt that is ending the process may be reading pending_: leave
  // it to the handler, which exits.
  if (!withdrawPending(slot_)) {
    for (;;) pause();
  }
  slot_ = -1;
}

bool AtomicFile::close(std::string& error) {
  bool ok = true;
  if (std::fflush(f_) != 0 || std::ferror(f_) != 0) {
    error = systemReason();
    ok = false;
  }
  if (ok && !pending_.temp.empty() && fsync(fileno(f_)) != 0) {
    error = systemReason();
    ok = false;
  }
  if (std::fclose(f_) != 0 && ok) {
    error = systemReason();
    ok = false;
  }
  f_ = nullptr;
  return ok;
}

bool AtomicFile::commit(std::string& error) {
  if (done_) return true;
  if (!close(error)) {
    keepFailed();
    return false;
  }
  if (pending_.temp.empty()) {
    done_ = true;
    return true;
  }
  if (std::rename(pending_.temp.c_str(), target_.c_str()) != 0) {
    error = systemReason();
    keepFailed();
    return false;
  }
  withdraw();
  done_ = true;
  return true;
}

std::string AtomicFile::keepFailed() {
  if (done_) return "";
  if (f_ != nullptr) {
    std::string ignored;
    close(ignored);
  }
  done_ = true;
  if (pending_.temp.empty()) return "";
  const bool kept = std::rename(pending_.temp.c_str(), pending_.failed.c_str()) == 0;
  if (!kept) unlink(pending_.temp.c_str());
  withdraw();
  return kept ? pending_.failed : "";
}

}  // namespace layout
