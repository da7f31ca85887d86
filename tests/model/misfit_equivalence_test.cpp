// The misfit's fast paths against the computations written out plainly, bit
// for bit: TRI against the exchange sort, whatever mix of distinct, equal,
// signed-zero, infinite or NaN values it is given; the deviations of SOMME
// against the datum-by-datum formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/misfit.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace {

// For i < j: VALUES(i) > VALUES(j) exchanges the values and the positions.
void exchangeSort(DataReals& VALUES, DataInts& PERM, int N) {
  for (int i = 1; i <= N; ++i) PERM(i) = i;
  for (int i = 1; i <= N; ++i)
    for (int j = i + 1; j <= N; ++j)
      if (VALUES(i) > VALUES(j)) {
        std::swap(VALUES(i), VALUES(j));
        std::swap(PERM(i), PERM(j));
      }
}

// Sorts a copy both ways; returns "" when they agree, else the first rank
// where they part.
std::string compare(const DataReals& input, int N) {
  DataReals expected = input, got = input;
  DataInts expectedPerm{}, gotPerm{};
  exchangeSort(expected, expectedPerm, N);
  TRI(got, gotPerm, N);
  for (int r = 1; r <= N; ++r) {
    if (std::memcmp(&expected(r), &got(r), sizeof(float)) != 0 ||
        expectedPerm(r) != gotPerm(r)) {
      return "rank " + std::to_string(r) + ": expected " + std::to_string(expected(r)) + " from " +
             std::to_string(expectedPerm(r)) + ", got " + std::to_string(got(r)) + " from " +
             std::to_string(gotPerm(r));
    }
  }
  return "";
}

// Draws of N values from a pool: 'distinct' draws uniform reals, otherwise
// the reals come from 'levels' values so that ties are frequent.
DataReals draw(std::mt19937& gen, int N, int levels) {
  DataReals v{};
  std::uniform_real_distribution<float> real(0.0f, 3.1415929f);
  std::uniform_int_distribution<int> level(0, levels - 1);
  for (int i = 1; i <= N; ++i) {
    v(i) = levels == 0 ? real(gen) : static_cast<float>(level(gen)) * 0.25f;
  }
  return v;
}

TEST(TriEquivalence, RandomValuesDistinctAndTied) {
  std::mt19937 gen(20100621);
  // levels 0: distinct reals; 1: all equal; small: many ties; large: a few.
  const int LEVELS[] = {0, 1, 2, 3, 7, 40, 250, 5000};
  const int SIZES[] = {0, 1, 2, 3, 5, 17, 64, 299, 300};
  for (int levels : LEVELS) {
    for (int N : SIZES) {
      for (int trial = 0; trial < 40; ++trial) {
        const DataReals v = draw(gen, N, levels);
        ASSERT_EQ(compare(v, N), "") << "levels " << levels << ", N " << N << ", trial " << trial;
      }
    }
  }
}

TEST(TriEquivalence, DistinctValuesWithSomeRepeated) {
  // Repeated data among distinct ones: from one equal pair up to groups of
  // three and more, anywhere in the input.
  std::mt19937 gen(44193);
  std::uniform_int_distribution<int> where(1, 300);
  for (int trial = 0; trial < 600; ++trial) {
    DataReals v = draw(gen, 300, 0);
    const int copies = trial % 24 + 1;
    for (int c = 0; c < copies; ++c) v(where(gen)) = v(where(gen));
    ASSERT_EQ(compare(v, 300), "") << "trial " << trial << ", " << copies << " copies";
  }
}

TEST(TriEquivalence, BootstrapResamples) {
  // N values drawn with replacement from N distinct ones: about a third of
  // them repeated, in groups of two to five or more (the data of a bootstrap
  // resample). Pools with both zeros, and with one NaN, mix ties with them.
  static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  std::mt19937 gen(1300);
  struct Pool {
    const char* name;
    std::vector<float> first;  // the first values of the pool
  };
  const Pool pools[] = {{"distinct", {}}, {"both zeros", {-0.0f, 0.0f}}, {"one NaN", {NaN}}};
  for (const Pool& pool : pools) {
    for (int N : {7, 40, 300}) {
      for (int trial = 0; trial < 60; ++trial) {
        DataReals source = draw(gen, N, 0);
        for (std::size_t i = 0; i < pool.first.size(); ++i) {
          source(static_cast<int>(i) + 1) = pool.first[i];
        }
        std::uniform_int_distribution<int> pick(0, N - 1);
        DataReals v{};
        for (int i = 1; i <= N; ++i) v(i) = source(pick(gen) + 1);
        ASSERT_EQ(compare(v, N), "") << pool.name << ", N " << N << ", trial " << trial;
      }
    }
  }
}

TEST(TriEquivalence, OrderedReversedAndSpecialValues) {
  static constexpr float INF = std::numeric_limits<float>::infinity();
  static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float (*value)(int i);
  };
  const Case cases[] = {
      {"ascending", [](int i) { return static_cast<float>(i); }},
      {"descending", [](int i) { return static_cast<float>(300 - i); }},
      {"descending pairs", [](int i) { return static_cast<float>((300 - i) / 2); }},
      {"saw", [](int i) { return static_cast<float>(i % 7); }},
      {"signed zeros", [](int i) { return i % 3 == 0 ? -0.0f : (i % 3 == 1 ? 0.0f : 1.0f); }},
      {"negatives", [](int i) { return static_cast<float>((i * 37) % 101 - 50); }},
      {"infinities", [](int i) { return i % 5 == 0 ? INF : (i % 5 == 1 ? -INF : 0.5f * static_cast<float>(i)); }},
      {"one NaN", [](int i) { return i == 150 ? NaN : static_cast<float>(300 - i); }},
      {"NaN first", [](int i) { return i == 1 ? NaN : static_cast<float>((i * 13) % 29); }},
  };
  for (const Case& c : cases) {
    for (int N : {2, 3, 10, 300}) {
      DataReals v{};
      for (int i = 1; i <= N; ++i) v(i) = c.value(i);
      EXPECT_EQ(compare(v, N), "") << c.name << ", N " << N;
    }
  }
}

// ECART of datum i, one datum at a time, from the tensor in MEC:
// t = T.n, sn = t.n, tau = t - sn.n, q = s.tau / |tau|.
float deviation(const RunContext& run, int i) {
  const MecBlock& MEC = run.MEC;
  const TirBlock& TIR = run.TIR;
  float t[4];
  for (int j = 1; j <= 3; ++j) {
    float sum = 0.0f;
    for (int l = 1; l <= 3; ++l) sum = sum + MEC.T(j, l) * TIR.NORMAL(i, l);
    t[j] = sum;
  }
  float SN = 0.0f;
  for (int j = 1; j <= 3; ++j) SN = SN + t[j] * TIR.NORMAL(i, j);
  float st = 0.0f, tt = 0.0f;
  for (int j = 1; j <= 3; ++j) {
    const float tau = t[j] - SN * TIR.NORMAL(i, j);
    st = st + TIR.STRIE(i, j) * tau;
    tt = tt + tau * tau;
  }
  const float TAUN = std::sqrt(tt);
  if (TAUN == 0.0f) return run.BLOCK.PI / 2.0f;
  const float q = st / TAUN;
  return q >= 1.0f ? 0.0f : (q <= -1.0f ? run.BLOCK.PI : std::acos(q));
}

TEST(MisfitEquivalence, DeviationsOfEveryDatumAsTheFormulaGivesThem) {
  // Data counts that leave 0 to 3 data in the last group of four; the
  // positions beyond N hold NaN, which must not reach the deviations.
  std::mt19937 gen(1001);
  std::normal_distribution<float> g(0.0f, 1.0f);
  for (int N : {1, 2, 3, 4, 5, 30, 297, 298, 299, 300}) {
    RunContext run;
    TirBlock& TIR = run.TIR;
    for (int i = 1; i <= 300; ++i) {
      for (int j = 1; j <= 3; ++j) {
        TIR.NORMAL(i, j) = i <= N ? g(gen) : std::numeric_limits<float>::quiet_NaN();
        TIR.STRIE(i, j) = i <= N ? g(gen) : std::numeric_limits<float>::quiet_NaN();
      }
    }
    // A horizontal plane: principal when the tensor has a vertical axis.
    TIR.NORMAL(1, 1) = 0.0f, TIR.NORMAL(1, 2) = 0.0f, TIR.NORMAL(1, 3) = 1.0f;
    TIR.NDATA = N;
    run.IND.IND = N;
    for (int trial = 0; trial < 5; ++trial) {
      const float R = 0.2f * static_cast<float>(trial);
      const float PSI = g(gen), TETA = 0.3f * static_cast<float>(trial), PHI = g(gen);
      float FLOC = 0.0f, FTOT = 0.0f;
      SOMME(run, FLOC, FTOT, R, PSI, TETA, PHI, 1);  // a ranking for the next call
      SOMME(run, FLOC, FTOT, R, PSI, TETA, PHI, 0);  // deviations in datum order
      for (int i = 1; i <= N; ++i) {
        const float expected = deviation(run, i);
        ASSERT_EQ(std::memcmp(&expected, &run.TAB.ECART(i), sizeof(float)), 0)
            << "N " << N << ", trial " << trial << ", datum " << i << ": " << expected << " vs "
            << run.TAB.ECART(i);
      }
    }
  }
}

}  // namespace
