#pragma once
#include <cstdint>

#include "shared/vectors.hpp"

struct RunState;

namespace model {

// Misfit of (R, PSI, TETA, PHI): FLOC over the IND best data, FTOT over all.
// Writes TAB (ECART, and IORD when IRANK = 1).
void SOMME(RunState& run, float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI,
           int IRANK);
// The sums of a ranked SOMME, bit for bit, without ranking the data: TAB.ECART
// gets the deviations in data order and TAB.IORD stays as it was, so only a
// caller that reads no order afterwards may use it (the draws of stage 1, the
// minimisation). With BEST below 1.0E30, a tensor whose misfit provably
// exceeds BEST is not evaluated further: FLOC and FTOT then get a lower
// bound above BEST, which never wins a draw (a tie still goes to the later
// draw, as with SOMME).
void MISFIT_SUMS(RunState& run, float& FLOC, float& FTOT, float R, float PSI, float TETA,
                 float PHI, float BEST = 1.0E30f);
// Exchange sort of VALUES(1..N) into ascending order; PERM(r) = former position.
void TRI(DataReals& VALUES, DataInts& PERM, int N);
// Objective of the minimiser: F = FLOC of X = (PSI, TETA, PHI, R), as a ranked
// SOMME gives it; the data are not ranked (TAB.IORD stays as it was).
void DIF(RunState& run, Vec4& X, float& F);

}  // namespace model
