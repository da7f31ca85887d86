#pragma once
// One run of quenor: its state (shared/run_state.hpp) and its files, the
// units the console, the parameters, the data and the report are read and
// written on. What reads or writes a file takes the context; what only
// computes takes the state.
#include <string>

#include "layout/io.hpp"
#include "shared/run_state.hpp"

// The run's file units (the console's are layout::STDIN_UNIT and STDOUT_UNIT).
inline constexpr int PARAMETERS_UNIT = 3;
inline constexpr int DATA_UNIT = 4;
inline constexpr int REPORT_UNIT = 8;

struct RunContext : RunState {
  // The bytes the data unit reads: the data file read once, or the data file
  // a table of field data was converted to. Declared before the units, which
  // read from it until they are closed.
  std::string dataBytes;
  // The parameters the run reads when no parameters file is named (the
  // run-control values by default or as options give them).
  std::string parametersBytes;
  // The data are read whatever their number: beyond capacity::DATA they go
  // into the run's result only, and the four-stage search cannot take them
  // (a large site, see run/large_site.hpp).
  bool anyNumberOfData = false;
  // Units of the run: console (5, 6), parameters (3), data (4), report (8).
  layout::Units io;
};
