#pragma once
// One run of quenor as a value: every piece of state a run changes. Two runs
// never share one, so runs may follow each other or go side by side in
// threads of one process. Routines take the run and read the blocks as
// run.MEC.T(i, j), or through a local reference (auto& MEC = run.MEC).
#include <cstdint>
#include <string>

#include "layout/io.hpp"
#include "shared/blocks.hpp"
#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunContext;
struct HostQueries;

// The run's file units (the console's are layout::STDIN_UNIT and STDOUT_UNIT).
inline constexpr int PARAMETERS_UNIT = 3;
inline constexpr int DATA_UNIT = 4;
inline constexpr int REPORT_UNIT = 8;

// Iterations of the stage-2 minimisation at most; shown in the report's box.
inline constexpr std::int32_t NITER2 = 50;

// The function the minimiser lowers, and the tensor routine of the least
// squares: the search's own unless a test puts another in its place.
using Objective = void (*)(RunContext& run, Vec4& X, float& F);
using TensorRoutine = void (*)(RunContext& run, float R, float PSI, float TETA, float PHI);

// Told how far the draws of the first stage have gone, for a progress
// display; never part of the report.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void draws(std::int32_t done, std::int32_t total) = 0;
};

struct RunContext {
  // The bytes the data unit reads: the data file read once, or the data file
  // a table of field data was converted to. Declared before the units, which
  // read from it until they are closed.
  std::string dataBytes;
  // Units of the run: console (5, 6), parameters (3), data (4), report (8).
  layout::Units io;

  ConstantsBlock BLOCK;
  TirazBlock TIRAZ;
  IndBlock IND;
  EeetcBlock EEETC;
  EeetBlock EEET;
  TirBlock TIR;
  Modi1Block MODI1;
  Modi2Block MODI2;
  MecBlock MEC;
  MecdBlock MECD;
  TabBlock TAB;
  IopBlock IOP;
  IocomBlock IOCOM;
  RandomBlock RANDOM;
  ChosenAxesBlock CHOSEN;

  // What the run computed, filled as it goes; what a failed run leaves in it
  // is what it had done.
  RunResult result;

  // Misfit evaluations so far (read by the benchmark).
  std::uint64_t misfitCalls = 0;

  // Seams for tests: nullptr keeps the search's own routine, and the
  // machine's own host and clock queries for the banner.
  Objective objective = nullptr;
  TensorRoutine tensorRoutine = nullptr;
  const HostQueries* host = nullptr;

  // Progress of a long run (null: none shown).
  RunProgress* progress = nullptr;
};
