// Results block: canonical parameters, downward axes, ratio and misfits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tensor.hpp"
#include "report/results_block.hpp"
#include "report_capture.hpp"
#include "context/run_context.hpp"

using namespace model;
using namespace report;

namespace {

// Two data on the plane of downward normal (0.6, 0, -0.8): datum 1 slips along
// the strike (0, 1, 0), datum 2 down the dip (0.8, 0, 0.6). Under a tensor
// with axes along x, y, z the shear on that plane lies along the dip, so
// datum 1 deviates pi/2 and datum 2 about 0.
void twoData(RunContext& run) {
  run.MODI2.TITRE = "ESSAI";
  run.TIR.NDATA = 2;
  run.IND.IND = 1;
  const float normal[3] = {0.6f, 0.0f, -0.8f};
  const float strie[2][3] = {{0.0f, 1.0f, 0.0f}, {0.8f, 0.0f, 0.6f}};
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 3; ++j) {
      run.TIR.NORMAL(k, j) = normal[j - 1];
      run.TIR.STRIE(k, j) = strie[k - 1][j - 1];
    }
  }
}

std::vector<std::string> block(const std::vector<std::string>& axes, const std::string& ratio) {
  std::vector<std::string> r = {"", "", blanks(9) + "ESSAI" + blanks(75), "", "",
                                "",
                                "  N0     TENSEUR EN X Y Z             DANS LES AXES PRINCIPAUX  "
                                "****************",
                                ""};
  r.insert(r.end(), axes.begin(), axes.end());
  for (const std::string& s :
       {std::string(), std::string(), "          RAPPORT R =" + ratio, std::string(), std::string(),
        std::string("  LA FONCTION A MINIMIMISER EST EGALE A:  0.0000"),
        std::string("  POUR LES   1PREMIERES DONNEES TRIEES PAR LE PROGRAMME"),
        std::string("  LA FONCTION A MINIMIMISER EST EGALE A:  2.4674"),
        std::string("  POUR L'ENSEMBLE DU PAQUET")}) {
    r.push_back(s);
  }
  return r;
}

// The block returned holds the numbers the records show.
void expectSameNumbers(const TensorBlock& B, const RunContext& run, float R, float PSI, float TETA,
                       float PHI, const Vec3& PEN, const Vec3& DIRE) {
  EXPECT_EQ(B.R, R);
  EXPECT_EQ(B.PSI, PSI);
  EXPECT_EQ(B.TETA, TETA);
  EXPECT_EQ(B.PHI, PHI);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(B.sigma[k - 1].value, run.MEC.SIGMA(k)) << k;
    EXPECT_EQ(B.sigma[k - 1].azimuth, DIRE(k)) << k;
    EXPECT_EQ(B.sigma[k - 1].plunge, PEN(k)) << k;
  }
}

}  // namespace

TEST(ResultsBlock, RatioInOrAboveTheUnitInterval) {
  // Axes of SIGMA(1), SIGMA(2), SIGMA(3): DIRECTION and PENDAGE.
  struct Axis {
    float dir, pen;
  };
  struct Case {
    const char* what;
    float R;  // PSI = TETA = PHI = 0: axes east, north, vertical
    std::vector<std::string> axes;
    std::string ratio;
    float newR, newPHI;  // the caller's vector after the call (PSI, TETA stay 0)
    Axis expected[3];
  };
  const Case cases[] = {
      // The horizontal rows are negated like the vertical one, so east
      // prints as 270 and north as 180; the vertical axis has no azimuth and
      // prints DIRECTION 0.0.
      {"axes east, north, vertical point downward",
       0.25f,
       {"     SIGMA(1)=  0.58333    DIRECTION  270.0    PENDAGE    0.0",
        "     SIGMA(2)= -0.16667    DIRECTION  180.0    PENDAGE    0.0",
        "     SIGMA(3)= -0.41667    DIRECTION    0.0    PENDAGE   90.0"},
       "  0.25",
       0.25f,
       0.0f,
       {{270.0f, 0.0f}, {180.0f, 0.0f}, {0.0f, 90.0f}}},
      // R = 1.5 is the tensor of R = 1/1.5 with SIGMA(1) now along north and
      // SIGMA(2) along east-west; the caller's vector holds the corrected values.
      {"ratio above one exchanges axes 1 and 2",
       1.5f,
       {"     SIGMA(1)=  0.44444    DIRECTION  180.0    PENDAGE    0.0",
        "     SIGMA(2)=  0.11111    DIRECTION   90.0    PENDAGE    0.0",
        "     SIGMA(3)= -0.55556    DIRECTION    0.0    PENDAGE   90.0"},
       "  0.67",
       1.0f / 1.5f,
       3.1415929f / 2.0f,
       {{180.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, 90.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunContext run;
    twoData(run);
    float R = c.R, PSI = 0.0f, TETA = 0.0f, PHI = 0.0f;
    Vec3 PEN{}, DIRE{};
    TensorBlock B;
    const auto records = captureReport(run, [&] { B = SORTIE(run, R, PSI, TETA, PHI, PEN, DIRE); });
    EXPECT_EQ(records, block(c.axes, c.ratio));
    EXPECT_EQ(R, c.newR);
    EXPECT_EQ(PSI, 0.0f);
    EXPECT_EQ(TETA, 0.0f);
    EXPECT_EQ(PHI, c.newPHI);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(DIRE(k), c.expected[k - 1].dir, 1e-3f) << k;
      EXPECT_NEAR(PEN(k), c.expected[k - 1].pen, 1e-3f) << k;
      EXPECT_GE(DIRE(k), 0.0f);
      EXPECT_LT(DIRE(k), 360.0f);
    }
    // A vertical axis prints exactly.
    EXPECT_EQ(PEN(3), 90.0f);
    EXPECT_EQ(DIRE(3), 0.0f);
    // The ranking of the tensor printed is left for the histogram.
    EXPECT_EQ(run.TAB.IORD(1), 2);
    EXPECT_EQ(run.TAB.IORD(2), 1);
    expectSameNumbers(B, run, R, PSI, TETA, PHI, PEN, DIRE);
  }
}

TEST(ResultsBlock, NegativeRatioUsesTheAxesOfTheVectorGiven) {
  // R = -1 relabels the axes from MEC.A; the shared tensor holds another
  // tensor (as after a rejected trial), which must not leak into the result.
  RunContext run;
  twoData(run);
  Vec3 PEN{}, DIRE{};
  float R = -1.0f, PSI = 0.0f, TETA = 0.0f, PHI = 0.0f;
  CHANG(run, R, PSI, TETA, PHI);
  const auto fresh = captureReport(run, [&] { SORTIE(run, R, PSI, TETA, PHI, PEN, DIRE); });
  const float fresh_vector[4] = {R, PSI, TETA, PHI};

  R = -1.0f, PSI = 0.0f, TETA = 0.0f, PHI = 0.0f;
  CHANG(run, 0.3f, 1.0f, 1.0f, 1.0f);
  const auto stale = captureReport(run, [&] { SORTIE(run, R, PSI, TETA, PHI, PEN, DIRE); });
  EXPECT_EQ(stale, fresh);
  const float stale_vector[4] = {R, PSI, TETA, PHI};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stale_vector[i], fresh_vector[i]) << i;

  // R/(R - 1) = 0.5; the former north axis of SIGMA(2) is the new SIGMA(3),
  // SIGMA(1) stays east-west, SIGMA(2) is now vertical.
  EXPECT_EQ(R, 0.5f);
  EXPECT_NEAR(DIRE(1), 270.0f, 0.05f);
  EXPECT_NEAR(PEN(1), 0.0f, 0.05f);
  EXPECT_NEAR(PEN(2), 90.0f, 0.05f);
  EXPECT_NEAR(DIRE(3), 180.0f, 0.05f);
  EXPECT_NEAR(PEN(3), 0.0f, 0.05f);
}
