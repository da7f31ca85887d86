// The lower bound of the misfit never exceeds the misfit as computed in
// single precision: on cosines given directly (the tightest case being many
// near-exact fits, where the bound's margin is all that is left), on random
// tensors and data with exact fits, opposed slips and planes without shear;
// and it never claims anything when a deviation could be NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/misfit_bound.hpp"
#include "shared/constants.hpp"

using namespace model;

namespace {

using angles::PI;
constexpr float NONE = -std::numeric_limits<float>::infinity();

// The misfit of the products, datum by datum as the misfit computes it, then
// the IND smallest squares summed in ascending order.
float misfit(const std::vector<float>& ST, const std::vector<float>& TT, int IND) {
  std::vector<float> dev;
  for (std::size_t i = 0; i < ST.size(); ++i) {
    const float TAUN = std::sqrt(TT[i]);
    if (TAUN == 0.0f) {
      dev.push_back(PI / 2.0f);
      continue;
    }
    const float q = ST[i] / TAUN;
    dev.push_back(q >= 1.0f ? 0.0f : (q <= -1.0f ? PI : std::acos(q)));
  }
  std::sort(dev.begin(), dev.end());
  float total = 0.0f;
  for (int r = 0; r < IND; ++r) total = total + dev[r] * dev[r];
  return total;
}

// Checks bound <= FLOC for a spread of IND, for the fine bound and the
// coarse one; returns the least ratio of the fine bound to FLOC (1 when every
// FLOC is 0).
float checkBound(const std::vector<float>& ST, const std::vector<float>& TT) {
  const int N = static_cast<int>(ST.size());
  float least = 1.0f;
  for (int IND : {1, 2, N / 2, N * 9 / 10, N - 1, N}) {
    if (IND < 1 || IND > N) continue;
    const float FLOC = misfit(ST, TT, IND);
    const float bound = model::misfitLowerBound(ST.data(), TT.data(), N, IND);
    EXPECT_LE(bound, FLOC) << "N " << N << ", IND " << IND;
    EXPECT_GE(bound, 0.0f);
    // The coarse bound, returned whenever it exceeds ENOUGH.
    const float coarse = model::misfitLowerBound(ST.data(), TT.data(), N, IND, NONE);
    EXPECT_LE(coarse, FLOC) << "coarse, N " << N << ", IND " << IND;
    if (FLOC > 0.0f) least = std::min(least, bound / FLOC);
  }
  return least;
}

TEST(MisfitBound, CosinesGivenDirectly) {
  // TT = 1: the cosine is ST itself.
  std::mt19937 gen(4242);
  std::uniform_real_distribution<float> anyCosine(-1.0f, 1.0f);
  std::uniform_int_distribution<int> ulps(1, 4000);
  for (int N : {1, 5, 64, 300}) {
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<float> ST, nearFit, TT(static_cast<std::size_t>(N), 1.0f);
      for (int i = 0; i < N; ++i) {
        ST.push_back(anyCosine(gen));
        // q = 1 - k 2^-24: deviations of a few ten-thousandths of a radian,
        // where the bound is nearest the misfit.
        nearFit.push_back(1.0f - static_cast<float>(ulps(gen)) * 0x1p-24f);
      }
      EXPECT_GE(checkBound(ST, TT), 0.5f);
      // Near-exact fits: the bound is then within its margin of the misfit.
      EXPECT_GE(checkBound(nearFit, TT), 0.99f);
      // The same with exact fits, exact oppositions, cosines pushed past
      // +-1 by rounding, and planes without shear among them.
      const float special[][2] = {{1.0f, 1.0f},         {-1.0f, 1.0f}, {1.0000001f, 1.0f},
                                  {-1.0000001f, 1.0f}, {0.0f, 0.0f},  {0.3f, 0.0f}};
      for (int k = 0; k < 6 && k < N; ++k) {
        const std::size_t at = static_cast<std::size_t>((trial * 7 + k * 13) % N);
        ST[at] = nearFit[at] = special[k][0];
        TT[at] = special[k][1];
      }
      checkBound(ST, TT);
      checkBound(nearFit, TT);
    }
  }
}

// Shear of the plane of normal n under T, and the products of a datum,
// written out plainly: t = T.n, sn = t.n, tau = t - sn.n, ST = s.tau,
// TT = tau.tau.
void shear(const float T[3][3], const float n[3], float tau[3]) {
  float t[3];
  for (int j = 0; j < 3; ++j) t[j] = 0.0f + T[j][0] * n[0] + T[j][1] * n[1] + T[j][2] * n[2];
  const float SN = 0.0f + t[0] * n[0] + t[1] * n[1] + t[2] * n[2];
  for (int j = 0; j < 3; ++j) tau[j] = t[j] - SN * n[j];
}

void products(const float T[3][3], const float n[3], const float s[3], float& ST, float& TT) {
  float tau[3];
  shear(T, n, tau);
  ST = 0.0f + s[0] * tau[0] + s[1] * tau[1] + s[2] * tau[2];
  TT = 0.0f + tau[0] * tau[0] + tau[1] * tau[1] + tau[2] * tau[2];
}

TEST(MisfitBound, RandomTensorsAndData) {
  // Reduced tensors a.a' + R b.b' (a, b orthogonal unit axes, random or
  // along the coordinates); data with random planes and slips, slips along
  // or against the shear, and, for axes along the coordinates, planes normal
  // to an axis (no shear at all).
  std::mt19937 gen(777);
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto randomUnit = [&](float v[3]) {
    const float x = g(gen), y = g(gen), z = g(gen);
    const float len = std::sqrt(x * x + y * y + z * z);
    v[0] = x / len, v[1] = y / len, v[2] = z / len;
  };
  for (int trial = 0; trial < 300; ++trial) {
    const bool alongCoordinates = trial % 4 == 0;
    const float R = trial % 10 == 0 ? static_cast<float>(trial % 3) * 0.5f : unit(gen);
    float a[3] = {1.0f, 0.0f, 0.0f}, b[3] = {0.0f, 1.0f, 0.0f};
    if (!alongCoordinates) {
      randomUnit(a);
      randomUnit(b);
      const float ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
      for (int j = 0; j < 3; ++j) b[j] = b[j] - ab * a[j];
      const float lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
      for (int j = 0; j < 3; ++j) b[j] = b[j] / lb;
    }
    float T[3][3];
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) T[j][k] = a[j] * a[k] + R * b[j] * b[k];

    const int N = trial % 3 == 0 ? 300 : 1 + trial % 97;
    std::vector<float> ST, TT;
    for (int i = 0; i < N; ++i) {
      float n[3], s[3], tau[3], st, tt;
      randomUnit(n);
      const int kind = i % 5;
      if (kind == 4 && alongCoordinates) {
        n[0] = n[1] = n[2] = 0.0f;
        n[i % 3] = 1.0f;
      }
      shear(T, n, tau);
      const float len = std::sqrt(tau[0] * tau[0] + tau[1] * tau[1] + tau[2] * tau[2]);
      if ((kind == 1 || kind == 2) && len > 0.0f) {
        const float sense = kind == 1 ? 1.0f : -1.0f;
        for (int j = 0; j < 3; ++j) s[j] = sense * tau[j] / len;
      } else {
        randomUnit(s);
      }
      products(T, n, s, st, tt);
      ST.push_back(st);
      TT.push_back(tt);
    }
    EXPECT_GE(checkBound(ST, TT), 0.5f) << "trial " << trial;
  }
}

TEST(MisfitBound, NothingClaimedWhenADeviationCouldBeNaN) {
  static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  static constexpr float INF = std::numeric_limits<float>::infinity();
  std::vector<float> ST(10, 0.5f), TT(10, 1.0f);
  ASSERT_GT(model::misfitLowerBound(ST.data(), TT.data(), 10, 9), 0.0f);
  struct Case {
    float st, tt;
  };
  for (const Case c : {Case{NaN, 1.0f}, Case{0.5f, NaN}, Case{INF, INF}, Case{0.5f, -1.0f}}) {
    ST[3] = c.st;
    TT[3] = c.tt;
    EXPECT_EQ(model::misfitLowerBound(ST.data(), TT.data(), 10, 9), NONE) << c.st << " " << c.tt;
  }
  // Infinite products that still give a deviation: bounded as usual.
  ST[3] = INF, TT[3] = 1.0f;
  EXPECT_GE(model::misfitLowerBound(ST.data(), TT.data(), 10, 9), 0.0f);
  // IND outside 1..N: no bound.
  ST[3] = 0.5f;
  EXPECT_EQ(model::misfitLowerBound(ST.data(), TT.data(), 10, 0), NONE);
  EXPECT_EQ(model::misfitLowerBound(ST.data(), TT.data(), 10, 11), NONE);
}

}  // namespace
