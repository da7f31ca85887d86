/*
 * Writes a report into a temporary file made by mkstemp beside the target, then renames it over
 * the target in commit. A failure renames the temporary file to PATH.failed instead, or deletes it
 * when that rename fails. The name /dev/null is opened directly, with no temporary file. After
 * commit or keepFailed, done_ is set and the destructor does nothing. An object destroyed before
 * either call closes its stream and deletes the temporary file.
 */
#include "run/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

std::string systemReason() { return std::strerror(errno); }

namespace {

// For example, "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/". The temporary file
// then sits on the target's file system, so the later rename is a single step.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::unique_ptr<ReportFile> ReportFile::create(const std::string& path, std::string& error) {
  if (path == "/dev/null") {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
      error = systemReason();
      return nullptr;
    }
    return std::unique_ptr<ReportFile>(new ReportFile(f, path, ""));
  }
  struct stat st{};
  // A path that does not exist yet passes; only an existing non-regular file is refused.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "Is a directory" : "not a regular file";
    return nullptr;
  }
  std::string temp = directoryOf(path) + "/.quenor-report-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = systemReason();
    return nullptr;
  }
  // The report is readable as any file the user creates.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    error = systemReason();
    ::close(fd);
    unlink(name.data());
    return nullptr;
  }
  return std::unique_ptr<ReportFile>(new ReportFile(f, path, std::string(name.data())));
}

ReportFile::~ReportFile() {
  if (done_) return;
  if (f_ != nullptr) std::fclose(f_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool ReportFile::close(std::string& error) {
  bool ok = true;
  if (std::fflush(f_) != 0 || std::ferror(f_) != 0) {
    error = systemReason();
    ok = false;
  }
  // Only a temporary file is synced; /dev/null is not.
  if (ok && !temp_.empty() && fsync(fileno(f_)) != 0) {
    error = systemReason();
    ok = false;
  }
  // fclose always runs so the stream is released, but the first error found is the one reported.
  if (std::fclose(f_) != 0 && ok) {
    error = systemReason();
    ok = false;
  }
  f_ = nullptr;
  return ok;
}

bool ReportFile::commit(std::string& error) {
  if (!close(error)) {
    keepFailed();
    return false;
  }
  done_ = true;
  if (temp_.empty()) return true;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    error = systemReason();
    unlink(temp_.c_str());
    return false;
  }
  return true;
}

std::string ReportFile::keepFailed() {
  if (f_ != nullptr) {
    std::string ignored;
    close(ignored);
  }
  done_ = true;
  if (temp_.empty()) return "";
  const std::string failed = path_ + ".failed";
  if (std::rename(temp_.c_str(), failed.c_str()) != 0) {
    unlink(temp_.c_str());
    return "";
  }
  return failed;
}
