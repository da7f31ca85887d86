// Histogram of the angular deviations, one line per class.
#include "shared/constants.hpp"
#include "report/histogram.hpp"

#include <cmath>
#include <cstdint>

#include "layout/io.hpp"
#include "shared/histogram_classes.hpp"
#include "context/run_context.hpp"

namespace {

constexpr const float (&classe)[22] = histogram_classes::BOUND;

std::int32_t degrees(float bound) { return histogram_classes::boundDegrees(bound); }

}  // namespace

// For class k = 1..NCLASS, with p running over the ranked deviations:
//   the class holds ECART(p) for classe(k) <= ECART(p) < classe(k+1);
//   NBRE = running total of the data below classe(k+1);
//   then NUM(IORD(p)) for the data of the class, 27 to a line.
// The scan stops once every datum has been listed.
std::vector<HistogramClass> HISTO(RunContext& run, const DataInts& IORD, const DataReals& ECART, int N, int NCLASS) {
  layout::write(run.io, REPORT_UNIT,
                "(/,1X,'GAMME',9X,'NBRE',4X,'INDICE DES VALEURS DANS ',                               'CETTE GAMME',/)");
  // The bounds table holds 21 classes.
  const int NCL = NCLASS < 21 ? NCLASS : 21;
  std::int32_t numbers[capacity::DATA];
  int p = 1;
  std::int32_t cum = 0;
  std::vector<HistogramClass> classes;
  for (std::int32_t k = 1; k <= NCL; ++k) {
    if (p > N) return classes;
    const int start = p;
    while (p <= N && ECART(p) < classe[k]) ++p;
    cum = cum + (p - start);
    const std::int32_t lo = degrees(classe[k - 1]);
    const std::int32_t hi = degrees(classe[k]);
    int count = 0;
    for (int r = start; r <= p - 1; ++r) numbers[count++] = run.MODI1.NUM(IORD(r));
    classes.push_back(HistogramClass{lo, hi, classe[k - 1], classe[k], cum,
                                     std::vector<std::int32_t>(numbers, numbers + count)});
    if (count == 0) {
      layout::write(run.io, REPORT_UNIT, "(1X,I3,2X,I3,'-',I3,1X,I4,4X,27I4,/,22X,27I4)", k, lo, hi, cum);
    } else {
      layout::write(run.io, REPORT_UNIT, "(1X,I3,2X,I3,'-',I3,1X,I4,4X,27I4,/,22X,27I4)", k, lo, hi, cum,
                    layout::integers(numbers, count));
    }
  }
  return classes;
}
