#include "verify/plane_spread.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace verify {

std::array<double, 3> symmetricEigenvalues(Mat3 A) {
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = A[0][1] * A[0][1] + A[0][2] * A[0][2] + A[1][2] * A[1][2];
    if (off < 1e-30) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (A[p][q] == 0.0) continue;
        // Rotation in the (p, q) plane that zeroes A(p, q).
        const double theta = (A[q][q] - A[p][p]) / (2.0 * A[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = A[k][p], akq = A[k][q];
          A[k][p] = c * akp - s * akq;
          A[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = A[p][k], aqk = A[q][k];
          A[p][k] = c * apk - s * aqk;
          A[q][k] = s * apk + c * aqk;
        }
      }
    }
  }
  std::array<double, 3> e{A[0][0], A[1][1], A[2][2]};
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
  if (total == 0.0) return {0.0, 0.0, 0.0};
  for (auto& row : M)
    for (double& m : row) m /= total;
  return symmetricEigenvalues(M);
}

}  // namespace verify
