// Regime classes from the plunges of the axes, on the boundaries of each class.
#include "analysis/regime.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/run_result.hpp"

using analysis::classifyRegime;
using analysis::Regime;

namespace {

struct RegimeCase {
  double pl1, pl2, pl3;
  Regime expected;
};

TEST(Regime, ClassesAndTheirBoundaries) {
  const RegimeCase cases[] = {
      // Andersonian states
      {90, 0, 0, Regime::NF},
      {0, 90, 0, Regime::SS},
      {0, 0, 90, Regime::TF},
      // normal
      {52, 30, 35, Regime::NF},
      {52, 30, 35.01, Regime::U},
      {51.99, 30, 35, Regime::U},  // too steep a sigma 3 for NS
      // normal-strike-slip
      {51.99, 38, 20, Regime::NS},
      {40, 50, 20, Regime::NS},
      {40, 50, 20.01, Regime::U},
      // strike-slip, first form (sigma 1 up to 40, sigma 3 near horizontal)
      {39.99, 50, 20, Regime::SS},
      {39.99, 44.99, 20, Regime::U},
      {30, 45, 20.01, Regime::U},
      // strike-slip, second form (sigma 1 near horizontal, sigma 3 up to 40)
      {20, 45, 39.99, Regime::SS},
      {20.01, 45, 39.99, Regime::U},
      // reverse-strike-slip
      {20, 45, 40, Regime::TS},
      {20, 38, 51.99, Regime::TS},
      {20.01, 38, 40, Regime::U},
      // reverse
      {20, 38, 52, Regime::TF},
      {35, 20, 52, Regime::TF},
      {35.01, 20, 52, Regime::U},
      // oblique: no axis near the vertical
      {45, 0, 45, Regime::U},
      {30, 45, 30, Regime::U},
      {NAN, 90, 0, Regime::U},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(analysis::regimeCode(classifyRegime(c.pl1, c.pl2, c.pl3)),
              analysis::regimeCode(c.expected))
        << c.pl1 << " " << c.pl2 << " " << c.pl3;
  }
}

TEST(Regime, CodesAndNames) {
  struct Names {
    Regime r;
    const char *code, *name, *ascii;
  };
  const Names names[] = {
      {Regime::NF, "NF", "normal", "normal"},
      {Regime::NS, "NS", "normal\u2013strike-slip", "normal-strike-slip"},
      {Regime::SS, "SS", "strike-slip", "strike-slip"},
      {Regime::TS, "TS", "reverse\u2013strike-slip", "reverse-strike-slip"},
      {Regime::TF, "TF", "reverse", "reverse"},
      {Regime::U, "U", "unknown", "unknown"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(analysis::regimeCode(n.r), n.code);
    EXPECT_EQ(analysis::regimeName(n.r), n.name);
    EXPECT_EQ(analysis::regimeAsciiName(n.r), n.ascii);
  }
}

// The block's plunges are read in the order sigma 1, 2, 3.
TEST(Regime, ReadsTheBlocksPlunges) {
  TensorBlock b;
  b.sigma[0].plunge = 5.3f;
  b.sigma[1].plunge = 84.7f;
  b.sigma[2].plunge = 0.4f;
  EXPECT_EQ(classifyRegime(b), Regime::SS);
  b.sigma[0].plunge = 84.7f;
  b.sigma[1].plunge = 5.3f;
  EXPECT_EQ(classifyRegime(b), Regime::NF);
  b.sigma[0].plunge = 0.4f;
  b.sigma[2].plunge = 84.7f;
  EXPECT_EQ(classifyRegime(b), Regime::TF);
}

}  // namespace
