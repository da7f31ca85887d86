#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "../report/report_capture.hpp"
#include "layout/io.hpp"
#include "model/generator.hpp"
#include "model/starting_tensor.hpp"
#include "model/tensor.hpp"
#include "run/parameters_file.hpp"
#include "scratch_dir.hpp"
#include "context/run_context.hpp"

using namespace model;
using namespace run;

namespace {

constexpr float DEGRAD = angles::DEGRAD;

// Unit vector of azimuth D, plunge P (degrees), in double precision.
void lineVector(int D, int P, double v[3]) {
  const double p = P * 3.14159265358979 / 180, a = (90 - D) * 3.14159265358979 / 180;
  v[0] = std::cos(p) * std::cos(a);
  v[1] = std::cos(p) * std::sin(a);
  v[2] = -std::sin(p);
}

// Row k of MEC.A equals v up to its sign.
void expectAxis(const MecBlock& MEC, int k, const double v[3], double tol = 2e-6) {
  const double s = (double(MEC.A(k, 1)) * v[0] + double(MEC.A(k, 2)) * v[1] + double(MEC.A(k, 3)) * v[2]) < 0 ? -1 : 1;
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(MEC.A(k, j), s * v[j - 1], tol) << "row " << k;
}

// The starting tensors of a run whose imposed axes are in run.CHOSEN. The
// first draw as the run makes it reads them from the principal-axes record of
// the parameters file (unit 3) and writes their box lines on the report; a
// fresh reference generator gives the values the draws must take.
class StartingTensor : public ::testing::Test {
 protected:
  testrun::ScratchDir scratch{"quenor-eulaz"};
  std::string params = scratch.path("params.txt");

  // The imposed axes put in CHOSEN directly.
  void impose(int INDX, int D1, int P1, int D3, int P3) {
    run.TIRAZ.INDX = INDX;
    run.CHOSEN = ChosenAxesBlock{D1, P1, D3, P3};
  }
  // The first draw from the parameters text: the principal-axes record, then
  // the draw. Returns the report's records.
  std::vector<std::string> firstDraw(int INDX, const std::string& text, float& PSI, float& TETA,
                                     float& PHI, float& R) {
    std::ofstream(params) << text;
    EXPECT_TRUE(run.io.open(3, params, layout::Status::Old));
    run.TIRAZ.INDX = INDX;
    return captureReport(run, [&] {
      imposedAxes(run, R);
      EULAZ(run, 1, PSI, TETA, PHI, R);
    });
  }
  float draw(float range) {
    float v;
    RINDU(reference, v, range);
    return v;
  }

  RunContext run;
  RandomBlock reference;
};

// The box lines of the principal-axes record "30 0 0 90 0.25": text, blanks
// up to column 85, '*' in column 86.
std::string boxLine(const std::string& text) {
  return text + std::string(85 - text.size(), ' ') + "*";
}
const std::vector<std::string> BOX_30_0_0_90 = {
    boxLine(std::string(19, ' ') + "    PARAMETRES CHOISIS,  SIGMA 1   DIR= 30  PEND= 0"),
    boxLine(std::string(19, ' ') + "*    SIGMA 3  DIR=  0  PEND=90   R= 0.2500"),
};

TEST_F(StartingTensor, VerticalSigma3ImposedWithRatio) {
  float PSI = -1.0f, TETA = -1.0f, PHI = -1.0f, R = -1.0f;
  EXPECT_EQ(firstDraw(5, "30 0 0 90 0.25\n", PSI, TETA, PHI, R), BOX_30_0_0_90);
  EXPECT_EQ(PSI, 60.0f * DEGRAD);
  EXPECT_EQ(TETA, 0.0f);
  EXPECT_EQ(PHI, 0.0f);
  EXPECT_EQ(R, 0.25f);
  float U;
  RANDUN(run.RANDOM, U);
  EXPECT_EQ(U, 0.391828388f) << "INDX 5 draws nothing";
}

// Sigma 1 south-west of east: PSI >= PI is brought back by the same tensor's
// other angles (TETA = PHI = PI).
TEST_F(StartingTensor, VerticalSigma3WithSigma1BeyondPi) {
  impose(5, 200, 0, 0, 90);
  float PSI, TETA, PHI, R = 0.5f;
  EULAZ(run, 1, PSI, TETA, PHI, R);
  EXPECT_EQ(PSI, 250.0f * DEGRAD - run.BLOCK.PI);
  EXPECT_EQ(TETA, run.BLOCK.PI);
  EXPECT_EQ(PHI, run.BLOCK.PI);
  EXPECT_EQ(R, 0.5f);
  CHANG(run, R, PSI, TETA, PHI);
  double e1[3], e3[3];
  lineVector(200, 0, e1);
  lineVector(0, 90, e3);
  expectAxis(run.MEC, 1, e1);
  expectAxis(run.MEC, 3, e3);
}

TEST_F(StartingTensor, ImposedAxesAreReproduced) {
  struct Case {
    int D1, P1, D3, P3;
  } cases[] = {{90, 0, 0, 0}, {120, 30, 300, 60}, {45, 20, 225, 70}, {10, 0, 100, 45},
               {300, 10, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.D1);
    RunContext run;  // a run of its own for each case, in place of the fixture's
    run.TIRAZ.INDX = 4;
    run.CHOSEN = ChosenAxesBlock{c.D1, c.P1, c.D3, c.P3};
    float PSI, TETA, PHI, R = 9.0f;
    EULAZ(run, 1, PSI, TETA, PHI, R);
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, run.BLOCK.PI);
    EXPECT_EQ(R, 0.391828388f) << "INDX 4 draws R";
    CHANG(run, R, PSI, TETA, PHI);
    double e1[3], e3[3];
    lineVector(c.D1, c.P1, e1);
    lineVector(c.D3, c.P3, e3);
    expectAxis(run.MEC, 1, e1, 1e-5);
    expectAxis(run.MEC, 3, e3, 1e-5);

    // Later draws change R only.
    const float psi = PSI, teta = TETA, phi = PHI;
    EULAZ(run, 2, PSI, TETA, PHI, R);
    EXPECT_EQ(PSI, psi);
    EXPECT_EQ(TETA, teta);
    EXPECT_EQ(PHI, phi);
    EXPECT_EQ(R, 0.232551441f);
  }
}

TEST_F(StartingTensor, FreeDrawsReadNothingAndDrawPhiTetaPsiR) {
  float PSI, TETA, PHI, R;
  const auto records = firstDraw(1, "1 2 3 4 5.0\n", PSI, TETA, PHI, R);
  float after[4] = {PSI, TETA, PHI, R};
  EULAZ(run, 2, PSI, TETA, PHI, R);
  std::int32_t first;
  layout::listRead(run.io, 3, first);
  EXPECT_EQ(first, 1) << "the parameters file was read";
  EXPECT_EQ(records, std::vector<std::string>{});

  const float PI = run.BLOCK.PI;
  const float phi = draw(PI), teta = draw(PI), psi = draw(PI), r = draw(1.0f);
  EXPECT_EQ(after[2], phi);
  EXPECT_EQ(after[1], teta);
  EXPECT_EQ(after[0], psi);
  EXPECT_EQ(after[3], r);
  EXPECT_EQ(PHI, draw(PI));
  EXPECT_EQ(TETA, draw(PI));
  EXPECT_EQ(PSI, draw(PI));
  EXPECT_EQ(R, draw(1.0f));
}

// INDX 2: every draw keeps sigma 1 and turns sigma 3 about it, drawing the
// angle, then R; the record is read once.
TEST_F(StartingTensor, Sigma1ImposedSigma3Drawn) {
  double e1[3];
  lineVector(130, 25, e1);
  for (int k = 1; k <= 4; ++k) {
    float PSI, TETA, PHI, R;
    if (k == 1) {
      firstDraw(2, "130 25 0 0 0.5\n999\n", PSI, TETA, PHI, R);
    } else {
      EULAZ(run, k, PSI, TETA, PHI, R);
    }
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, run.BLOCK.PI);
    CHANG(run, R, PSI, TETA, PHI);
    expectAxis(run.MEC, 1, e1, 1e-5);
    double dot = 0;
    for (int j = 1; j <= 3; ++j) dot += double(run.MEC.A(3, j)) * e1[j - 1];
    EXPECT_NEAR(dot, 0.0, 1e-5);
    RandomBlock G;
    float U;
    for (int n = 0; n < 2 * k - 1; ++n) RANDUN(G, U);
    RANDUN(G, U);
    EXPECT_EQ(R, U) << "R is the second value of draw " << k;
  }
  std::int32_t next;
  layout::listRead(run.io, 3, next);
  EXPECT_EQ(next, 999);
}

// INDX 3: every draw keeps sigma 3 and draws PHI, then R.
TEST_F(StartingTensor, Sigma3ImposedRotationDrawn) {
  impose(3, 0, 0, 250, 40);
  double e3[3];
  lineVector(250, 40, e3);
  float phis[3];
  for (int k = 1; k <= 3; ++k) {
    float PSI, TETA, PHI, R;
    EULAZ(run, k, PSI, TETA, PHI, R);
    phis[k - 1] = PHI;
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, run.BLOCK.PI);
    CHANG(run, R, PSI, TETA, PHI);
    expectAxis(run.MEC, 3, e3, 1e-5);
  }
  EXPECT_NE(phis[0], phis[1]);
}

// A choice without starting tensor still has its record read and shown;
// the draw leaves the vector as it was.
TEST_F(StartingTensor, UnknownChoiceReadsTheRecordAndLeavesTheVector) {
  float PSI = 1.0f, TETA = 2.0f, PHI = 3.0f, R = 0.5f;
  EXPECT_EQ(firstDraw(7, "30 0 0 90 0.25\n", PSI, TETA, PHI, R), BOX_30_0_0_90);
  EXPECT_EQ(PSI, 1.0f);
  EXPECT_EQ(TETA, 2.0f);
  EXPECT_EQ(PHI, 3.0f);
  EXPECT_EQ(R, 0.5f);
  float U;
  RANDUN(run.RANDOM, U);
  EXPECT_EQ(U, 0.391828388f) << "nothing drawn";
}

TEST_F(StartingTensor, MissingPrincipalAxesRecordEndsTheRun) {
  std::ofstream(params) << "30 0 0\n";
  ASSERT_TRUE(run.io.open(3, params, layout::Status::Old));
  run.TIRAZ.INDX = 4;
  float R = 0.0f;
  try {
    captureReport(run, [&] { imposedAxes(run, R); });
    FAIL() << "the run went on";
  } catch (const layout::RunEnded& end) {
    EXPECT_NE(end.message.find(params), std::string::npos) << end.message;
    EXPECT_NE(end.message.find("end of file"), std::string::npos) << end.message;
  }
  EXPECT_FALSE(run.io.isOpen(3)) << "the units are closed";
}

}  // namespace
