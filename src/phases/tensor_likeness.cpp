/*
 * Measures how alike two stress states are: each is reduced to a unit deviatoric tensor, and the
 * angle between the two comes from their double dot product.
 */
#include "phases/tensor_likeness.hpp"

#include <algorithm>
#include <cmath>

namespace phases {

namespace {

verify::Mat3 unitDeviatoric(const verify::StressState& s) {
  verify::Mat3 T = verify::reducedTensor(s);
  const double mean = (T[0][0] + T[1][1] + T[2][2]) / 3.0;
  // Removing the mean of the diagonal drops the isotropic part, leaving only the tensor's shape
  // and orientation.
  for (int i = 0; i < 3; ++i) T[i][i] -= mean;
  double norm = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) norm += T[i][j] * T[i][j];
  norm = std::sqrt(norm);
  // A zero-norm tensor stays zero, so c is 0 and its angle with any tensor is 90 degrees.
  if (norm > 0.0)
    for (auto& row : T)
      for (double& v : row) v /= norm;
  return T;
}

}  // namespace

double deviatoricAngleDeg(const verify::StressState& a, const verify::StressState& b) {
  const verify::Mat3 A = unitDeviatoric(a), B = unitDeviatoric(b);
  double c = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c += A[i][j] * B[i][j];
  // The clamp keeps rounding past ±1 out of acos.
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

}  // namespace phases
