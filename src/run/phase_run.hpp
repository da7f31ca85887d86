#pragma once
// A completed run's selected data separated into stress phases
// (phases::separate), each phase's tensor then refined by the verification
// search on its members, with its own linearised confidence. Reads and fills
// the run's result value only; writes nothing.
#include <optional>

#include "phases/separation.hpp"
#include "shared/run_result.hpp"

namespace run {

// After the trust assessment of a completed run: fills r.phases and appends
// the separation's warnings (code "phases"). Does nothing for a run that did
// not complete.
void separatePhases(RunResult& r, const phases::PhaseOptions& o);

// The separation a command line asks for: none (absent), K phases chosen by
// the data from 1 to 4 (0), or K given.
std::optional<phases::PhaseOptions> phaseOptions(std::optional<int> K);

}  // namespace run
