#include "search/svd.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

using namespace search;

namespace {

constexpr int NM = 300;

struct Decomposition {
  int m, n;
  std::vector<float> a;   // the matrix, NM × 4, column-major
  std::vector<float> u;   // AU on return
  std::vector<float> v;   // VS, 4 × 4
  float w[4] = {};
  float eps = 1e-7f;

  Decomposition(int rows, int cols) : m(rows), n(cols), a(NM * 4, 0.0f), v(16, 0.0f) {}
  float& A(int i, int j) { return a[(i - 1) + NM * (j - 1)]; }
  float U(int i, int j) const { return u[(i - 1) + NM * (j - 1)]; }
  float V(int i, int j) const { return v[(i - 1) + 4 * (j - 1)]; }
  void run() {
    u = a;
    float supd[4];
    SVDY(NM, 4, m, n, 1, 1, eps, 1e-7f, w, supd, u.data(), v.data());
  }
};

double frobenius(Decomposition& d) {
  double s = 0.0;
  for (int j = 1; j <= d.n; ++j)
    for (int i = 1; i <= d.m; ++i) s += double(d.A(i, j)) * double(d.A(i, j));
  return std::sqrt(s);
}

// A = U·diag(w)·Vᵀ, UᵀU = I, VᵀV = I, w sorted and non-negative.
void expectDecomposition(Decomposition& d, double tol) {
  const double scale = frobenius(d);
  for (int j = 1; j < d.n; ++j) EXPECT_GE(d.w[j - 1], d.w[j]) << "sorted at " << j;
  for (int j = 0; j < d.n; ++j) EXPECT_GE(d.w[j], 0.0f);
  double worst = 0.0;
  for (int i = 1; i <= d.m; ++i) {
    for (int j = 1; j <= d.n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= d.n; ++k) s += double(d.U(i, k)) * double(d.w[k - 1]) * double(d.V(j, k));
      worst = std::max(worst, std::fabs(s - double(d.A(i, j))));
    }
  }
  EXPECT_LE(worst, tol * scale) << d.m << " x " << d.n;
  for (int j = 1; j <= d.n; ++j) {
    for (int k = 1; k <= d.n; ++k) {
      double uu = 0.0, vv = 0.0;
      for (int i = 1; i <= d.m; ++i) uu += double(d.U(i, j)) * double(d.U(i, k));
      for (int i = 1; i <= d.n; ++i) vv += double(d.V(i, j)) * double(d.V(i, k));
      // Columns of U for zero singular values need not be unit vectors.
      if (d.w[j - 1] > 0.0f && d.w[k - 1] > 0.0f) {
        EXPECT_NEAR(uu, j == k ? 1.0 : 0.0, tol);
      }
      EXPECT_NEAR(vv, j == k ? 1.0 : 0.0, tol);
    }
  }
}

TEST(Svdy, ReconstructsRandomMatricesWithOrthonormalFactors) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  const int shapes[][2] = {{4, 4}, {5, 4}, {10, 4}, {57, 4}, {300, 4}, {6, 3}, {3, 2}, {7, 1}};
  for (auto [m, n] : shapes) {
    for (int trial = 0; trial < 5; ++trial) {
      Decomposition d(m, n);
      for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) d.A(i, j) = dist(gen) * (trial == 4 ? 1000.0f : 1.0f);
      d.run();
      expectDecomposition(d, 2e-6 * std::sqrt(double(m)) + 2e-6);
    }
  }
}

TEST(Svdy, NegatesNegativeValuesAndSortsThem) {
  Decomposition d(4, 4);
  const float diag[4] = {-1.0f, 3.0f, -2.0f, 0.5f};
  for (int i = 1; i <= 4; ++i) d.A(i, i) = diag[i - 1];
  d.run();
  EXPECT_FLOAT_EQ(d.w[0], 3.0f);
  EXPECT_FLOAT_EQ(d.w[1], 2.0f);
  EXPECT_FLOAT_EQ(d.w[2], 1.0f);
  EXPECT_FLOAT_EQ(d.w[3], 0.5f);
  expectDecomposition(d, 1e-6);
}

TEST(Svdy, DependentColumnsGiveAZeroLastValueAndTheirNullVector) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int m : {4, 5, 12, 57, 300, 300, 300, 300, 300}) {
    Decomposition d(m, 4);
    for (int i = 1; i <= m; ++i) {
      d.A(i, 1) = dist(gen);
      d.A(i, 2) = dist(gen);
      d.A(i, 3) = dist(gen);
      d.A(i, 4) = d.A(i, 1) + 2.0f * d.A(i, 2);  // column 4 = column 1 + 2·column 2
    }
    d.run();
    EXPECT_LE(d.w[3], 2e-6f * d.w[0]) << m;
    EXPECT_GT(d.w[2], 1e-3f * d.w[0]) << m;
    // The last column of VS spans (1, 2, 0, −1)/√6.
    const double expected[4] = {1.0, 2.0, 0.0, -1.0};
    double dot = 0.0;
    for (int i = 1; i <= 4; ++i) dot += double(d.V(i, 4)) * expected[i - 1] / std::sqrt(6.0);
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << m;
    expectDecomposition(d, 1e-5);
  }
}

TEST(Svdy, ZeroColumnGivesAnExactZero) {
  Decomposition d(6, 4);
  for (int i = 1; i <= 6; ++i) {
    d.A(i, 1) = float(i);
    d.A(i, 2) = float(i * i % 5);
    d.A(i, 4) = 1.0f / float(i);
  }
  d.run();
  EXPECT_EQ(d.w[3], 0.0f);
  EXPECT_NEAR(std::fabs(d.V(3, 4)), 1.0f, 1e-6f);
  expectDecomposition(d, 1e-6);
}

TEST(Svdy, ScalesEpsByTheBidiagonalSizeAndWritesItBack) {
  Decomposition d(5, 4);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) d.A(i, j) = 100.0f * float((i * 7 + j * 3) % 11) - 400.0f;
  d.run();
  // x = max |q| + |e| lies between half the largest singular value and twice it.
  EXPECT_GE(d.eps, 1e-7f * d.w[0] / 2.0f);
  EXPECT_LE(d.eps, 1e-7f * d.w[0] * 2.0f);
}

// A value that is not a number ends the decomposition (it must not keep the
// QR steps turning for ever: a child process that has not returned after
// ten seconds is ended by its alarm) and shows in the singular values, so
// that no finite decomposition hides it.
TEST(Svdy, MatrixWithANaNEndsAndShowsInTheSingularValues) {
  const int positions[][2] = {{3, 2}, {1, 1}, {5, 4}};
  for (auto [i, j] : positions) {
    SCOPED_TRACE(::testing::Message() << "NaN at (" << i << ", " << j << ")");
    Decomposition d(5, 4);
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 5; ++r) d.A(r, c) = float(r + c * c);
    d.A(i, j) = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EXIT(
        {
          alarm(10);
          d.run();
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    d.run();
    int notANumber = 0;
    for (float w : d.w) {
      if (std::isnan(w)) {
        ++notANumber;
      } else {
        EXPECT_GE(w, 0.0f);
      }
    }
    EXPECT_GT(notANumber, 0);
  }
}

}  // namespace
