#pragma once
// Every file a command will write, known and checked before anything runs:
// no output may be an input or another output (the same name, or the same
// file through a link), at most one goes to standard output, none is an empty
// name, and each one's folder exists and may be written.
#include <string>
#include <vector>

namespace cli {

// A file a command reads or writes, and what it is for in messages
// ("the data file", "--json", "the report (-o)").
struct NamedPath {
  std::string path;
  std::string role;
};

struct PathProblem {
  int status = 0;       // 0: none; 2: a usage error (a clash, an empty name); 1: a folder that cannot be written
  std::string message;  // "quenor: ..." naming both files of a clash
};

// Checks OUTPUTS ("-" is standard output) against INPUTS and against each
// other, then the folder of each output.
PathProblem checkOutputPaths(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs);

}  // namespace cli
