#include "search/least_squares.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../report/report_capture.hpp"
#include "model/tensor.hpp"
#include "report/search_trace.hpp"
#include "context/run_context.hpp"
#include "unit_vector.hpp"

using namespace model;
using namespace report;
using namespace search;

namespace {

void setDatum(RunContext& run, int K, const Vec3& n, const Vec3& s) {
  for (int l = 1; l <= 3; ++l) {
    run.TIR.NORMAL(K, l) = n(l);
    run.TIR.STRIE(K, l) = s(l);
  }
  run.TAB.IORD(K) = K;
}

// A tensor routine that ignores the parameters: T is STUB_T scaled towards
// STUB_T + STUB_DRIFT/c at its c-th call, DT is STUB_DT, the axes are the
// coordinate axes (the third vertical) with derivatives STUB_DA. One test at
// a time sets these.
FArray<float, 3, 3> STUB_T{};
FArray<float, 3, 3> STUB_DRIFT{};
FArray<float, 3, 3, 4> STUB_DT{};
FArray<float, 3, 3, 3> STUB_DA{};
int STUB_CALLS = 0;

void stubTensor(RunState& run, float, float, float, float) {
  ++STUB_CALLS;
  for (int i = 1; i <= 9; ++i) run.MEC.T(i) = STUB_T(i) + STUB_DRIFT(i) / float(STUB_CALLS);
  run.MECD.DT = STUB_DT;
  run.MEC.A = FArray<float, 3, 3>{};
  for (int k = 1; k <= 3; ++k) run.MEC.A(k, k) = 1.0f;
  run.MECD.DA = STUB_DA;
}

class Cmq : public ::testing::Test {
 protected:
  void SetUp() override {
    STUB_T = {};
    STUB_DRIFT = {};
    STUB_DT = {};
    STUB_DA = {};
    STUB_CALLS = 0;
  }

  // The least squares as the run does it at print level IMP: the report's
  // trace for IMP 1, then the closing records. Returns the report's records;
  // the outcome is kept in `out`.
  std::vector<std::string> refine(RunContext& run, Vec4& P, int N, int IMP, int NIT = 10) {
    return captureReport(run, [&] {
      ReportLeastSquaresTrace trace(run);
      out = CMQ(run, P, NIT, N, IMP == 1 ? &trace : nullptr);
      writeLeastSquaresEnd(run, out, IMP);
    });
  }
  static int count(const std::vector<std::string>& lines, const std::string& key) {
    int n = 0;
    for (const auto& l : lines) n += l.find(key) != std::string::npos;
    return n;
  }
  static std::vector<float> numbersAfter(const std::vector<std::string>& lines,
                                         const std::string& key) {
    std::vector<float> v;
    for (const auto& l : lines) {
      const auto at = l.find(key);
      if (at != std::string::npos) v.push_back(std::strtof(l.c_str() + at + key.size(), nullptr));
    }
    return v;
  }
  // Random planes with striations in them; T a fixed deviatoric tensor.
  void randomData(RunContext& run, int N, float dtScale) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    const float t[9] = {0.6f, 0.2f, -0.1f, 0.2f, -0.1f, 0.3f, -0.1f, 0.3f, -0.5f};
    for (int i = 1; i <= 9; ++i) STUB_T(i) = t[i - 1];
    for (int i = 1; i <= 36; ++i) STUB_DT(i) = dtScale * dist(gen);
    for (int K = 1; K <= N; ++K) {
      const Vec3 n = unit(dist(gen), dist(gen), -1.0f);
      Vec3 SP{};
      Mat3x4 DSP{};
      STUB_CALLS = 1000000;  // no drift: the fitted tensor
      stubTensor(run, 0, 0, 0, 0);
      STRIED(run, n, SP, DSP);
      setDatum(run, K, n, SP);
    }
    STUB_CALLS = 0;
  }
  LeastSquaresOutcome out;
};

TEST_F(Cmq, RecoversATensorFromExactData) {
  RunContext run;
  const Vec4 truth{{0.6f, 0.9f, -0.3f, 0.4f}};
  CHANGD(run, truth(4), truth(1), truth(2), truth(3));
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  const int N = 30;
  for (int K = 1; K <= N; ++K) {
    const Vec3 n = unit(dist(gen), dist(gen), -1.0f);
    Vec3 SP{};
    Mat3x4 DSP{};
    STRIED(run, n, SP, DSP);
    setDatum(run, K, n, SP);
  }
  Vec4 P{{0.63f, 0.88f, -0.26f, 0.43f}};
  const auto lines = refine(run, P, N, 0);
  for (int p = 1; p <= 4; ++p) EXPECT_NEAR(P(p), truth(p), 2e-3f) << p;
  const auto mean = numbersAfter(lines, "ECART MOYEN EN DEGRES");
  ASSERT_EQ(mean.size(), 1u);
  EXPECT_LT(mean[0], 0.05f);
  EXPECT_NEAR(out.ECMOY, mean[0], 5e-6f);  // the outcome is what the record shows
  for (const auto& l : lines) {
    EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
    EXPECT_EQ(l.find("INF"), std::string::npos) << l;
  }
}

TEST_F(Cmq, RecordsForEachPrintLevel) {
  // A sum that falls at every call, and steps too long to stop by convergence.
  struct Case {
    int IMP, fq, vpropres, conserve, param;
  };
  const Case cases[] = {{0, 0, 0, 0, 0}, {1, 10, 10, 10, 44}, {2, 0, 0, 0, 4}};
  for (const Case& c : cases) {
    SetUp();
    RunContext run;
    run.tensorRoutine = stubTensor;
    randomData(run, 8, 0.3f);
    STUB_DRIFT(1, 3) = STUB_DRIFT(3, 1) = 0.05f;
    Vec4 P{{0.1f, 0.2f, 0.3f, 0.4f}};
    const auto lines = refine(run, P, 8, c.IMP);
    EXPECT_EQ(count(lines, "FORME QUADRATIQUE"), c.fq) << c.IMP;
    EXPECT_EQ(count(lines, "V.PROPRES"), c.vpropres) << c.IMP;
    EXPECT_EQ(count(lines, "ON CONSERVE"), c.conserve) << c.IMP;
    EXPECT_EQ(count(lines, "PARAM NO"), c.param) << c.IMP;
    EXPECT_EQ(count(lines, "ECART MOYEN EN DEGRES"), 1);
    EXPECT_EQ(count(lines, "ERR SUR DIREC"), 3);
    EXPECT_EQ(count(lines, "ERREUR SUR R"), 1);
    EXPECT_EQ(STUB_CALLS, 10);
    if (c.IMP == 1) {
      // The last iteration's four lines, then the same four after the loop.
      const auto params = numbersAfter(lines, " = ");
      ASSERT_EQ(params.size(), 44u);
      EXPECT_NE(params[36], params[32]);
      for (int p = 0; p < 4; ++p) EXPECT_EQ(params[36 + p], params[40 + p]);
    }
  }
}

TEST_F(Cmq, NoConvergenceStopBeforeTheSixthIteration) {
  RunContext run;
  run.tensorRoutine = stubTensor;
  randomData(run, 8, 30.0f);  // long derivatives: tiny steps from the first one
  STUB_DRIFT(1, 3) = STUB_DRIFT(3, 1) = 0.05f;
  Vec4 P{{0.1f, 0.2f, 0.3f, 0.4f}};
  const auto lines = refine(run, P, 8, 1);
  const auto fq = numbersAfter(lines, "FORME QUADRATIQUE");
  ASSERT_EQ(fq.size(), 6u);
  for (size_t i = 1; i < fq.size(); ++i) EXPECT_LT(fq[i], fq[i - 1]);
  // Stopped on a kept trial: the lines after the loop show P itself.
  const auto params = numbersAfter(lines, " = ");
  ASSERT_EQ(params.size(), 6u * 4u);
  for (int p = 1; p <= 4; ++p)
    EXPECT_NEAR(params[params.size() - 4 + p - 1], P(p), 1e-5f * (1.0f + std::fabs(P(p))));
}

TEST_F(Cmq, EachRejectionKeepsOneSingularValueFewer) {
  RunContext run;
  run.tensorRoutine = stubTensor;
  randomData(run, 8, 1.0f);  // the stub ignores the parameters: every later sum equals the first
  const Vec4 start{{0.1f, 0.2f, 0.3f, 0.4f}};
  Vec4 P = start;
  const auto lines = refine(run, P, 8, 1);
  EXPECT_EQ(count(lines, "FORME QUADRATIQUE"), 5);
  const auto kept = numbersAfter(lines, "ON CONSERVE");
  ASSERT_EQ(kept.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[i], float(4 - i));
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(P(p), start(p));
}

TEST_F(Cmq, AllSingularValuesTinyAndUnboundedErrors) {
  // Horizontal shear (1, 0, 0) on every plane z = const, matching striations,
  // and no derivative at all: a zero sum and a zero matrix.
  RunContext run;
  run.tensorRoutine = stubTensor;
  STUB_T(1, 3) = STUB_T(3, 1) = 1.0f;
  STUB_DA(1, 2, 1) = 1.0f;  // PSI swings the SIGMA1 azimuth...
  STUB_DA(3, 1, 2) = 0.5f;  // ...and TETA tilts the vertical SIGMA3 axis
  for (int K = 1; K <= 5; ++K) setDatum(run, K, Vec3{{0.0f, 0.0f, 1.0f}}, Vec3{{1.0f, 0.0f, 0.0f}});
  Vec4 P{{0.5f, 0.25f, -1.0f, 0.125f}};
  const auto lines = refine(run, P, 5, 1);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  const std::string expected =
      "\n"
      " FORME QUADRATIQUE      0.000E+00 AVANT IT  1\n"
      "\n"
      "  V.PROPRES  1     0.00000E+00  2     0.00000E+00  3     0.00000E+00  4     0.00000E+00\n"
      "                       1.00000            0.00000            0.00000            0.00000\n"
      "                       0.00000            1.00000            0.00000            0.00000\n"
      "                       0.00000            0.00000            1.00000            0.00000\n"
      "                       0.00000            0.00000            0.00000            1.00000\n"
      "\n"
      "  ON CONSERVE  0 V. PROPRES\n"
      "  PARAM NO   1 =    0.50000E+00\n"
      "  PARAM NO   2 =    0.25000E+00\n"
      "  PARAM NO   3 =   -0.10000E+01\n"
      "  PARAM NO   4 =    0.12500E+00\n"
      "\n"
      " FORME QUADRATIQUE      0.000E+00 AVANT IT  2\n"
      "  PARAM NO   1 =    0.50000E+00\n"
      "  PARAM NO   2 =    0.25000E+00\n"
      "  PARAM NO   3 =   -0.10000E+01\n"
      "  PARAM NO   4 =    0.12500E+00\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "  ECART MOYEN EN DEGRES   0.00000\n"
      "\n"
      "\n"
      "  COMP NO 1   ERR SUR DIREC   INF   ERR SUR PEND   0.0\n"
      "  COMP NO 2   ERR SUR DIREC   0.0   ERR SUR PEND   0.0\n"
      "  COMP NO 3   ERR SUR DIREC   0.0   ERR SUR PEND   INF\n"
      "\n"
      "\n"
      "     ERREUR SUR R           INF\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(STUB_CALLS, 2);
  // The unbounded errors are infinite in the outcome too.
  EXPECT_TRUE(std::isinf(out.ERRD[0]));
  EXPECT_TRUE(std::isinf(out.ERRP[2]));
  EXPECT_TRUE(std::isinf(out.ERRR));
}

TEST_F(Cmq, CosinePastOneByRoundingIsAnExactFit) {
  // Find a shear direction whose normalised form has a square length above 1.
  float a = 0.0f;
  for (int k = 1; k < 10000 && a == 0.0f; ++k) {
    const float x = 0.001f * float(k);
    const float tau = std::sqrt(x * x + 1.0f);
    const float s1 = x / tau, s2 = 1.0f / tau;
    if (s1 * s1 + s2 * s2 > 1.0f) a = x;
  }
  ASSERT_NE(a, 0.0f);
  RunContext run;
  run.tensorRoutine = stubTensor;
  STUB_T(1, 3) = STUB_T(3, 1) = a;
  STUB_T(2, 3) = STUB_T(3, 2) = 1.0f;
  const float tau = std::sqrt(a * a + 1.0f);
  for (int K = 1; K <= 6; ++K)
    setDatum(run, K, Vec3{{0.0f, 0.0f, 1.0f}}, Vec3{{a / tau, 1.0f / tau, 0.0f}});
  Vec4 P{{0.1f, 0.2f, 0.3f, 0.4f}};
  const auto lines = refine(run, P, 6, 1);
  const auto fq = numbersAfter(lines, "FORME QUADRATIQUE");
  ASSERT_FALSE(fq.empty());
  EXPECT_EQ(fq[0], 0.0f);
  EXPECT_EQ(numbersAfter(lines, "ECART MOYEN EN DEGRES").at(0), 0.0f);
}

TEST_F(Cmq, FewDataGiveTheRootMeanSquareDeviation) {
  RunContext run;
  run.tensorRoutine = stubTensor;
  STUB_T(1, 3) = STUB_T(3, 1) = 1.0f;
  STUB_DT(1, 3, 1) = STUB_DT(3, 1, 1) = 1.0f;
  const Vec3 s{{std::cos(0.1f), std::sin(0.1f), 0.0f}};
  for (int K = 1; K <= 3; ++K) setDatum(run, K, Vec3{{0.0f, 0.0f, 1.0f}}, s);
  Vec4 P{{0.1f, 0.2f, 0.3f, 0.4f}};
  const auto lines = refine(run, P, 3, 0);
  const float theta = std::acos(s(1));
  const auto mean = numbersAfter(lines, "ECART MOYEN EN DEGRES");
  ASSERT_EQ(mean.size(), 1u);
  EXPECT_NEAR(mean[0], 180.0f * theta / 3.14f, 1e-4f);
  for (const auto& l : lines) EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
}

}  // namespace

namespace {

// An isotropic tensor exerts no shear on any plane: every datum counts π/2,
// as the misfit counts it, and nothing becomes "not a number".
TEST_F(Cmq, PlaneWithoutShearCountsHalfPiAsTheMisfitDoes) {
  RunContext run;
  run.tensorRoutine = stubTensor;
  for (int i = 1; i <= 3; ++i) STUB_T(i, i) = 1.0f;
  // Normals along the coordinate axes, so that the shear is exactly zero.
  const Vec3 normals[3] = {unit(0.0f, 0.0f, -1.0f), unit(1.0f, 0.0f, 0.0f), unit(0.0f, 1.0f, 0.0f)};
  const Vec3 striae[3] = {unit(1.0f, 0.0f, 0.0f), unit(0.0f, 0.0f, 1.0f), unit(1.0f, 0.0f, 0.0f)};
  for (int K = 1; K <= 5; ++K) setDatum(run, K, normals[K % 3], striae[K % 3]);
  Vec4 P{{0.1f, 0.2f, 0.3f, 0.4f}};
  const auto lines = refine(run, P, 5, 1, 1);
  float FQ = 0.0f;
  for (int K = 1; K <= 5; ++K) FQ = FQ + (run.BLOCK.PI / 2.0f) * (run.BLOCK.PI / 2.0f);
  const auto values = numbersAfter(lines, "FORME QUADRATIQUE ");
  ASSERT_FALSE(values.empty());
  // The record shows three digits: 5 × (π/2)² = 12.337 prints as 0.123E+02.
  EXPECT_NEAR(values.front(), FQ, 0.05f);
}

}  // namespace
