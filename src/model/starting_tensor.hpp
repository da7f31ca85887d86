#pragma once
// Starting tensors of the search.
struct RunState;

namespace model {

// Starting tensor of draw KDRAW: random, partly imposed or imposed as INDX
// says, the imposed axes from run.CHOSEN. With INDX 5 the caller puts the
// imposed R in R before the first draw.
void EULAZ(RunState& run, int KDRAW, float& PSI, float& TETA, float& PHI, float& R);

}  // namespace model
