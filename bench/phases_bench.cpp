// The separation of polyphase sites measured on synthetic mixtures (the
// test-side generator, tests/phases/phase_mixtures.hpp): for each row of
// scenarios, SETS seeded sites separated with the number of phases chosen
// among 1 to 4, then
//
//   assigned   share of the data in their true class (best matching of the
//              phases found with the true ones), median and mean
//   K right    sites where the number of phases chosen is the true one
//   s1, s3     angle between the true and the found sigma 1 (sigma 3) of each
//              true phase, median; a true phase matched with none counts 90
//   <=10       true phases whose sigma 1 and sigma 3 both lie within 10 degrees
//   time       processor seconds of one separation (one thread), mean and largest
//
// then, for the first row, the share assigned correctly by the angle between
// the two true tensors (phases::deviatoricAngleDeg).
//
//   bench_phases [SETS] [ROWS] [given] [deviations]
//
// SETS: 100 by default; ROWS: the first ROWS rows only; 'given' also
// separates each site with its true number of phases given (the share then
// assigned correctly, median and mean: how much of the loss is the choice of
// K); 'deviations' separates on the deviations alone, without the shear factor.
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "phase_mixtures.hpp"
#include "phases/separation.hpp"
#include "phases/tensor_likeness.hpp"

namespace {

struct Row {
  std::string name;
  phasemix::Scenario scenario;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int sets = argc > 1 ? std::atoi(argv[1]) : 100;
  const std::size_t rowCount = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 100;
  bool given = false;
  phases::PhaseOptions options;
  for (int a = 3; a < argc; ++a) {
    given = given || std::string(argv[a]) == "given";
    if (std::string(argv[a]) == "deviations") options.mixture.shear.on = false;
  }
  const std::vector<Row> rows = {
      {"2 x 30, 10 deg", {{30, 30}, 0, 10.0}},
      {"1 x 36 + 4 outliers", {{36}, 4, 10.0}},
      {"3 x 20, 10 deg", {{20, 20, 20}, 0, 10.0}},
      {"2 x 30, 20 deg", {{30, 30}, 0, 20.0}},
      {"1 x 40, 10 deg", {{40}, 0, 10.0}},
      {"40 + 20, 10 deg", {{40, 20}, 0, 10.0}},
      {"15 + 15, 10 deg", {{15, 15}, 0, 10.0}},
      {"26 + 26 + 8 outliers", {{26, 26}, 8, 10.0}},
  };
  std::printf("%d sets per row\n", sets);
  std::printf("%-22s %8s %8s %8s %7s %7s %7s %8s %8s%s\n", "scenario", "assigned", "(mean)", "K right", "s1 med",
              "s3 med", "<=10", "time", "(max)", given ? "  K given (mean)" : "");
  for (std::size_t r = 0; r < rows.size() && r < rowCount; ++r) {
    const Row& row = rows[r];
    const int trueK = static_cast<int>(row.scenario.counts.size());
    std::vector<double> assigned, s1, s3, seconds, assignedGiven;
    std::vector<std::vector<double>> byAngle(3);  // below 60, 60 to 90, above 90 degrees
    int kRight = 0, within = 0, phasesSeen = 0;
    for (int set = 0; set < sets; ++set) {
      const phasemix::Site site = phasemix::drawSite(row.scenario, 1000003ULL * (r + 1) + static_cast<std::uint64_t>(set));
      const std::clock_t start = std::clock();
      const phases::Separation sep = phases::separate(site.data, options);
      seconds.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
      std::vector<int> match;
      assigned.push_back(phasemix::assignedCorrectly(site.truth, trueK, sep.phaseOf, sep.chosenK, &match));
      if (sep.chosenK == trueK) ++kRight;
      if (trueK == 2) {
        const double angle = phases::deviatoricAngleDeg(site.tensors[0], site.tensors[1]);
        byAngle[angle < 60.0 ? 0 : angle <= 90.0 ? 1 : 2].push_back(assigned.back());
      }
      if (given) {
        phases::PhaseOptions o = options;
        o.fixedK = trueK;
        const phases::Separation fixed = phases::separate(site.data, o);
        assignedGiven.push_back(phasemix::assignedCorrectly(site.truth, trueK, fixed.phaseOf, fixed.chosenK));
      }
      for (int t = 0; t < trueK; ++t) {
        double e1 = 90.0, e3 = 90.0;
        if (match[t] >= 0) {
          const verify::StressState& f = sep.phases[match[t]].state;
          e1 = verify::lineAngleDeg(f.axes[0], site.tensors[t].axes[0]);
          e3 = verify::lineAngleDeg(f.axes[2], site.tensors[t].axes[2]);
        }
        s1.push_back(e1);
        s3.push_back(e3);
        ++phasesSeen;
        if (e1 <= 10.0 && e3 <= 10.0) ++within;
      }
    }
    std::printf("%-22s %8.3f %8.3f %7.0f%% %7.1f %7.1f %6.0f%% %7.2fs %7.2fs", row.name.c_str(), median(assigned),
                mean(assigned), 100.0 * kRight / sets, median(s1), median(s3), 100.0 * within / phasesSeen,
                mean(seconds), *std::max_element(seconds.begin(), seconds.end()));
    if (given) std::printf("  %7.3f %7.3f", median(assignedGiven), mean(assignedGiven));
    std::printf("\n");
    if (r == 0) {
      const char* names[] = {"below 60 deg", "60 to 90 deg", "above 90 deg"};
      for (int b = 0; b < 3; ++b)
        std::printf("   tensors %-14s %3zu sites, assigned %.3f / %.3f\n", names[b], byAngle[b].size(),
                    median(byAngle[b]), mean(byAngle[b]));
    }
    std::fflush(stdout);
  }
  return 0;
}
