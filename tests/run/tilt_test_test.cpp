// The tilt test: which frame one stress explains better, the back-tilted
// data or the data as measured, told beyond the rounding of the records.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/back_tilt.hpp"
#include "run/tilt_test.hpp"
#include "verify/verification_search.hpp"

namespace {

// Faults in the beds' frame slipping under sigma1 vertical, sigma3 east-west
// (R 0.4): planes striking about north, dipping east and west.
std::vector<verify::SlipDatum> bedsFrameData() {
  std::vector<verify::SlipDatum> out;
  for (int k = 0; k < 24; ++k) {
    const double dipDir = (k % 2 ? 90.0 : 270.0) + 7.0 * (k % 5) - 14.0;
    const double dip = (50.0 + 3.0 * (k % 7)) * M_PI / 180.0, az = dipDir * M_PI / 180.0;
    const verify::Vec3 n{-std::sin(dip) * std::sin(az), -std::sin(dip) * std::cos(az), -std::cos(dip)};
    const double S[3] = {0.0, 0.4, 1.0};  // east, north, up
    verify::Vec3 t{S[0] * n[0], S[1] * n[1], S[2] * n[2]};
    const double nt = t[0] * n[0] + t[1] * n[1] + t[2] * n[2];
    for (int i = 0; i < 3; ++i) t[i] -= nt * n[i];
    const double len = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    out.push_back({n, {t[0] / len, t[1] / len, t[2] / len}, 1});
  }
  return out;
}

std::vector<verify::SlipDatum> turned(std::vector<verify::SlipDatum> d, const data::Bedding& a, const data::Bedding& b) {
  for (std::size_t k = 0; k < d.size(); ++k) {
    const data::Bedding& bed = k < d.size() / 2 ? a : b;
    const space::V3 n = data::tilt({d[k].normal[0], d[k].normal[1], d[k].normal[2]}, bed);
    const space::V3 s = data::tilt({d[k].slip[0], d[k].slip[1], d[k].slip[2]}, bed);
    d[k].normal = {n.x, n.y, n.z};
    d[k].slip = {s.x, s.y, s.z};
  }
  return d;
}

// A run whose answer has the best misfit on DATA.
RunResult answered(const std::vector<verify::SlipDatum>& data) {
  RunResult r;
  r.inputs.IND = static_cast<std::int32_t>(data.size());
  verify::SlipMisfit f(data, r.inputs.IND);
  r.findings.emplace();
  r.findings->misfit = verify::verificationSearch(f, {}).minima.front().misfit;
  return r;
}

TEST(TiltTest, TellsTheFrameOneStressExplainsBetter) {
  const std::vector<verify::SlipDatum> beds = bedsFrameData();
  const data::Bedding east{90, 40, false}, west{270, 40, false};
  // The two limbs of a fold, tilted after the faulting: only the
  // back-tilted data fit one stress.
  const std::vector<verify::SlipDatum> fold = turned(beds, east, west);
  const TiltTest after = run::tiltTest(answered(beds), east, fold);
  EXPECT_EQ(after.better, "after") << *after.misfitAfter << " " << *after.misfitBefore;
  EXPECT_LT(*after.misfitAfter, 1e-6);
  EXPECT_GT(*after.misfitBefore, 0.05);
  // Faulting after the folding: the data as measured fit one stress.
  const TiltTest before = run::tiltTest(answered(fold), east, beds);
  EXPECT_EQ(before.better, "before");
  // One bedding for every datum is a rigid rotation: the same misfit.
  const TiltTest rigid = run::tiltTest(answered(beds), east, turned(beds, east, east));
  EXPECT_EQ(rigid.better, "neither") << *rigid.misfitAfter << " " << *rigid.misfitBefore;
  // No answer: the bedding alone.
  const TiltTest none = run::tiltTest(RunResult{}, data::Bedding{10, 20, true}, fold);
  EXPECT_FALSE(none.misfitAfter || none.misfitBefore);
  EXPECT_EQ(none.better, "");
  EXPECT_TRUE(none.overturned);
  EXPECT_EQ(none.dipDirection, 10);
}

}  // namespace
