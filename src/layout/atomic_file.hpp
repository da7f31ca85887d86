#pragma once
// A file written whole or not at all. The records go to a temporary file in
// the file's own directory; when the writer is done it takes the file's name
// in one step, so that a reader never sees half a file, two writers of one
// name never splice their bytes, and a previous file is replaced only then.
// A writer that fails (or is interrupted) keeps what it wrote under
// NAME.failed and leaves a previous NAME as it was.
//
// Only a regular file (existing or new) or /dev/null is written; /dev/null
// directly. The name may not designate the process's standard output or
// error: their own bytes would be mixed with the file's.
#include <cstdio>
#include <memory>
#include <string>

#include "layout/pending_files.hpp"

namespace layout {

class AtomicFile {
 public:
  // Creates the temporary file beside PATH (a symbolic link's target is the
  // file replaced). On failure returns null with the reason in error.
  static std::unique_ptr<AtomicFile> create(const std::string& path, std::string& error);
  // A file neither committed nor kept is kept as NAME.failed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The stream to write, line-buffered: every whole record written is in
  // the file, for an interrupt to keep.
  std::FILE* stream() const { return f_; }
  const std::string& path() const { return path_; }
  // Flushes, syncs and closes the file, every step checked, then moves it to
  // its name. False with the reason when a step failed; the file is then
  // kept as NAME.failed when it can be.
  bool commit(std::string& error);
  // Closes the file and keeps it as NAME.failed; returns that name ("" when
  // it could not be kept, or for /dev/null).
  std::string keepFailed();

 private:
  AtomicFile(std::FILE* f, std::string path, std::string target, std::string temp);
  bool close(std::string& error);
  void withdraw();

  std::FILE* f_;
  std::string path_;    // the name given
  std::string target_;  // the file replaced (the link's target for a symbolic link)
  PendingFile pending_;  // temp "" when writing in place (/dev/null)
  int slot_ = -1;
  bool done_ = false;
};

// The reason of the last failed system call, as the system words it.
std::string systemReason();

// Why PATH cannot be written as a report, or "" when it can: it must be
// /dev/null, or a regular file (or a name not yet taken) that is neither the
// process's standard output nor its standard error, and may be written.
std::string unwritableReason(const std::string& path);

}  // namespace layout
