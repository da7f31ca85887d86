#pragma once
// The parameters file (unit 3), read in the order of the run: the selection
// before the data, the run control after them, the imposed tensor at the
// first draw. Each part fills its blocks and the run's inputs
// (run.result.inputs); a value that cannot give a run ends it with a message
// naming the file and the line, the report keeping what was written so far.
#include <cstdint>

#include "shared/vectors.hpp"

struct RunContext;

namespace run {

// Selection: ISEL, IECHO (list-directed); unless ISEL = 1, the lines of the
// selection list (columns 1-80). Writes EEETC, EEET; a warning for what lies
// beyond column 80 goes to run.result.warnings.
void ENREG(RunContext& run);
// The chosen-parameters box of the report, the run control (INDX, POURC,
// NTIR, ISEED, IMP), the generator skip of ISEED values and IND.
void chosenParameters(RunContext& run, std::int32_t& POURC, std::int32_t& NTIR, std::int32_t& IMP);
// INDX 2 to 5, at the first draw: the principal-axes record DIR1 PEND1 DIR3
// PEND3 R into CHOSEN and its box lines; with INDX 5, R receives the imposed R.
void imposedAxes(RunContext& run, float& R);
// INDX = 6: the imposed vector read from the parameters file and its box line.
void imposedTensor(RunContext& run, Vec4& X);

}  // namespace run
