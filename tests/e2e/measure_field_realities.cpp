// How far the answer moves on a synthetic site of 30 faults with 10 degrees
// of noise when some senses of slip are unknown, and when the data carry
// random weights 1 to 4 against weights all 1. Printed by hand:
//   build/tests/e2e/measure_field_realities [SITES]
// For each site: the answer of the data as generated (every sense known,
// weights 1), then of the same data with 50 % and 100 % of the senses
// unknown, and with weights drawn from 1 to 4; the largest axis angle
// (degrees, as lines) and the change of R from it, and the angle from the
// truth. Medians over the sites.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../verify/generated_data.hpp"
#include "verify/verification_search.hpp"

namespace {

using namespace verify;

StressState answerOf(const std::vector<SlipDatum>& data) {
  SlipMisfit f(data, 0);
  return verificationSearch(f, {}).minima.front().state;
}

double worstAxis(const StressState& a, const StressState& b) {
  double worst = 0.0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, lineAngleDeg(a.axes[k], b.axes[k]));
  return worst;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int sites = argc > 1 ? std::atoi(argv[1]) : 20;
  const char* names[] = {"50 % unknown", "100 % unknown (nearer of S, -S)", "weights 1-4"};
  std::vector<double> move[3], dR[3], fromTruth[4];
  for (int site = 0; site < sites; ++site) {
    const faultgen::Tensor t{{(37.0 * site) - 360.0 * ((37 * site) / 360), 20.0 + (site * 13) % 60},
                             {(37.0 * site + 90.0) - 360.0 * ((37 * site + 90) / 360), 0.0}, 0.1 + 0.8 * ((site * 7) % 10) / 10.0};
    const auto data = verifytest::exactData(t, 30, 1000 + static_cast<std::uint64_t>(site), 10.0);
    const StressState truth = verifytest::truthOf(t);
    const StressState base = answerOf(data);
    fromTruth[0].push_back(worstAxis(base, truth));
    std::vector<std::vector<SlipDatum>> variants(3, data);
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (i % 2) variants[0][i].senseKnown = false;
      variants[1][i].senseKnown = false;
      variants[2][i].fieldWeight = 1.0 + static_cast<double>((i * 2654435761u + site) % 4);
    }
    for (int v = 0; v < 3; ++v) {
      StressState a = answerOf(variants[v]);
      if (v == 1) {
        // Lines alone: of S and -S, the one nearer the base answer.
        const StressState o = canonical(StressState{{a.axes[2], a.axes[1], a.axes[0]}, 1.0 - a.R});
        if (worstAxis(o, base) < worstAxis(a, base)) a = o;
      }
      move[v].push_back(worstAxis(a, base));
      dR[v].push_back(std::fabs(a.R - base.R));
      fromTruth[v + 1].push_back(worstAxis(a, truth));
    }
  }
  std::printf("%d sites of 30 faults, 10 deg noise; all senses known, weights 1: median worst axis from the "
              "truth %.1f deg\n", sites, median(fromTruth[0]));
  for (int v = 0; v < 3; ++v) {
    std::printf("%-32s moves the worst axis by median %.1f deg (largest %.1f), R by median %.3f; from the truth "
                "%.1f deg\n",
                names[v], median(move[v]), *std::max_element(move[v].begin(), move[v].end()), median(dR[v]),
                median(fromTruth[v + 1]));
  }
  return 0;
}
