// One run of the quenor program as a user makes it: the input files written
// into a fresh directory, the dialogue answered through standard input (which
// ends where the answers end), a deadline after which the run is killed.
#pragma once

#include <chrono>
#include <filesystem>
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
  // Every input file as it stands after the run.
  std::map<std::string, std::string> files;
  // Every file of the run's directory after the run (folders included, by
  // relative path), the input files too.
  std::map<std::string, std::string> outputs;
};

struct RunSetup {
  std::map<std::string, std::string> files;  // name -> content
  std::string answers;                        // the whole standard input
  // Access bits given to a file before the run (name -> mode).
  std::map<std::string, unsigned> modes;
  std::chrono::seconds deadline{20};
  // Command-line arguments after the program's name (none: the dialogue).
  std::vector<std::string> args;
};

RunResult runQuenor(const RunSetup& setup);

}  // namespace testrun
