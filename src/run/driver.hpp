#pragma once
// The whole run: start-up, the four stages of the search, the closing.
#include <cstdint>

#include "layout/io.hpp"

struct RunContext;

namespace run {

// The run of the dialogue: console settings and banner, the three files
// asked on the console, then the analysis. Throws layout::RunEnded when the
// run cannot go on.
void MAIN__(RunContext& run);
// The analysis of the files already open on units 3 (parameters), 4 (data)
// and 8 (report): selection, data, run control, the four stages, the
// closing. Throws layout::RunEnded when the run cannot go on.
void analyseOpenFiles(RunContext& run);
// MAIN__ with its end: returns the exit status, 0 after a whole run, 1 after
// the message that ended it was written on standard error.
int runDialogue(RunContext& run);
// Records how the run ended in run.result and writes the message on
// standard error; returns the exit status (1).
int endedRun(RunContext& run, const layout::RunEnded& end);

// Stage 1 keeps a drawn tensor unless the best misfit so far is strictly
// smaller: the later draw wins a tie, and so does a misfit that is not a number.
bool keepsDraw(float BEST, float F);
// Stage 2 stops when the misfit fell by less than 1.0E-4 over the previous
// iteration (never on the first; a misfit that is not a number never stops it).
bool stopsMinimisation(std::int32_t ITER, float FPREV, float F);
// The parameter frozen in stage 4: 1 (PSI) when R < 0.05001, 3 (PHI) when
// R >= 0.95, and 2 (none of the angles: TETA stays free) otherwise.
std::int32_t frozenParameter(float R);

}  // namespace run
