#include <gtest/gtest.h>

#include "model/generator.hpp"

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

}  // namespace
