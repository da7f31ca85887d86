#pragma once
// Azimuth of the maximum horizontal compressive stress (SHmax).
#include <optional>

struct TensorBlock;

namespace analysis {

// Two horizontal principal values closer than this fraction of the size of the
// deviatoric tensor (its Frobenius norm, between 0.71 and 0.82 times
// sigma1 - sigma3) leave SHmax undefined. At that distance a rounding of the
// single-precision tensor (about 6e-8) still moves the azimuth by less than
// 0.05 degree.
inline constexpr double kShmaxTolerance = 1e-4;

// SHmax of the tensor T (rows and columns x east, y north, z up; compression
// positive, so that sigma 1 is the largest value), in degrees clockwise from
// north in [0, 180); empty when the horizontal principal values are equal
// within the tolerance, or when T holds a value that is not finite.
std::optional<double> shmaxAzimuth(const double (&T)[3][3], double tolerance = kShmaxTolerance);
// The same for the tensor of a results block.
std::optional<double> shmaxAzimuth(const TensorBlock& block, double tolerance = kShmaxTolerance);

}  // namespace analysis
