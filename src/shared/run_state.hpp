#pragma once
// The state of one run of quenor as a value: every number a run changes,
// without its files. Two runs never share one, so runs may follow each other
// or go side by side in threads of one process. The model and the search
// take the state and compute; the run's files are in RunContext
// (context/run_context.hpp), which holds a state. Routines read the blocks
// as run.MEC.T(i, j), or through a local reference (auto& MEC = run.MEC).
#include <cstdint>

#include "shared/blocks.hpp"
#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunState;
namespace console {
struct HostQueries;
}

// Iterations of the stage-2 minimisation at most; shown in the report's box.
inline constexpr std::int32_t NITER2 = 50;

// The function the minimiser lowers, and the tensor routine of the least
// squares: the search's own unless a test puts another in its place.
using Objective = void (*)(RunState& run, Vec4& X, float& F);
using TensorRoutine = void (*)(RunState& run, float R, float PSI, float TETA, float PHI);

// Told how far the draws of the first stage have gone, for a progress
// display; never part of the report.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void draws(std::int32_t done, std::int32_t total) = 0;
};

struct RunState {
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
  const console::HostQueries* host = nullptr;

  // Progress of a long run (null: none shown).
  RunProgress* progress = nullptr;
};
