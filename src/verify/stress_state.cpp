/*
 * Geometry of a reduced stress tensor, held as a right-handed frame of unit axes with the values
 * 1, R and 0 on them. canonical reorders the axes so the values decrease, which brings R into [0,
 * 1]; tensorDistance and toBlock both work from that form. rotated turns a frame by a rotation
 * vector and restores orthonormality, and fromBlock and toBlock convert to and from a TensorBlock
 * of Euler angles, axis trends and plunges, and deviatoric tensor.
 */
#include "verify/stress_state.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/run_result.hpp"
#include "shared/space_vector.hpp"

namespace verify {

namespace {

Vec3 scaled(const Vec3& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 normalised(const Vec3& a) { return scaled(a, 1.0 / std::sqrt(dot(a, a))); }

// Deviatoric part of the canonical tensor: T - (1 + R)/3 I.
Mat3 deviatoric(const StressState& s) {
  const StressState c = canonical(s);
  Mat3 T = reducedTensor(c);
  // For unit orthogonal axes the trace of T is 1 + R, so subtracting a third of it leaves a
  // trace-free part. Canonicalising first means that R = 1.5, and R = 2/3 with the first two axes
  // swapped, give the same matrix.
  const double mean = (1.0 + c.R) / 3.0;
  for (int i = 0; i < 3; ++i) T[i][i] -= mean;
  return T;
}

}  // namespace

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The tensor is a sum of a a^T terms, so the sign of an axis never matters, and the third axis,
// whose value is 0, adds nothing.
Mat3 reducedTensor(const StressState& s) {
  Mat3 T{};
  const Vec3& a1 = s.axes[0];
  const Vec3& a2 = s.axes[1];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[i][j] = a1[i] * a1[j] + s.R * a2[i] * a2[j];
  return T;
}

StressState canonical(const StressState& s) {
  const double v[3] = {1.0, s.R, 0.0};
  int order[3] = {0, 1, 2};
  // Decreasing value, ties kept in label order.
  std::stable_sort(order, order + 3, [&](int a, int b) { return v[a] > v[b]; });
  StressState c;
  for (int k = 0; k < 3; ++k) c.axes[k] = s.axes[order[k]];
  // For example, R = -0.5 gives values {1, -0.5, 0} and order {0, 2, 1}, so the third axis moves
  // to second place and R becomes (0 + 0.5) / (1 + 0.5) = 1/3.
  c.R = (v[order[1]] - v[order[2]]) / (v[order[0]] - v[order[2]]);
  // A reorder can leave the frame left-handed; negating the last axis restores the handedness
  // without changing the tensor.
  if (dot(cross(c.axes[0], c.axes[1]), c.axes[2]) < 0.0) c.axes[2] = scaled(c.axes[2], -1.0);
  return c;
}

Mat3 quaternionFrame(const std::array<double, 4>& q) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

Mat3 rotated(const Mat3& axes, const Vec3& w) {
  const double t = std::sqrt(dot(w, w));
  // With no turn, the frame comes back as given and is not renormalised.
  if (t == 0.0) return axes;
  const Vec3 u = scaled(w, 1.0 / t);
  const double c = std::cos(t), s = std::sin(t);
  Mat3 out;
  for (int k = 0; k < 3; ++k) {
    const Vec3& a = axes[k];
    const Vec3 ua = cross(u, a);
    const double ud = dot(u, a) * (1.0 - c);
    // This is the Rodrigues formula: a cos t + (u x a) sin t + u (u . a)(1 - cos t).
    for (int i = 0; i < 3; ++i) out[k][i] = c * a[i] + s * ua[i] + ud * u[i];
  }
  // Keep the frame orthonormal against the slow drift of many turns.
  out[0] = normalised(out[0]);
  out[1] = normalised(minus(out[1], scaled(out[0], dot(out[0], out[1]))));
  out[2] = cross(out[0], out[1]);
  return out;
}

double lineAngleDeg(const Vec3& u, const Vec3& v) {
  return space::lineAngleDeg({u[0], u[1], u[2]}, {v[0], v[1], v[2]});
}

double tensorDistance(const StressState& a, const StressState& b) {
  const Mat3 A = deviatoric(a), B = deviatoric(b);
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += (A[i][j] - B[i][j]) * (A[i][j] - B[i][j]);
  return std::sqrt(sum);
}

StressState fromBlock(const TensorBlock& b) {
  StressState s;
  Vec3 a1{b.axes[0][0], b.axes[0][1], b.axes[0][2]};
  Vec3 a2{b.axes[1][0], b.axes[1][1], b.axes[1][2]};
  a1 = normalised(a1);
  a2 = normalised(minus(a2, scaled(a1, dot(a1, a2))));
  s.axes = {a1, a2, cross(a1, a2)};
  s.R = b.ratio;
  return s;
}

void lineAngles(const Vec3& v, double& azimuth, double& plunge) {
  const space::Line line = space::lineOf({v[0], v[1], v[2]});
  azimuth = line.trend;
  plunge = line.plunge;
}

TensorBlock toBlock(const StressState& state, double misfitBest, double misfitAll) {
  const StressState s = canonical(state);
  const Mat3& A = s.axes;
  TensorBlock b;
  const double TETA = std::acos(std::clamp(A[2][2], -1.0, 1.0));
  double PSI, PHI;
  if (std::fabs(A[2][2]) >= 1.0 - 1e-15) {
    // sin TETA = 0: row 1 = (cos(PSI +- PHI), sin(PSI +- PHI), 0); take PHI = 0.
    PHI = 0.0;
    PSI = std::atan2(A[0][1], A[0][0]);
  } else {
    PSI = std::atan2(A[2][0], -A[2][1]);
    PHI = std::atan2(A[0][2], A[1][2]);
  }
  b.PSI = static_cast<float>(PSI);
  b.TETA = static_cast<float>(TETA);
  b.PHI = static_cast<float>(PHI);
  b.R = static_cast<float>(s.R);
  // These are the values 1, R and 0 less their mean (1 + R)/3, so their sum is 0; R = 0.5 gives
  // 0.5, 0 and -0.5.
  const double SIGMA[3] = {(2.0 - s.R) / 3.0, (2.0 * s.R - 1.0) / 3.0, (1.0 + s.R) / -3.0};
  for (int k = 0; k < 3; ++k) {
    // Each axis is reported with a z component that is zero or negative.
    const Vec3 d = A[k][2] > 0.0 ? scaled(A[k], -1.0) : A[k];
    double azimuth, plunge;
    lineAngles(d, azimuth, plunge);
    b.sigma[k] = PrincipalAxis{static_cast<float>(SIGMA[k]), static_cast<float>(azimuth),
                               static_cast<float>(plunge)};
    for (int i = 0; i < 3; ++i) b.axes[k][i] = static_cast<float>(d[i]);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double t = 0.0;
      for (int k = 0; k < 3; ++k) t += SIGMA[k] * A[k][i] * A[k][j];
      b.T[i][j] = static_cast<float>(t);
    }
  }
  b.ratio = static_cast<float>(s.R);
  b.misfitBest = static_cast<float>(misfitBest);
  b.misfitAll = static_cast<float>(misfitAll);
  return b;
}

}  // namespace verify
