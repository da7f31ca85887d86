/*
 * Builds the orientation tensor of the plane normals, each normal counted by its weight and the
 * sum divided by the total weight, and returns its eigenvalues in decreasing order.
 */
#include "verify/plane_spread.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "verify/symmetric_eigen.hpp"

namespace verify {

std::array<double, 3> symmetricEigenvalues(Mat3 A) {
  std::array<double, 3> e{};
  symmetricEigen<3>(A, e, nullptr, 50);
  std::sort(e.begin(), e.end(), std::greater<double>());
  return e;
}

std::array<double, 3> normalEigenvalues(const std::vector<SlipDatum>& data) {
  Mat3 M{};
  double total = 0.0;
  for (const SlipDatum& d : data) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) M[i][j] += d.weight * d.normal[i] * d.normal[j];
    total += d.weight;
  }
  // With no weight at all, zeros are returned instead of dividing by zero.
  if (total == 0.0) return {0.0, 0.0, 0.0};
  for (auto& row : M)
    for (double& m : row) m /= total;
  return symmetricEigenvalues(M);
}

}  // namespace verify
