#pragma once
// Synthetic polyphase sites for the separation's tests and benchmark: each
// phase a tensor of uniformly random orientation and R drawn in [0.2, 0.8],
// its data drawn by the test-side fault generator (planes with enough shear,
// the striation turned within its plane by a normal noise), and outliers
// whose striation is drawn at random in a random plane. The rows are shuffled.
#include <cstdint>
#include <vector>

#include "fault_generator.hpp"
#include "verify/slip_misfit.hpp"

namespace phasemix {

struct Scenario {
  std::vector<int> counts;  // data of each phase
  int outliers = 0;
  double noiseDeg = 10.0;
};

struct Site {
  std::vector<verify::SlipDatum> data;
  std::vector<int> truth;  // per datum: its phase (index into tensors), -1 for an outlier
  std::vector<verify::StressState> tensors;
};

// A uniformly random frame (sigma1 uniform on the sphere, sigma3 uniform
// about it) and R uniform in [Rlow, Rhigh], as the generator's tensor.
faultgen::Tensor randomTensor(faultgen::Random& g, double Rlow = 0.2, double Rhigh = 0.8);

// The generator's tensor as a stress state (axes sigma1, sigma2, sigma3).
verify::StressState stateOf(const faultgen::Tensor& t);

Site drawSite(const Scenario& s, std::uint64_t seed);

// Share of the data whose class is the truth's, under the best one-to-one
// matching of the phases found with the true ones (the outlier class matched
// with the outliers); 'match' receives, per true phase, the phase found
// matched with it, or -1.
double assignedCorrectly(const std::vector<int>& truth, int trueK, const std::vector<int>& found, int foundK,
                         std::vector<int>* match = nullptr);

}  // namespace phasemix
