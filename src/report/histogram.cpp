// Histogram of the angular deviations, one line per class.
#include "report/histogram.hpp"

#include <cstdint>

#include "layout/io.hpp"
#include "model/histogram_classes.hpp"
#include "context/run_context.hpp"

using namespace model;

namespace report {

// The classes from the model, one line each: class, bounds in whole
// degrees, running total, then the numbers of the data of the class, 27 to
// a line.
std::vector<HistogramClass> HISTO(RunContext& run, const DataInts& IORD, const DataReals& ECART, int N, int NCLASS) {
  layout::write(run.io, REPORT_UNIT,
                "(/,1X,'GAMME',9X,'NBRE',4X,'INDICE DES VALEURS DANS ',                               'CETTE GAMME',/)");
  std::vector<HistogramClass> classes = model::histogramClasses(run, IORD, ECART, N, NCLASS);
  std::int32_t k = 0;
  for (const HistogramClass& c : classes) {
    ++k;
    if (c.numbers.empty()) {
      layout::write(run.io, REPORT_UNIT, "(1X,I3,2X,I3,'-',I3,1X,I4,4X,27I4,/,22X,27I4)", k, c.lowDeg, c.highDeg,
                    c.cumulative);
    } else {
      layout::write(run.io, REPORT_UNIT, "(1X,I3,2X,I3,'-',I3,1X,I4,4X,27I4,/,22X,27I4)", k, c.lowDeg, c.highDeg,
                    c.cumulative, layout::integers(c.numbers.data(), static_cast<int>(c.numbers.size())));
    }
  }
  return classes;
}

}  // namespace report
