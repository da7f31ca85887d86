#pragma once
// A reduced stress tensor as the verification search handles it, in double:
// a right-handed orthonormal frame of principal axes and the ratio R.
//
//   T = a1 a1^T + R a2 a2^T        (sigma 1 = 1, sigma 2 = R, sigma 3 = 0)
//
// T differs from the program's reduced tensor by a multiple of the identity
// only, so that every plane's shear direction is the same. R may be any real
// during a search (the tensor is still defined); canonical() relabels the
// axes so that R lies in [0, 1].
#include <array>

struct TensorBlock;

namespace verify {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

struct StressState {
  Mat3 axes{};  // axes[k]: unit vector of sigma k+1 (x east, y north, z up)
  double R = 0.5;
};

double dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);

// T = a1 a1^T + R a2 a2^T.
Mat3 reducedTensor(const StressState& s);

// The same tensor with its axes labelled by decreasing principal value
// (values 1, R, 0 sorted), R' = (v2 - v3)/(v1 - v3) in [0, 1], and the frame
// made right-handed by turning sigma 3 if needed.
StressState canonical(const StressState& s);

// Frame of the unit quaternion q = (w, x, y, z): rows of its rotation matrix.
Mat3 quaternionFrame(const std::array<double, 4>& q);

// The frame turned by the rotation vector w (Rodrigues: angle |w| about
// w/|w|): a_k' = cos t a_k + sin t (u x a_k) + (1 - cos t)(u . a_k) u.
Mat3 rotated(const Mat3& axes, const Vec3& w);

// Angle between two lines, degrees: acos(|u . v|) for unit u, v.
double lineAngleDeg(const Vec3& u, const Vec3& v);

// Distance between two tensors: the Frobenius norm of the difference of
// their deviatoric parts, each in canonical form (sigma1 - sigma3 = 1).
// A turn of d radians of the axes of a tensor with R = 0.5 moves it by
// about 1.2 d; a change of R by d moves it by 0.8 d.
double tensorDistance(const StressState& a, const StressState& b);

// The tensor of a results block: its axes (made orthonormal and
// right-handed) and its ratio.
StressState fromBlock(const TensorBlock& b);

// A results block for a tensor (canonical form): Euler angles of the
// program's rotation matrix (row 3 = (sin PSI sin TETA, -cos PSI sin TETA,
// cos TETA), row 1 z = sin TETA sin PHI, row 2 z = sin TETA cos PHI),
// principal values ((2 - R)/3, (2R - 1)/3, -(1 + R)/3), axes turned
// downward with their azimuth and plunge, T = SUM_k SIGMA(k) a_k a_k^T.
TensorBlock toBlock(const StressState& s, double misfitBest, double misfitAll);

// Azimuth (clockwise from north, [0, 360), 0 for a vertical line) and plunge
// (below the horizontal) of a line, degrees.
void lineAngles(const Vec3& v, double& azimuth, double& plunge);

}  // namespace verify
