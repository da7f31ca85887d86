#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/generator.hpp"

using namespace model;

namespace {

// The first values from the initial state, as single-precision bit patterns
// of 0.391828388, 0.232551441, 0.617186427, 0.896123827, 0.699254692, 0.941547036.
constexpr float FIRST_SIX[6] = {0.391828388f, 0.232551441f, 0.617186427f,
                                0.896123827f, 0.699254692f, 0.941547036f};

TEST(Generator, FirstSixValuesAndStateAfterOneStep) {
  RandomBlock G;
  float U = 0.0f;
  RANDUN(G, U);
  EXPECT_EQ(G.i1, 1604);
  EXPECT_EQ(G.i2, 3805);
  EXPECT_EQ(G.i3, 1937);
  EXPECT_EQ(U, FIRST_SIX[0]);
  for (int k = 1; k < 6; ++k) {
    RANDUN(G, U);
    EXPECT_EQ(U, FIRST_SIX[k]) << "value " << k + 1;
  }
}

TEST(Generator, RinduScalesOneValueAndAdvancesOnce) {
  RandomBlock G;
  float V;
  RINDU(G, V, 3.1415929f);
  EXPECT_EQ(V, FIRST_SIX[0] * 3.1415929f);
  RINDU(G, V, 1.0f);
  EXPECT_EQ(V, FIRST_SIX[1]);
}

// Two generators never share a state: drawing from one leaves the other
// where it was.
TEST(Generator, EachBlockHoldsItsOwnState) {
  RandomBlock first, second;
  float U;
  for (int k = 0; k < 3; ++k) RANDUN(first, U);
  RANDUN(second, U);
  EXPECT_EQ(U, FIRST_SIX[0]);
  RANDUN(first, U);
  EXPECT_EQ(U, FIRST_SIX[3]);
}

TEST(Generator, StaysInUnitIntervalAndNeverZero) {
  RandomBlock G;
  float U;
  for (int k = 0; k < 200000; ++k) {
    RANDUN(G, U);
    ASSERT_GT(U, 0.0f);
    ASSERT_LE(U, 1.0f);
  }
}

// Digits of the state after 'steps' values from the initial state, by an
// independent reference: J^(steps+1) mod 2^36 in 128-bit arithmetic with a
// true remainder (the initial state is J itself).
void referenceDigits(std::uint64_t steps, int& I1, int& I2, int& I3) {
  const unsigned __int128 M = static_cast<unsigned __int128>(1) << 36;
  const unsigned __int128 J = 64155708247u;
  unsigned __int128 x = 1, p = J;
  for (std::uint64_t e = steps + 1; e != 0; e >>= 1) {
    if ((e & 1u) != 0) x = x * p % M;
    p = p * p % M;
  }
  const auto X = static_cast<std::uint64_t>(x);
  I1 = static_cast<int>(X >> 24), I2 = static_cast<int>((X >> 12) % 4096),
  I3 = static_cast<int>(X % 4096);
}

TEST(GeneratorJump, SameDigitsAsTheValuesThrownAwayOneByOne) {
  // Skip counts met one after the other by a single walk of the generator.
  std::vector<std::uint64_t> counts = {0, 1, 2, 3, 1000, 4095, 4096, 999999, 1000000};
  std::mt19937 gen(36);
  std::uniform_int_distribution<std::uint64_t> upTo(0, 1000000);
  for (int k = 0; k < 200; ++k) counts.push_back(upTo(gen));
  std::sort(counts.begin(), counts.end());
  RandomBlock G;
  std::uint64_t done = 0;
  float U;
  for (std::uint64_t count : counts) {
    for (; done < count; ++done) RANDUN(G, U);
    const int w1 = G.i1, w2 = G.i2, w3 = G.i3;
    std::int32_t j1 = 3823, j2 = 4006, j3 = 2903;  // the initial state
    jumpDigits(j1, j2, j3, count);
    ASSERT_EQ(j1, w1) << count;
    ASSERT_EQ(j2, w2) << count;
    ASSERT_EQ(j3, w3) << count;
    int r1, r2, r3;
    referenceDigits(count, r1, r2, r3);
    ASSERT_EQ(r1, w1) << count;
    ASSERT_EQ(r2, w2) << count;
    ASSERT_EQ(r3, w3) << count;
  }
}

TEST(GeneratorJump, LargestSeedAndJumpsFromAnyState) {
  // The largest ISEED, and a jump split in two from the state in between.
  for (std::uint64_t count : {std::uint64_t{2147483646}, std::uint64_t{2147483647}}) {
    std::int32_t i1 = 3823, i2 = 4006, i3 = 2903;
    jumpDigits(i1, i2, i3, count);
    int r1, r2, r3;
    referenceDigits(count, r1, r2, r3);
    EXPECT_EQ(i1, r1);
    EXPECT_EQ(i2, r2);
    EXPECT_EQ(i3, r3);
    std::int32_t h1 = 3823, h2 = 4006, h3 = 2903;
    jumpDigits(h1, h2, h3, count / 3);
    jumpDigits(h1, h2, h3, count - count / 3);
    EXPECT_EQ(h1, r1);
    EXPECT_EQ(h2, r2);
    EXPECT_EQ(h3, r3);
  }
}

TEST(GeneratorJump, SkipValuesMovesTheGeneratorItself) {
  // Skipping ISEED values, then drawing: the draws of the one-by-one loop;
  // no skip for ISEED <= 0.
  for (std::int64_t ISEED : {-5, 0, 7, 2000}) {
    RandomBlock walked;
    float U;
    for (std::int64_t k = 1; k <= ISEED; ++k) RANDUN(walked, U);
    float want[3];
    for (float& w : want) RANDUN(walked, w);
    RandomBlock skipped;
    skipValues(skipped, ISEED);
    for (float w : want) {
      RANDUN(skipped, U);
      EXPECT_EQ(U, w) << ISEED;
    }
  }
  RandomBlock G;
  skipValues(G, 2147483647);
  int r1, r2, r3;
  referenceDigits(2147483647, r1, r2, r3);
  EXPECT_EQ(G.i1, r1);
  EXPECT_EQ(G.i2, r2);
  EXPECT_EQ(G.i3, r3);
}

}  // namespace
