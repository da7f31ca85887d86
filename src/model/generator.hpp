#pragma once
// Pseudo-random generator: X <- J*X mod 2^36, computed digit by digit. The
// state is the run's RandomBlock.
#include "shared/blocks.hpp"

// The next value U in [0, 1).
void RANDUN(RandomBlock& G, float& U);
// V = U * RANGE for the next value U of the generator.
void RINDU(RandomBlock& G, float& V, float RANGE);
