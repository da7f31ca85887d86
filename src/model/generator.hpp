#pragma once
// Pseudo-random generator: X <- J*X mod 2^36, computed digit by digit. The
// state is the run's RandomBlock.
#include <cstdint>

#include "shared/blocks.hpp"

namespace model {

// The next value U in [0, 1).
void RANDUN(RandomBlock& G, float& U);
// V = U * RANGE for the next value U of the generator.
void RINDU(RandomBlock& G, float& V, float RANGE);
// The digits after STEPS more values from the digits (I1, I2, I3):
// X <- J^STEPS X mod 2^36, in logarithmic time. Touches no generator.
void jumpDigits(std::int32_t& I1, std::int32_t& I2, std::int32_t& I3, std::uint64_t STEPS);
// Throws away the next COUNT values of G (none when COUNT < 1), in logarithmic time.
void skipValues(RandomBlock& G, std::int64_t COUNT);

}  // namespace model
