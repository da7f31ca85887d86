#pragma once
// Eigenvalues, and on request eigenvectors, of a small symmetric matrix by
// Jacobi rotations: each rotation in a (p, q) plane zeroes A(p, q), sweeps
// over every plane until the off-diagonal part is below 1e-30 or SWEEPS
// have run.
#include <array>
#include <cmath>
#include <cstddef>

namespace verify {

template <std::size_t N>
using SquareMatrix = std::array<std::array<double, N>, N>;

// VALUES unsorted, in the order of the columns of VECTORS (when given).
template <std::size_t N>
void symmetricEigen(SquareMatrix<N> a, std::array<double, N>& values, SquareMatrix<N>* vectors = nullptr,
                    int sweeps = 60) {
  if (vectors) {
    *vectors = SquareMatrix<N>{};
    for (std::size_t i = 0; i < N; ++i) (*vectors)[i][i] = 1.0;
  }
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    double off = 0.0;
    for (std::size_t p = 0; p < N; ++p)
      for (std::size_t q = p + 1; q < N; ++q) off += a[p][q] * a[p][q];
    if (off < 1e-30) break;
    for (std::size_t p = 0; p + 1 < N; ++p) {
      for (std::size_t q = p + 1; q < N; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (std::size_t k = 0; k < N; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < N; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        if (!vectors) continue;
        for (std::size_t k = 0; k < N; ++k) {
          const double vkp = (*vectors)[k][p], vkq = (*vectors)[k][q];
          (*vectors)[k][p] = c * vkp - s * vkq;
          (*vectors)[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  for (std::size_t i = 0; i < N; ++i) values[i] = a[i][i];
}

}  // namespace verify
