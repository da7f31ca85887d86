// The misfit sums from the values alone against the sums over the ranked
// values (the exchange sort, then one term at a time in rank order), bit for
// bit, on distinct, tie-heavy, signed-zero and NaN inputs and for every kind
// of IND.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "model/ranked_sum.hpp"

using namespace model;

namespace {

constexpr int CAP = 300;
constexpr float SENTINEL = -1.0f;  // a FLOC left unwritten shows as this

// The ranked path: exchange sort, then FLOC at rank IND and FTOT at rank N.
void rankedPath(const float* values, int N, int IND, float& FLOC, float& FTOT) {
  float E[CAP];
  std::memcpy(E, values, sizeof(float) * static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i)
    for (int j = i + 1; j < N; ++j)
      if (E[i] > E[j]) std::swap(E[i], E[j]);
  float total = 0.0f;
  for (int r = 1; r <= N; ++r) {
    total = total + E[r - 1] * E[r - 1];
    if (r == IND) FLOC = total;
  }
  FTOT = total;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// "" when both sums and the minimiser's objective agree for every IND of
// interest, else the first disagreement.
std::string compare(const float* values, int N) {
  for (int IND : {-1, 0, 1, 2, N / 2, N - 1, N, N + 1}) {
    float wantLoc = SENTINEL, wantTot = SENTINEL, gotLoc = SENTINEL, gotTot = SENTINEL;
    rankedPath(values, N, IND, wantLoc, wantTot);
    model::rankedSquareSums(values, N, IND, gotLoc, gotTot);
    // The minimiser's objective: 0 for no datum, FTOT beyond the data.
    const float wantObjective = IND < 1 ? 0.0f : (IND > N ? wantTot : wantLoc);
    const float gotObjective = model::smallestSquareSum(values, N, IND);
    if (!sameBits(wantLoc, gotLoc) || !sameBits(wantTot, gotTot) ||
        !sameBits(wantObjective, gotObjective)) {
      return "IND " + std::to_string(IND) + ": FLOC " + std::to_string(wantLoc) + " / " +
             std::to_string(gotLoc) + ", FTOT " + std::to_string(wantTot) + " / " +
             std::to_string(gotTot) + ", objective " + std::to_string(wantObjective) + " / " +
             std::to_string(gotObjective);
    }
  }
  return "";
}

TEST(RankedSums, SameBitsAsTheRankedSum) {
  static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  std::mt19937 gen(7013);
  std::uniform_real_distribution<float> deviation(0.0f, 3.1415929f);
  // levels 0: distinct deviations; otherwise that many distinct values.
  for (int levels : {0, 1, 2, 5, 40}) {
    for (int N : {1, 2, 3, 30, 299, 300}) {
      for (int trial = 0; trial < 30; ++trial) {
        float pool[CAP], values[CAP];
        for (int i = 0; i < CAP; ++i) pool[i] = deviation(gen);
        std::uniform_int_distribution<int> pick(0, (levels == 0 ? N : levels) - 1);
        for (int i = 0; i < N; ++i) values[i] = levels == 0 ? pool[i] : pool[pick(gen)];
        ASSERT_EQ(compare(values, N), "") << "levels " << levels << ", N " << N;
        // The same with signed zeros among them, and with one NaN.
        values[0] = -0.0f;
        if (N > 2) values[N / 2] = 0.0f;
        ASSERT_EQ(compare(values, N), "") << "zeros, levels " << levels << ", N " << N;
        values[trial % N] = NaN;
        ASSERT_EQ(compare(values, N), "") << "NaN, levels " << levels << ", N " << N;
      }
    }
  }
}

TEST(RankedSums, BootstrapResamples) {
  // 300 deviations drawn with replacement from 300 distinct ones.
  std::mt19937 gen(991);
  std::uniform_real_distribution<float> deviation(0.0f, 3.1415929f);
  std::uniform_int_distribution<int> pick(0, CAP - 1);
  for (int trial = 0; trial < 200; ++trial) {
    float pool[CAP], values[CAP];
    for (float& p : pool) p = deviation(gen);
    for (float& v : values) v = pool[pick(gen)];
    ASSERT_EQ(compare(values, CAP), "") << "trial " << trial;
  }
}

}  // namespace
