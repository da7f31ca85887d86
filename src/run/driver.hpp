#pragma once
#include <cstdint>
// The whole run: start-up, the four stages of the search, the closing.
void MAIN__();

// Stage 1 keeps a drawn tensor unless the best misfit so far is strictly
// smaller: the later draw wins a tie, and so does a misfit that is not a number.
bool keepsDraw(float BEST, float F);
// Stage 2 stops when the misfit fell by less than 1.0E-4 over the previous
// iteration (never on the first; a misfit that is not a number never stops it).
bool stopsMinimisation(std::int32_t ITER, float FPREV, float F);
// The parameter frozen in stage 4: 1 (PSI) when R < 0.05001, 3 (PHI) when
// R >= 0.95, and 2 (none of the angles: TETA stays free) otherwise.
std::int32_t frozenParameter(float R);
