#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "model/generator.hpp"
#include "model/tensor.hpp"
#include "layout/io.hpp"
#include "shared/blocks.hpp"

namespace {

constexpr float DEGRAD = 0.017453294f;

// Unit vector of azimuth D, plunge P (degrees), in double precision.
void lineVector(int D, int P, double v[3]) {
  const double p = P * 3.14159265358979 / 180, a = (90 - D) * 3.14159265358979 / 180;
  v[0] = std::cos(p) * std::cos(a);
  v[1] = std::cos(p) * std::sin(a);
  v[2] = -std::sin(p);
}

// Row k of MEC.A equals v up to its sign.
void expectAxis(int k, const double v[3], double tol = 2e-6) {
  const double s = (double(MEC.A(k, 1)) * v[0] + double(MEC.A(k, 2)) * v[1] + double(MEC.A(k, 3)) * v[2]) < 0 ? -1 : 1;
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(MEC.A(k, j), s * v[j - 1], tol) << "row " << k;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Unit 3 holds the given parameters text; unit 8 is a fresh report.
class StartingTensor : public ::testing::Test {
 protected:
  std::string params = ::testing::TempDir() + "quenor_eulaz_params.txt";
  std::string report = ::testing::TempDir() + "quenor_eulaz_report.txt";

  void start(int INDX, const std::string& text) {
    std::ofstream(params) << text;
    ASSERT_TRUE(layout::open(3, params, layout::Status::Old));
    ASSERT_TRUE(layout::open(8, report, layout::Status::Unknown));
    TIRAZ.INDX = INDX;
    TIRAZ.ISEED = 0;
    resetGenerator();
  }
  std::string finish() {
    layout::close(3);
    layout::close(8);
    return slurp(report);
  }
  void TearDown() override {
    if (layout::isOpen(3)) layout::close(3);
    if (layout::isOpen(8)) layout::close(8);
    resetGenerator();
  }
  static float draw(float range) {
    float v;
    RINDU(0, v, range);
    return v;
  }
};

// A box line: text, blanks up to column 85, '*' in column 86.
std::string boxLine(const std::string& text) {
  return text + std::string(85 - text.size(), ' ') + "*\n";
}

const std::string BOX_30_0_0_90 =
    boxLine(std::string(19, ' ') + "    PARAMETRES CHOISIS,  SIGMA 1   DIR= 30  PEND= 0") +
    boxLine(std::string(19, ' ') + "*    SIGMA 3  DIR=  0  PEND=90   R= 0.2500") + "\n";

TEST_F(StartingTensor, VerticalSigma3ImposedWithRatio) {
  start(5, "30 0 0 90 0.25\n");
  float PSI = -1.0f, TETA = -1.0f, PHI = -1.0f, R = -1.0f;
  EULAZ(1, PSI, TETA, PHI, R);
  EXPECT_EQ(finish(), BOX_30_0_0_90);
  EXPECT_EQ(PSI, 60.0f * DEGRAD);
  EXPECT_EQ(TETA, 0.0f);
  EXPECT_EQ(PHI, 0.0f);
  EXPECT_EQ(R, 0.25f);
  float U;
  RANDUN(U);
  EXPECT_EQ(U, 0.391828388f) << "INDX 5 draws nothing";
}

// Sigma 1 south-west of east: PSI >= PI is brought back by the same tensor's
// other angles (TETA = PHI = PI).
TEST_F(StartingTensor, VerticalSigma3WithSigma1BeyondPi) {
  start(5, "200 0 0 90 0.5\n");
  float PSI, TETA, PHI, R;
  EULAZ(1, PSI, TETA, PHI, R);
  finish();
  EXPECT_EQ(PSI, 250.0f * DEGRAD - BLOCK.PI);
  EXPECT_EQ(TETA, BLOCK.PI);
  EXPECT_EQ(PHI, BLOCK.PI);
  CHANG(R, PSI, TETA, PHI);
  double e1[3], e3[3];
  lineVector(200, 0, e1);
  lineVector(0, 90, e3);
  expectAxis(1, e1);
  expectAxis(3, e3);
}

TEST_F(StartingTensor, ImposedAxesAreReproduced) {
  struct Case {
    int D1, P1, D3, P3;
  } cases[] = {{90, 0, 0, 0}, {120, 30, 300, 60}, {45, 20, 225, 70}, {10, 0, 100, 45},
               {300, 10, 30, 0}};
  for (const Case& c : cases) {
    start(4, std::to_string(c.D1) + " " + std::to_string(c.P1) + " " + std::to_string(c.D3) +
                 " " + std::to_string(c.P3) + " 9.0\n");
    float PSI, TETA, PHI, R;
    EULAZ(1, PSI, TETA, PHI, R);
    finish();
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, BLOCK.PI);
    EXPECT_EQ(R, 0.391828388f) << "INDX 4 draws R";
    CHANG(R, PSI, TETA, PHI);
    double e1[3], e3[3];
    lineVector(c.D1, c.P1, e1);
    lineVector(c.D3, c.P3, e3);
    SCOPED_TRACE(c.D1);
    expectAxis(1, e1, 1e-5);
    expectAxis(3, e3, 1e-5);

    // Later draws change R only.
    const float psi = PSI, teta = TETA, phi = PHI;
    EULAZ(2, PSI, TETA, PHI, R);
    EXPECT_EQ(PSI, psi);
    EXPECT_EQ(TETA, teta);
    EXPECT_EQ(PHI, phi);
    EXPECT_EQ(R, 0.232551441f);
  }
}

TEST_F(StartingTensor, FreeDrawsReadNothingAndDrawPhiTetaPsiR) {
  start(1, "1 2 3 4 5.0\n");
  float PSI, TETA, PHI, R;
  EULAZ(1, PSI, TETA, PHI, R);
  float after[4] = {PSI, TETA, PHI, R};
  EULAZ(2, PSI, TETA, PHI, R);
  std::int32_t first;
  layout::listRead(3, first);
  EXPECT_EQ(first, 1) << "the parameters file was read";
  EXPECT_EQ(finish(), "\n");

  resetGenerator();
  const float phi = draw(BLOCK.PI), teta = draw(BLOCK.PI), psi = draw(BLOCK.PI), r = draw(1.0f);
  EXPECT_EQ(after[2], phi);
  EXPECT_EQ(after[1], teta);
  EXPECT_EQ(after[0], psi);
  EXPECT_EQ(after[3], r);
  EXPECT_EQ(PHI, draw(BLOCK.PI));
  EXPECT_EQ(TETA, draw(BLOCK.PI));
  EXPECT_EQ(PSI, draw(BLOCK.PI));
  EXPECT_EQ(R, draw(1.0f));
}

// INDX 2: every draw keeps sigma 1 and turns sigma 3 about it, drawing the
// angle, then R; the record is read once.
TEST_F(StartingTensor, Sigma1ImposedSigma3Drawn) {
  start(2, "130 25 0 0 0.5\n999\n");
  double e1[3];
  lineVector(130, 25, e1);
  for (int k = 1; k <= 4; ++k) {
    float PSI, TETA, PHI, R;
    EULAZ(k, PSI, TETA, PHI, R);
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, BLOCK.PI);
    CHANG(R, PSI, TETA, PHI);
    expectAxis(1, e1, 1e-5);
    double dot = 0;
    for (int j = 1; j <= 3; ++j) dot += double(MEC.A(3, j)) * e1[j - 1];
    EXPECT_NEAR(dot, 0.0, 1e-5);
    float U;
    resetGenerator();
    for (int n = 0; n < 2 * k - 1; ++n) RANDUN(U);
    EXPECT_EQ(R, draw(1.0f)) << "R is the second value of draw " << k;
  }
  std::int32_t next;
  layout::listRead(3, next);
  EXPECT_EQ(next, 999);
  finish();
}

// INDX 3: every draw keeps sigma 3 and draws PHI, then R.
TEST_F(StartingTensor, Sigma3ImposedRotationDrawn) {
  start(3, "0 0 250 40 0.5\n");
  double e3[3];
  lineVector(250, 40, e3);
  float phis[3];
  for (int k = 1; k <= 3; ++k) {
    float PSI, TETA, PHI, R;
    EULAZ(k, PSI, TETA, PHI, R);
    phis[k - 1] = PHI;
    EXPECT_GE(PSI, 0.0f);
    EXPECT_LT(PSI, BLOCK.PI);
    CHANG(R, PSI, TETA, PHI);
    expectAxis(3, e3, 1e-5);
  }
  finish();
  EXPECT_NE(phis[0], phis[1]);
}

TEST_F(StartingTensor, UnknownChoiceReadsTheRecordAndLeavesTheVector) {
  start(7, "30 0 0 90 0.25\n");
  float PSI = 1.0f, TETA = 2.0f, PHI = 3.0f, R = 0.5f;
  EULAZ(1, PSI, TETA, PHI, R);
  EXPECT_EQ(finish(), BOX_30_0_0_90 + "            CAS ANORMAL  \n");
  EXPECT_EQ(PSI, 1.0f);
  EXPECT_EQ(TETA, 2.0f);
  EXPECT_EQ(PHI, 3.0f);
  EXPECT_EQ(R, 0.5f);
}

TEST_F(StartingTensor, MissingPrincipalAxesRecordEndsTheRun) {
  start(4, "30 0 0\n");
  float PSI, TETA, PHI, R;
  EXPECT_EXIT(EULAZ(1, PSI, TETA, PHI, R), ::testing::ExitedWithCode(1), "");
}

}  // namespace
