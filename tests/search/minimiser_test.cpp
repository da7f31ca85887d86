#include "search/minimiser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../report/report_capture.hpp"
#include "report/search_trace.hpp"
#include "context/run_context.hpp"

using namespace report;
using namespace search;

namespace {

// Every point the minimiser evaluates, in order, with the function used
// (one test at a time uses it).
struct Log {
  std::vector<Vec4> points;
  float (*f)(const Vec4&) = nullptr;
};
Log LOG;

void recorded(RunState&, Vec4& X, float& F) {
  LOG.points.push_back(X);
  F = LOG.f(X);
}

float bowlAtStart(const Vec4& x) {  // strict minimum at (0.3, −0.2, 0.7, 0.4)
  const float c[4] = {0.3f, -0.2f, 0.7f, 0.4f};
  float s = 0.0f;
  for (int i = 1; i <= 4; ++i) s = s + (x(i) - c[i - 1]) * (x(i) - c[i - 1]);
  return s;
}
float slopeAlongFirst(const Vec4& x) { return -x(1); }
float flat(const Vec4&) { return 1.0f; }
float tiltedValley(const Vec4& x) {  // long valley across the axes
  const float u = x(1) + x(2) - x(3) + 0.5f * x(4);
  const float w = x(1) - x(2);
  return (u - 3.0f) * (u - 3.0f) + 10.0f * w * w + x(3) * x(3) + x(4) * x(4);
}

// A run whose minimiser lowers the recorded function: 40 trials over four
// parameters unless a test says otherwise.
class Optimi : public ::testing::Test {
 protected:
  void SetUp() override {
    run.IOP.KMAX = 40;
    run.IOP.NPAR = 4;
    run.objective = recorded;
    LOG.points.clear();
  }
  float minimise(float (*f)(const Vec4&), Vec4& X, Vec4& Y, MinimiserTrace* trace = nullptr) {
    LOG.f = f;
    float F = -7.0f;
    OPTIMI(run, X, Y, F, trace);
    return F;
  }
  RunContext run;
};

TEST_F(Optimi, MakesExactlyKmaxTrialsWhateverTheOutcome) {
  float (*functions[])(const Vec4&) = {bowlAtStart, slopeAlongFirst, flat, tiltedValley};
  for (int kmax : {1, 7, 40}) {
    for (auto f : functions) {
      run.IOP.KMAX = kmax;
      LOG.points.clear();
      Vec4 X{{0.3f, -0.2f, 0.7f, 0.4f}}, Y{};
      const float F = minimise(f, X, Y);
      EXPECT_EQ(LOG.points.size(), size_t(kmax + 2));
      EXPECT_EQ(run.IOP.K, kmax + 1);
      // The last evaluation is at the returned point, and F is its value.
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(LOG.points.back()(i), X(i));
      EXPECT_EQ(F, f(X));
    }
  }
}

TEST_F(Optimi, StrictMinimumHalvesAndReversesEveryStep) {
  const Vec4 start{{0.3f, -0.2f, 0.7f, 0.4f}};
  Vec4 X = start, Y{};
  const float F = minimise(bowlAtStart, X, Y);
  // Trial t (1..40) moves along direction (t−1)%4+1 by 0.1·(−0.5)^cycle:
  // no success, so no direction ever reaches state 0 and none turns.
  for (int t = 1; t <= 40; ++t) {
    const Vec4& p = LOG.points[t];
    const int dir = (t - 1) % 4 + 1;
    const int cycle = (t - 1) / 4;
    const float step = 0.1f * std::pow(-0.5f, float(cycle));
    for (int i = 1; i <= 4; ++i) {
      const float moved = p(i) - start(i);
      EXPECT_NEAR(moved, i == dir ? step : 0.0f, 1e-6f) << "trial " << t << " i " << i;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(X(i), start(i), 1e-6f);
    EXPECT_EQ(Y(i), start(i));  // Y is only replaced by an improvement
  }
  EXPECT_NEAR(F, 0.0f, 1e-10f);
}

TEST_F(Optimi, StepGrowsThreefoldAlongADescentDirection) {
  Vec4 X{}, Y{};
  minimise(slopeAlongFirst, X, Y);
  // Trials along direction 1 are 1, 5, 9, 13 (one per cycle of four).
  const float expected[] = {0.1f, 0.3f, 0.9f, 2.7f, 8.1f};
  float before = 0.0f;
  for (int c = 0; c < 5; ++c) {
    const float x1 = LOG.points[1 + 4 * c](1);
    EXPECT_NEAR(x1 - before, expected[c], 1e-5f * std::fabs(expected[c]) + 1e-6f) << c;
    before = x1;
  }
  EXPECT_EQ(Y(1), X(1));
  EXPECT_GT(X(1), 1000.0f);
}

TEST_F(Optimi, FirstDirectionAfterARotationFollowsTheAccumulatedMove) {
  run.IOP.KMAX = 200;
  Vec4 X{}, Y{};
  minimise(tiltedValley, X, Y);
  // Walk the log: a trial either moves along a coordinate axis (first set of
  // directions) or, once turned, along the accumulated move.
  Vec4 current = LOG.points[0];
  float fcur = tiltedValley(current);
  bool found = false;
  for (size_t t = 1; t + 1 < LOG.points.size() && !found; ++t) {
    const Vec4& p = LOG.points[t];
    int moved = 0;
    for (int i = 1; i <= 4; ++i) moved += std::fabs(p(i) - current(i)) > 1e-5f;
    if (moved > 1) {
      Vec4 total{}, step{};
      float lt = 0.0f, ls = 0.0f, dot = 0.0f;
      for (int i = 1; i <= 4; ++i) {
        total(i) = current(i) - LOG.points[0](i);
        step(i) = p(i) - current(i);
        lt += total(i) * total(i);
        ls += step(i) * step(i);
        dot += total(i) * step(i);
      }
      EXPECT_NEAR(std::sqrt(ls), 0.1f, 1e-5f);  // steps start afresh at 0.1
      EXPECT_NEAR(dot / std::sqrt(lt * ls), 1.0f, 1e-5f);
      found = true;
    }
    const float f = tiltedValley(p);
    if (f < fcur) {
      current = p;
      fcur = f;
    }
  }
  EXPECT_TRUE(found) << "no rotation within the budget";
}

TEST(Rotate, TurnsOntoTheAccumulatedMoveWithOrthonormalDirections) {
  Mat4 V{};
  for (int i = 1; i <= 4; ++i) V(i, i) = 1.0f;
  const Vec4 D{{0.4f, -0.3f, 1.2f, 0.05f}};
  float ALFA1 = 0.0f, ALF23 = 0.0f;
  ASSERT_TRUE(ROTATE(4, D, V, ALFA1, ALF23));
  EXPECT_NEAR(ALFA1, std::sqrt(0.16f + 0.09f + 1.44f + 0.0025f), 1e-6f);
  EXPECT_NEAR(ALF23, std::sqrt(1.44f + 0.0025f + 0.09f) / std::sqrt(1.44f + 0.0025f), 1e-6f);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(V(i, 1), D(i) / ALFA1, 1e-6f);
  for (int j = 1; j <= 4; ++j) {
    for (int k = 1; k <= 4; ++k) {
      float s = 0.0f;
      for (int i = 1; i <= 4; ++i) s += V(i, j) * V(i, k);
      EXPECT_NEAR(s, j == k ? 1.0f : 0.0f, 1e-6f);
    }
  }
}

TEST(Rotate, ZeroLengthDirectionKeepsThePreviousSet) {
  // D(2) = 0 makes P(·,2) = P(·,3); a null total move makes P(·,1) = 0.
  const Vec4 cases[] = {Vec4{{0.0f, 0.0f, 0.0f, 0.0f}}, Vec4{{0.5f, 0.2f, 0.0f, 0.0f}}};
  for (const Vec4& D : cases) {
    Mat4 V{};
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    V(1, 1) = c, V(2, 1) = s, V(1, 2) = -s, V(2, 2) = c, V(3, 3) = 1.0f, V(4, 4) = 1.0f;
    const Mat4 before = V;
    float ALFA1 = -1.0f, ALF23 = -1.0f;
    EXPECT_FALSE(ROTATE(4, D, V, ALFA1, ALF23));
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(V(i), before(i));
    EXPECT_FALSE(std::isnan(ALFA1));
    EXPECT_FALSE(std::isnan(ALF23));
  }
}

// The report's trace (IMP 1) of two trials, a success and a failure; without
// a trace (IMP 0 and 2) the minimiser writes nothing.
TEST_F(Optimi, TraceWrittenOnlyThroughTheReportTrace) {
  run.IOP.KMAX = 2;
  for (bool traced : {false, true}) {
    LOG.points.clear();
    ReportMinimiserTrace trace(run);
    Vec4 X{{0.0f, 0.0f, 0.0f, 0.0f}}, Y{};
    const std::string text =
        joined(captureReport(run, [&] { minimise(slopeAlongFirst, X, Y, traced ? &trace : nullptr); }));
    if (!traced) {
      EXPECT_EQ(text, "");
      continue;
    }
    const char* expected =
        "\n"
        "  K=  0            F0= 0.0000E+00\n"
        "\n"
        "\n"
        "             I= 1      I= 2      I= 3      I= 4      I=\n"
        "\n"
        "     E(I)=   0.1000    0.1000    0.1000    0.1000\n"
        "\n"
        "             I= 1      I= 2      I= 3      I= 4      I=\n"
        "     X(I)=   0.1000    0.0000    0.0000    0.0000\n"
        "  K=  1            F0=-0.1000E+00\n"
        "\n"
        "\n"
        "             I= 1      I= 2      I= 3      I= 4      I=\n"
        "     X(I)=   0.1000    0.1000    0.0000    0.0000\n"
        "           ECHEC\n"
        "  K=  2            F0=-0.1000E+00\n"
        "\n";
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
