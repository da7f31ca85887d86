// Multiplicative congruential generator modulo 2^36.
//
//   X <- J*X mod 2^36,  J = j1*4096^2 + j2*4096 + j3 = 64155708247
//   U  = 2^-36*i3 + (2^-24*i2 + 2^-12*i1)      (single precision, in this order)
//
// X is held as three base-4096 digits so that every partial product fits in a
// 32-bit integer (all intermediate values stay below 2^26). The state starts
// at the multiplier and is never re-seeded: a run skips ISEED values instead,
// in one jump:
//   X <- J^ISEED X mod 2^36.
#include "model/generator.hpp"

#include <cstdint>

namespace model {

namespace {

constexpr std::int32_t j1 = 3823;
constexpr std::int32_t j2 = 4006;
constexpr std::int32_t j3 = 2903;
constexpr std::int32_t m12 = 4096;
constexpr float f1 = 0x1p-12f;
constexpr float f2 = 0x1p-24f;
constexpr float f3 = 0x1p-36f;

}  // namespace

void RANDUN(RandomBlock& G, float& U) {
  std::int32_t& i1 = G.i1;
  std::int32_t& i2 = G.i2;
  std::int32_t& i3 = G.i3;
  const std::int32_t T0 = i3 * j3;
  const std::int32_t C1 = T0 / m12;
  const std::int32_t T2 = i2 * j3 + i3 * j2 + C1;
  const std::int32_t C2 = T2 / m12;
  const std::int32_t T4 = i1 * j3 + i2 * j2 + i3 * j1 + C2;
  const std::int32_t C3 = T4 / m12;
  i1 = T4 - m12 * C3;  // the carry C3 beyond 36 bits is dropped
  i2 = T2 - m12 * C2;
  i3 = T0 - m12 * C1;
  U = f3 * static_cast<float>(i3) + (f2 * static_cast<float>(i2) + f1 * static_cast<float>(i1));
}

// V = U * RANGE, U the next value of RANDUN.
void RINDU(RandomBlock& G, float& V, float RANGE) {
  float U;
  RANDUN(G, U);
  V = U * RANGE;
}

// J^STEPS mod 2^36 by squaring, then times X. Products of two residues
// below 2^36 are taken modulo 2^64 (unsigned wrap-around); 2^36 divides 2^64,
// so the residue modulo 2^36 is exact.
void jumpDigits(std::int32_t& I1, std::int32_t& I2, std::int32_t& I3, std::uint64_t STEPS) {
  constexpr std::uint64_t MASK = (std::uint64_t{1} << 36) - 1;
  std::uint64_t power = (static_cast<std::uint64_t>(j1) * m12 + j2) * m12 + j3;
  std::uint64_t X = (static_cast<std::uint64_t>(I1) * m12 + static_cast<std::uint64_t>(I2)) * m12 +
                    static_cast<std::uint64_t>(I3);
  for (; STEPS != 0; STEPS >>= 1) {
    if ((STEPS & 1u) != 0) X = (X * power) & MASK;
    power = (power * power) & MASK;
  }
  I1 = static_cast<std::int32_t>(X >> 24);
  I2 = static_cast<std::int32_t>((X >> 12) & (m12 - 1));
  I3 = static_cast<std::int32_t>(X & (m12 - 1));
}

void skipValues(RandomBlock& G, std::int64_t COUNT) {
  if (COUNT > 0) jumpDigits(G.i1, G.i2, G.i3, static_cast<std::uint64_t>(COUNT));
}

}  // namespace model
