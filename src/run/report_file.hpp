#pragma once
// A report written whole or not at all. The records go to a temporary file in
// the report's own directory; at the end of a whole run it takes the report's
// name in one step, so that a reader never sees half a report and two runs
// writing the same name never splice their bytes. A run that fails keeps
// what it wrote under REPORT.failed and leaves a previous REPORT as it was.
#include <cstdio>
#include <memory>
#include <string>

class ReportFile {
 public:
  // Creates the temporary file beside PATH. On failure returns null and
  // puts the reason in error. /dev/null is written directly.
  static std::unique_ptr<ReportFile> create(const std::string& path, std::string& error);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  std::FILE* stream() const { return f_; }
  const std::string& path() const { return path_; }
  // Flushes, syncs and closes the file, every step checked, then moves it to
  // the report's name. False with the reason when any step failed (the
  // temporary file is then kept as PATH.failed when it can be).
  bool commit(std::string& error);
  // Closes the file and keeps it as PATH.failed; returns that name ("" when
  // it could not be kept, or for /dev/null).
  std::string keepFailed();

 private:
  ReportFile(std::FILE* f, std::string path, std::string temp)
      : f_(f), path_(std::move(path)), temp_(std::move(temp)) {}
  bool close(std::string& error);

  std::FILE* f_;
  std::string path_;
  std::string temp_;  // "" when writing in place (/dev/null)
  bool done_ = false;
};

// The reason of the last failed system call, as the system words it.
std::string systemReason();
