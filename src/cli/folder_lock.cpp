/*
 * Holds an exclusive flock on a lock file in the output folder for the object's lifetime; fd_
 * stays -1 whenever opening or locking fails.
 */
#include "cli/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "layout/atomic_file.hpp"

namespace cli {

FolderLock::FolderLock(const std::string& dir, std::string& error) {
  const std::string path = (std::filesystem::path(dir) / ".quenor-batch.lock").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot lock the output folder " + dir + ": " + layout::systemReason();
    return;
  }
  // LOCK_NB makes a lock already held fail at once instead of waiting, and the descriptor is
  // closed so none leaks.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = "another batch is writing into " + dir + " (" + path + " is locked): wait for it to end";
    close(fd);
    return;
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace cli
