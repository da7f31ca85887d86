#pragma once
// A batch's hold on its output folder: one batch at a time writes into a
// folder, since two would mix their files. The lock (flock on
// DIR/.quenor-batch.lock) goes with the process however it ends, so that a
// batch killed never leaves the folder locked.
#include <string>

namespace cli {

class FolderLock {
 public:
  // Takes the lock of DIR; on failure, held() is false and error says why
  // (another batch holds it, or the lock file cannot be made).
  FolderLock(const std::string& dir, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace cli
