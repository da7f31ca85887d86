#pragma once
// Pseudo-random generator: X <- J*X mod 2^36, computed digit by digit.
void RANDUN(float& U);
// V = U * RANGE for the next value U of the generator; the first argument is unused.
void RINDU(int IGNORED, float& V, float RANGE);
// Puts the generator back in its fixed initial state (start of a run).
void resetGenerator();
// The three base-4096 digits of the state, most significant first.
void generatorDigits(int& I1, int& I2, int& I3);
