// SHmax on tensors built by hand from their principal axes and values, in the
// program's form: T = SUM_k SIGMA(k) a_k a_k^T, a_k the unit vector of axis k
// (x east, y north, z up), SIGMA(1) the largest.
#include "analysis/shmax.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/tensor.hpp"
#include "shared/run_result.hpp"
#include "shared/run_state.hpp"

using namespace model;

namespace {

constexpr double PI = 3.14159265358979323846;

struct Axis {
  double azimuth, plunge;  // degrees
};

void unitVector(Axis a, double v[3]) {
  const double az = a.azimuth * PI / 180.0, pl = a.plunge * PI / 180.0;
  v[0] = std::cos(pl) * std::sin(az);
  v[1] = std::cos(pl) * std::cos(az);
  v[2] = -std::sin(pl);
}

// The reduced tensor of the program for axes 1 and 3 and R:
//   SIGMA = ((2 - R)/3, (2R - 1)/3, -(1 + R)/3), a2 = a3 x a1.
void reducedTensor(Axis s1, Axis s3, double R, double T[3][3]) {
  double a[3][3];
  unitVector(s1, a[0]);
  unitVector(s3, a[2]);
  a[1][0] = a[2][1] * a[0][2] - a[2][2] * a[0][1];
  a[1][1] = a[2][2] * a[0][0] - a[2][0] * a[0][2];
  a[1][2] = a[2][0] * a[0][1] - a[2][1] * a[0][0];
  const double sigma[3] = {(2.0 - R) / 3.0, (2.0 * R - 1.0) / 3.0, -(1.0 + R) / 3.0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      T[i][j] = 0.0;
      for (int k = 0; k < 3; ++k) T[i][j] += sigma[k] * a[k][i] * a[k][j];
    }
}

struct ShmaxCase {
  const char* what;
  Axis s1, s3;
  double R;
  std::optional<double> expected;
};

TEST(Shmax, KnownTensors) {
  const ShmaxCase cases[] = {
      // Andersonian states: SHmax along sigma 1 or sigma 2, whichever is horizontal
      {"normal, sigma 2 at 30", {0, 90}, {120, 0}, 0.5, 30.0},
      {"normal, R near 0", {0, 90}, {120, 0}, 0.01, 30.0},
      {"strike-slip", {35, 0}, {125, 0}, 0.4, 35.0},
      {"strike-slip, sigma 1 to the south-west", {215, 0}, {305, 0}, 0.4, 35.0},
      {"reverse", {160, 0}, {70, 90}, 0.6, 160.0},
      {"reverse, R near 1", {160, 0}, {70, 90}, 0.99, 160.0},
      {"sigma 1 north", {0, 0}, {90, 0}, 0.5, 0.0},
      {"sigma 1 just west of north", {359.9, 0}, {89.9, 0}, 0.5, 179.9},
      {"sigma 1 east", {270, 0}, {0, 0}, 0.5, 90.0},
      // Oblique axes: sigma 2 horizontal at 30; on the vertical plane 120 the
      // horizontal stress is cos^2 30 SIGMA(1) + cos^2 60 SIGMA(3), against
      // SIGMA(2) along 30. R = 0.5: 0.25 > 0, SHmax is 120 although sigma 2
      // is the most horizontal axis. R = 0.9: 0.1167 < 0.2667, SHmax is 30.
      {"oblique, R 0.5", {120, 30}, {300, 60}, 0.5, 120.0},
      {"oblique, R 0.9", {120, 30}, {300, 60}, 0.9, 30.0},
      // Equal horizontal values: a vertical axis and R = 0 or 1
      {"normal, R = 0", {0, 90}, {120, 0}, 0.0, std::nullopt},
      {"reverse, R = 1", {160, 0}, {70, 90}, 1.0, std::nullopt},
      {"normal, R within the tolerance", {0, 90}, {120, 0}, 1e-5, std::nullopt},
      {"normal, R beyond the tolerance", {0, 90}, {120, 0}, 1e-3, 30.0},
  };
  for (const auto& c : cases) {
    double T[3][3];
    reducedTensor(c.s1, c.s3, c.R, T);
    const std::optional<double> a = analysis::shmaxAzimuth(T);
    ASSERT_EQ(a.has_value(), c.expected.has_value()) << c.what;
    if (!a) continue;
    EXPECT_GE(*a, 0.0) << c.what;
    EXPECT_LT(*a, 180.0) << c.what;
    EXPECT_NEAR(*a, *c.expected, 1e-9) << c.what;
  }
}

// The oblique case at R = 0.5 swept round the compass: SHmax follows sigma 1's
// trend modulo 180 and stays in [0, 180).
TEST(Shmax, TurnsWithTheTensor) {
  for (int az = 0; az < 360; az += 15) {
    double T[3][3];
    reducedTensor({az + 0.0, 30}, {az + 180.0, 60}, 0.5, T);
    const std::optional<double> a = analysis::shmaxAzimuth(T);
    ASSERT_TRUE(a.has_value()) << az;
    EXPECT_NEAR(*a, az % 180, 1e-9) << az;
  }
}

TEST(Shmax, NotFiniteOrZeroTensorIsUndefined) {
  double T[3][3] = {};
  EXPECT_FALSE(analysis::shmaxAzimuth(T).has_value());
  reducedTensor({35, 0}, {125, 0}, 0.4, T);
  T[2][2] = NAN;
  EXPECT_FALSE(analysis::shmaxAzimuth(T).has_value());
  T[2][2] = INFINITY;
  EXPECT_FALSE(analysis::shmaxAzimuth(T).has_value());
}

// The final tensor of the strike-slip example as its report prints it
// (sigma 1 035/5.3, sigma 2 219.8/84.7, sigma 3 125/0.4), in the block's
// single-precision T: SHmax lies along sigma 1, near 35.
TEST(Shmax, ReadsTheBlocksTensor) {
  double T[3][3];
  reducedTensor({35.0, 5.3}, {125.0, 0.4}, 0.39, T);
  TensorBlock b;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b.T[i][j] = static_cast<float>(T[i][j]);
  const std::optional<double> a = analysis::shmaxAzimuth(b);
  ASSERT_TRUE(a.has_value());
  EXPECT_NEAR(*a, 35.0, 0.05);
}

// The program's own tensor for the parameter vector of the strike-slip
// example's final tensor (sigma 1 035/5.3, as its report prints): the sign
// convention of T (SIGMA(1) the largest, compression positive) and its axes
// (x east, y north, z up) give SHmax along sigma 1.
TEST(Shmax, ProgramsTensor) {
  RunState run;
  CHANG(run, 0.39169f, 0.95976f, 1.5790f, 3.0492f);
  double T[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[i][j] = static_cast<double>(run.MEC.T(i + 1, j + 1));
  const std::optional<double> a = analysis::shmaxAzimuth(T);
  ASSERT_TRUE(a.has_value());
  EXPECT_NEAR(*a, 35.0, 0.05);
}

}  // namespace
