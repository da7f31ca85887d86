// One run of the quenor program as a user makes it: the input files written
// into a fresh directory, the dialogue answered through standard input (which
// ends where the answers end), a deadline after which the run is killed.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testrun {

struct RunResult {
  bool timedOut = false;  // killed at the deadline
  int signal = 0;         // signal that ended the program, 0 if it exited
  int status = -1;        // exit status when it exited
  std::string console;    // standard output
  std::string errors;     // error output
  bool hasReport = false;
  std::string report;  // report.txt
  bool hasFailedReport = false;
  std::string failedReport;  // report.txt.failed
  // Every input file as it stands after the run (absent when the run removed it).
  std::map<std::string, std::string> files;
  // Every file of the run's directory after the run (folders included, by
  // relative path), the input files too.
  std::map<std::string, std::string> outputs;
};

struct RunSetup {
  std::map<std::string, std::string> files;  // name (folders made as needed) -> content
  std::string answers;                        // the whole standard input
  // Access bits given to a file before the run (name -> mode).
  std::map<std::string, unsigned> modes;
  std::chrono::seconds deadline{20};
  // Command-line arguments after the program's name (none: the dialogue).
  std::vector<std::string> args;
  // Named pipes made in the run's directory before the run.
  std::vector<std::string> fifos;
  // Where the standard output goes: the file .console, /dev/full (every
  // write fails), a pipe whose reader is gone (SIGPIPE, EPIPE), or nowhere
  // (descriptor 1 closed).
  enum class Console { File, Full, ClosedPipe, Closed } consoleTo = Console::File;
  // Largest file the run may write, in bytes (0: no limit); SIGXFSZ is
  // ignored, so a write beyond it fails with EFBIG as on a full disk.
  long fileSizeLimit = 0;
  // Most file descriptors the run may hold open (0: no limit).
  int openFileLimit = 0;
  // Most address space the run may take, in bytes (0: no limit): an
  // allocation beyond it fails as when memory runs out.
  long addressSpaceLimit = 0;
  // Sent to the run once ready(dir) holds (checked every few milliseconds).
  int signal = 0;
  std::function<bool(const std::filesystem::path& dir)> ready;
};

RunResult runQuenor(const RunSetup& setup);

// Several runs at once in one directory: the files of the first setup are
// written there, each run has its own answers, arguments and console.
// outputs and files of each result are the directory after all have ended.
std::vector<RunResult> runTogether(const std::vector<RunSetup>& setups);

}  // namespace testrun
