#pragma once
// The data as the separation sees them: every distinct datum once, in a fixed
// order of their vectors, with the mass it counts for. A row counts for its
// count (verify::SlipDatum::weight, its copies) times its field weight (a
// table's weight or quality): a row of weight w counts as w rows. Rows that
// repeat a datum add to its mass. The masses are then taken in their common
// measure: divided by the largest unit of which each is a whole multiple
// (the unit one q-th of the smallest mass, q from 1 to kLargestDivision;
// 0.25 for the weights 1, 0.75, 0.5, 0.25 of the quality ranks), or by the
// smallest mass when there is no such unit. The order of the rows, a
// duplication of every row and a scaling of every weight change nothing the
// separation computes.
#include <vector>

#include "verify/slip_misfit.hpp"

namespace phases {

// The finest division of the smallest mass the common measure looks for.
inline constexpr int kLargestDivision = 12;

struct DistinctData {
  // Distinct, sorted by (normal, slip); each weight 1 (0 for a mass of 0) and
  // its mass in fieldWeight, so that verify::massOf gives it.
  std::vector<verify::SlipDatum> data;
  std::vector<int> indexOfRow;  // per input row: its datum in 'data'
  double total = 0.0;           // sum of the masses
};

// Rows of weight 0 or less keep a datum of mass 0: it is assigned like the
// others but weighs nothing in the fit.
DistinctData distinctData(const std::vector<verify::SlipDatum>& rows);

}  // namespace phases
