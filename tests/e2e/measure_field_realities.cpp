// How far the answer moves on a synthetic site of 30 faults with 10 degrees
// of noise when some senses of slip are unknown, and when the data carry
// random weights 1 to 4 against weights all 1; on clean sites, on sites of
// which 10 % of the striations are drawn at random (outliers), and on sites
// with 3 senses of slip written the wrong way (reversed). Printed by hand:
//   build/tests/e2e/measure_field_realities [SITES]
// For each kind of site and each site: the answer of the data as generated
// (every sense as written, weights 1), then of the same data with 50 % and
// 100 % of the senses unknown, and with weights drawn from 1 to 4. For each,
// over the sites: the median and largest move of the worst axis (degrees,
// as lines) and the median change of R from the base answer, and the median
// and largest worst axis angle from the truth. Every datum in the misfit
// (POURC 100, the default).
#include <algorithm>
#include <cmath>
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

double largest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

enum class Kind { Clean, Outliers, Reversed };

struct Tally {
  std::vector<double> move, dR, fromTruth;
};

}  // namespace

int main(int argc, char** argv) {
  const int sites = argc > 1 ? std::atoi(argv[1]) : 20;
  const char* kinds[] = {"clean", "10 % outliers", "3 reversed senses"};
  const char* variants[] = {"as written, weights 1", "50 % unknown", "100 % unknown (nearer of S, -S)",
                            "weights 1-4"};
  std::printf("%d sites of 30 faults, 10 deg noise. Axis: worst of the three, degrees, as lines.\n", sites);
  std::printf("%-18s %-32s %18s %10s %20s\n", "site", "data", "axis move med/max", "R move med",
              "from truth med/max");
  for (const Kind kind : {Kind::Clean, Kind::Outliers, Kind::Reversed}) {
    Tally tally[4];
    for (int site = 0; site < sites; ++site) {
      const faultgen::Tensor t{{(37.0 * site) - 360.0 * ((37 * site) / 360), 20.0 + (site * 13) % 60},
                               {(37.0 * site + 90.0) - 360.0 * ((37 * site + 90) / 360), 0.0},
                               0.1 + 0.8 * ((site * 7) % 10) / 10.0};
      std::vector<SlipDatum> data = verifytest::exactData(t, 30, 1000 + static_cast<std::uint64_t>(site), 10.0,
                                                          kind == Kind::Outliers ? 0.1 : 0.0);
      if (kind == Kind::Reversed) {
        // Three senses written the wrong way, the slip the other way along
        // its line: two stay known in the 50 % variant, one does not.
        for (const std::size_t i : {4u, 13u, 24u})
          for (double& c : data[i].slip) c = -c;
      }
      const StressState truth = verifytest::truthOf(t);
      std::vector<std::vector<SlipDatum>> variant(4, data);
      for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 2) variant[1][i].senseKnown = false;
        variant[2][i].senseKnown = false;
        variant[3][i].fieldWeight = 1.0 + static_cast<double>((i * 2654435761u + static_cast<unsigned>(site)) % 4);
      }
      const StressState base = answerOf(data);
      for (int v = 0; v < 4; ++v) {
        StressState a = v == 0 ? base : answerOf(variant[v]);
        if (v == 2) {
          // Lines alone: of S and -S, the one nearer the base answer.
          const StressState o = canonical(StressState{{a.axes[2], a.axes[1], a.axes[0]}, 1.0 - a.R});
          if (worstAxis(o, base) < worstAxis(a, base)) a = o;
        }
        tally[v].move.push_back(worstAxis(a, base));
        tally[v].dR.push_back(std::fabs(a.R - base.R));
        tally[v].fromTruth.push_back(worstAxis(a, truth));
      }
    }
    for (int v = 0; v < 4; ++v) {
      const Tally& s = tally[v];
      std::printf("%-18s %-32s %8.1f /%7.1f %10.3f %9.1f /%8.1f\n", kinds[static_cast<int>(kind)], variants[v],
                  median(s.move), largest(s.move), median(s.dR), median(s.fromTruth), largest(s.fromTruth));
    }
  }
  return 0;
}
