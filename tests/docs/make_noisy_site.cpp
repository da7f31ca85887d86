// Writes the noisy data set of docs/method.md (the measured effect of NTIR
// and POURC): 40 faults drawn from a known oblique tensor with 8 degrees of
// slip noise and 10 % outliers, by the test-side generator.
//   make_noisy_site <data file> [seed]
// The seed (default 2024) draws another set from the same tensor. Prints the
// true tensor on standard output.
#include <cstdio>
#include <string>

#include "fault_generator.hpp"

using namespace faultgen;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_noisy_site <data file> [seed]\n");
    return 2;
  }
  // sigma1 060/30, sigma3 330/00 (so sigma2 240/60), R 0.25.
  const Tensor truth{{60, 30}, {330, 0}, 0.25};
  Options o;
  o.count = 40;
  o.seed = argc == 3 ? std::stoull(argv[2]) : 2024;
  o.noiseDeg = 8;
  o.outlierShare = 0.1;
  o.minDip = 20;
  o.maxDip = 85;
  o.code = "NZ";
  const std::vector<FaultDatum> data = generate(truth, o);
  if (!writeFile(argv[1], dataFile("NOISY SITE - 40 FAULTS, 8 DEG OF NOISE, 10 % OUTLIERS (SYNTHETIC)", data))) {
    std::fprintf(stderr, "make_noisy_site: cannot write %s\n", argv[1]);
    return 1;
  }
  int outliers = 0;
  for (const FaultDatum& d : data) outliers += d.outlier;
  std::printf("sigma1 %.0f/%.0f sigma3 %.0f/%.0f R %.2f data %zu outliers %d\n", truth.sigma1.azimuth,
              truth.sigma1.plunge, truth.sigma3.azimuth, truth.sigma3.plunge, truth.R, data.size(), outliers);
  return 0;
}
