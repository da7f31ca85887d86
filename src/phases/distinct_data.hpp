#pragma once
// The data as the separation sees them: every distinct datum once, in a fixed
// order of their vectors, with the number of times it counts. Rows that repeat
// a datum add to its weight, and the weights are divided by their greatest
// common divisor: the order of the rows, and a duplication of every row,
// change nothing the separation computes.
#include <vector>

#include "verify/slip_misfit.hpp"

namespace phases {

struct DistinctData {
  std::vector<verify::SlipDatum> data;  // distinct, sorted by (normal, slip); weight >= 0
  std::vector<int> indexOfRow;          // per input row: its datum in 'data'
  double total = 0.0;                   // sum of the weights
};

// Rows of weight 0 or less keep a datum of weight 0: it is assigned like the
// others but weighs nothing in the fit.
DistinctData distinctData(const std::vector<verify::SlipDatum>& rows);

}  // namespace phases
