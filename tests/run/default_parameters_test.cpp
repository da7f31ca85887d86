// A parameters file told from a data file or a table by its content, and the
// default parameters written as one.
#include "run/default_parameters.hpp"

#include <gtest/gtest.h>

TEST(DefaultParameters, WrittenAsTheFileThatHoldsThem) {
  EXPECT_EQ(run::parametersText({}), "1 0\n1 100 999 0 0\n");
  run::RunControl c;
  c.POURC = 80;
  c.NTIR = 200;
  c.ISEED = 7;
  EXPECT_EQ(run::parametersText(c), "1 0\n1 80 200 7 0\n");
}

TEST(DefaultParameters, AParametersFileIsToldByItsContent) {
  const struct {
    const char* text;
    bool parameters;
  } cases[] = {
      {"1 1\n1 80 200 7 2\n", true},
      {"1 0\n1 90 500 0 0", true},
      {"0 0\n12 14 999\n", true},
      {"1 0\n5 80 10 0 0\n250 80 340 0 0.3\n", true},  // imposed axes and R
      {"1 0\n", false},                                 // one line only
      {"SITE A - FAILLES NORMALES\n  315    43     S   75   E            N\n", false},
      {"strike,dip,rake\n135,43,-83\n", false},
      {"135;43;-83\n254;40;-78\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(run::looksLikeParameters(c.text), c.parameters) << c.text;
}
