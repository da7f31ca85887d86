// The run driver's own decisions between stages: which draw stage 1 keeps,
// when stage 2 stops, which parameter stage 4 freezes.
#include <gtest/gtest.h>

#include <limits>

#include "run/driver.hpp"

using namespace run;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(DriverRules, StageOneKeepsTheLaterDrawOnATieAndANaN) {
  EXPECT_TRUE(keepsDraw(1.0E30f, 5.0f));
  EXPECT_TRUE(keepsDraw(0.5f, 0.5f));  // tie: the later draw wins
  EXPECT_TRUE(keepsDraw(0.5f, NaN));   // a misfit that is not a number replaces the kept one
  EXPECT_FALSE(keepsDraw(0.5f, 0.50001f));
}

TEST(DriverRules, StageTwoStopTest) {
  EXPECT_FALSE(stopsMinimisation(1, 1.0E30f, 1.0E30f));  // never on the first iteration
  EXPECT_FALSE(stopsMinimisation(1, 0.3f, 0.3f));
  EXPECT_TRUE(stopsMinimisation(2, 0.3f, 0.3f));          // no change
  EXPECT_TRUE(stopsMinimisation(2, 0.3f, 0.4f));          // a rising misfit stops at once
  EXPECT_TRUE(stopsMinimisation(2, 0.3f, 0.29995f));      // fell by less than 1.0E-4
  EXPECT_FALSE(stopsMinimisation(2, 0.3f, 0.2998f));
  EXPECT_FALSE(stopsMinimisation(2, 0.3f, NaN));          // not a number never stops
  EXPECT_FALSE(stopsMinimisation(50, NaN, 0.3f));
}

TEST(DriverRules, FrozenParameterOfStageFour) {
  struct Case {
    float R;
    int ID;
  };
  const Case cases[] = {{0.0f, 1},  {0.03f, 1}, {0.05f, 1},  {0.0501f, 2}, {0.5f, 2},
                        {0.9499f, 2}, {0.95f, 3}, {0.97f, 3}, {1.0f, 3}};
  for (const Case& c : cases) EXPECT_EQ(frozenParameter(c.R), c.ID) << "R = " << c.R;
}

}  // namespace
