#pragma once
// How alike the planes of a data set are: the orientation tensor of their
// normals,
//   M = (1/n) SUM n n^T,   eigenvalues l1 >= l2 >= l3, l1 + l2 + l3 = 1.
// Parallel planes give l1 = 1; normals spread evenly over a cone of
// half-angle a about their mean give l1 = 1 - (1 - cos a)(2 + cos a)/3
// (about 1 - a^2/2 for small a). One plane orientation constrains only one
// combination of the four parameters: the tensor needs l1 well below 1.
#include <array>
#include <vector>

#include "verify/slip_misfit.hpp"

namespace verify {

// Above this largest eigenvalue the planes are too alike to constrain the
// tensor: the normals then lie, on average, within about 18 degrees of one
// direction (mean sin^2 of their angle to it below 0.1).
inline constexpr double kPlanesAlike = 0.9;

// Eigenvalues of the normals' orientation tensor, decreasing (each datum
// counted by its weight).
std::array<double, 3> normalEigenvalues(const std::vector<SlipDatum>& data);

// Eigenvalues of a symmetric 3 x 3 matrix, decreasing (Jacobi rotations).
std::array<double, 3> symmetricEigenvalues(Mat3 A);

}  // namespace verify
