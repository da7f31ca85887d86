/*
 * Splits the ranked deviations ECART(1..N) into histogram classes in one pass, with p only moving
 * forward, so ECART must be ascending. Each class keeps its bounds in degrees and raw, a running
 * total, and the NUM of its data through IORD.
 */
#include "model/histogram_classes.hpp"

#include <cstdint>

#include "shared/histogram_classes.hpp"
#include "shared/run_state.hpp"

namespace model {

std::vector<HistogramClass> histogramClasses(const RunState& run, const DataInts& IORD, const DataReals& ECART, int N,
                                             int NCLASS) {
  const float* const classe = histogram_classes::BOUND;
  const int NCL = NCLASS < histogram_classes::COUNT ? NCLASS : histogram_classes::COUNT;
  int p = 1;
  std::int32_t cum = 0;
  std::vector<HistogramClass> classes;
  for (std::int32_t k = 1; k <= NCL; ++k) {
    // Classes after the last datum are left out. Data at or above the last bound used fall in no
    // class.
    if (p > N) return classes;
    const int start = p;
    while (p <= N && ECART(p) < classe[k]) ++p;
    cum = cum + (p - start);
    HistogramClass c{histogram_classes::boundDegrees(classe[k - 1]), histogram_classes::boundDegrees(classe[k]),
                     classe[k - 1], classe[k], cum, {}};
    for (int r = start; r <= p - 1; ++r) c.numbers.push_back(run.MODI1.NUM(IORD(r)));
    classes.push_back(std::move(c));
  }
  return classes;
}

}  // namespace model
