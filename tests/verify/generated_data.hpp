// Slip data of a known tensor, from the test-side generator, as the
// verification search takes them.
#pragma once

#include <cstdint>
#include <vector>

#include "fault_generator.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"

namespace verifytest {

inline verify::Vec3 fromGen(const faultgen::Vec3& v) { return {v.x, v.y, v.z}; }

// The truth of a generated tensor as a stress state.
inline verify::StressState truthOf(const faultgen::Tensor& t) {
  const faultgen::Stress s = faultgen::makeStress(t);
  return {{fromGen(s.a1), fromGen(s.a2), fromGen(s.a3)}, t.R};
}

// The generator's planes and slips before rounding, with NOISE degrees of
// striation noise and a share of OUTLIERS drawn at random.
inline std::vector<verify::SlipDatum> exactData(const faultgen::Tensor& t, int count, std::uint64_t seed,
                                                double noise = 0, double outliers = 0) {
  faultgen::Options o;
  o.count = count;
  o.seed = seed;
  o.noiseDeg = noise;
  o.outlierShare = outliers;
  std::vector<verify::SlipDatum> out;
  for (const faultgen::FaultDatum& d : faultgen::generate(t, o)) out.push_back({fromGen(d.normal), fromGen(d.slip), 1});
  return out;
}

}  // namespace verifytest
