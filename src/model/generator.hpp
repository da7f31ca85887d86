#pragma once
#include <cstdint>

// Pseudo-random generator: X <- J*X mod 2^36, computed digit by digit.
void RANDUN(float& U);
// V = U * RANGE for the next value U of the generator; the first argument is unused.
void RINDU(int IGNORED, float& V, float RANGE);
// Puts the generator back in its fixed initial state (start of a run).
void resetGenerator();
// The three base-4096 digits of the state, most significant first.
void generatorDigits(int& I1, int& I2, int& I3);
// The digits after STEPS more values from the digits (I1, I2, I3):
// X <- J^STEPS X mod 2^36, in logarithmic time. Touches no generator.
void jumpDigits(std::int32_t& I1, std::int32_t& I2, std::int32_t& I3, std::uint64_t STEPS);
// Throws away the next COUNT values (none when COUNT < 1), in logarithmic time.
void skipValues(std::int64_t COUNT);
