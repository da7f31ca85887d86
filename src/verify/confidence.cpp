#include "verify/confidence.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "verify/local_search.hpp"
#include "verify/verification_search.hpp"
#include "verify/simplex.hpp"
#include "verify/stress_state.hpp"
#include "verify/symmetric_eigen.hpp"

namespace verify {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kDeg = 180.0 / std::numbers::pi;
// Data within this many robust spreads of the answer are inliers.
constexpr double kInlierCut = 2.5;
// E[x^2 | |x| < 3] / E[x^2] for a normal x: P(chi2_3 < 9) / P(chi2_1 < 9).
constexpr double kCutVariance = 0.91126;
// The median of |x| for a standard normal x.
constexpr double kMedianAbs = 0.674490;
// The standard deviation of a pull of kept outliers, as a share of the pull
// measured (set on synthetic sets with 10 % of outliers kept).
constexpr double kPullSpread = 0.25;

using Mat4 = std::array<std::array<double, 4>, 4>;

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// The root of an increasing F between LO and HI (F(LO) < 0 <= F(HI)) by
// regula falsi with the Illinois step, to TOLERANCE in the argument.
template <class F>
double increasingRoot(F f, double lo, double hi, double tolerance) {
  double flo = f(lo), fhi = f(hi);
  int side = 0;
  for (int i = 0; i < 60 && hi - lo > tolerance; ++i) {
    const double x = (lo * fhi - hi * flo) / (fhi - flo);
    const double fx = f(x);
    if (std::fabs(fx) < 1e-12) return x;
    if (fx < 0.0) {
      lo = x;
      flo = fx;
      if (side == -1) fhi *= 0.5;
      side = -1;
    } else {
      hi = x;
      fhi = fx;
      if (side == 1) flo *= 0.5;
      side = 1;
    }
  }
  return 0.5 * (lo + hi);
}

// The standard normal quantile of P in (0, 1).
double normalQuantile(double p) {
  double lo = -40.0, hi = 40.0;
  for (int i = 0; i < 200 && hi - lo > 1e-13; ++i) {
    const double mid = 0.5 * (lo + hi);
    (normalCdf(mid) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The quantile of Student's t with NU degrees of freedom at P in (1/2, 1):
// exact for one and two degrees of freedom, otherwise the expansion in 1/NU
// about the normal quantile z (Abramowitz and Stegun 26.7.5; within 0.3 %
// from three degrees of freedom on).
double studentQuantile(double p, double nu) {
  if (nu < 1.5) return std::tan(std::numbers::pi * (p - 0.5));
  if (nu < 2.5) return (2.0 * p - 1.0) / std::sqrt(2.0 * p * (1.0 - p));
  const double z = normalQuantile(p), z2 = z * z;
  const double g1 = (z2 + 1.0) * z / 4.0;
  const double g2 = ((5.0 * z2 + 16.0) * z2 + 3.0) * z / 96.0;
  const double g3 = (((3.0 * z2 + 19.0) * z2 + 17.0) * z2 - 15.0) * z / 384.0;
  const double g4 = ((((79.0 * z2 + 776.0) * z2 + 1482.0) * z2 - 1920.0) * z2 - 945.0) * z / 92160.0;
  return z + (g1 + (g2 + (g3 + g4 / nu) / nu) / nu) / nu;
}

// With a spread estimated from NU degrees of freedom, the radius holding P
// of a two-dimensional spread grows from sqrt(chi2_2(P)) to
// sqrt(2 F_2,NU(P)), F_2,NU(P) = NU/2 ((1 - P)^(-2/NU) - 1).
double coneWidening(double p, double nu) {
  const double f = 0.5 * nu * (std::pow(1.0 - p, -2.0 / nu) - 1.0);
  return std::sqrt(2.0 * f / (-2.0 * std::log(1.0 - p)));
}

// Inverse of a symmetric positive definite matrix by Gauss-Jordan with
// pivoting; false when a pivot falls below RELATIVE of the largest diagonal.
bool invert(Mat4 a, Mat4& inverse, double relative = 1e-12) {
  Mat4 b{};
  for (int i = 0; i < 4; ++i) b[i][i] = 1.0;
  double scale = 0.0;
  for (int i = 0; i < 4; ++i) scale = std::max(scale, std::fabs(a[i][i]));
  if (!(scale > 0.0)) return false;
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (!(std::fabs(a[p][c]) > relative * scale)) return false;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    const double d = a[c][c];
    for (int k = 0; k < 4; ++k) {
      a[c][k] /= d;
      b[c][k] /= d;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double m = a[r][c];
      if (m == 0.0) continue;
      for (int k = 0; k < 4; ++k) {
        a[r][k] -= m * a[c][k];
        b[r][k] -= m * b[c][k];
      }
    }
  }
  inverse = b;
  return true;
}

// Gradient of a datum's signed deviation with respect to a turn of the axes
// (rotation vector) and R, by central differences.
std::array<double, 4> gradient(const StressState& s, const SlipDatum& d) {
  constexpr double h = 1e-6;
  std::array<double, 4> g{};
  for (int j = 0; j < 4; ++j) {
    StressState plus = s, minus = s;
    if (j < 3) {
      // a turn of h about the j-th geographic axis, to first order: the
      // central difference cancels the second.
      for (int k = 0; k < 3; ++k) {
        Vec3 w{};
        w[j] = h;
        const Vec3 turn = cross(w, s.axes[k]);
        for (int i = 0; i < 3; ++i) {
          plus.axes[k][i] = s.axes[k][i] + turn[i];
          minus.axes[k][i] = s.axes[k][i] - turn[i];
        }
      }
    } else {
      plus.R += h;
      minus.R -= h;
    }
    double delta = signedDeviation(plus, d) - signedDeviation(minus, d);
    // The deviation is an angle: a step across +-pi wraps.
    if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    g[j] = delta / (2 * h);
  }
  return g;
}

// Shear stress on a plane, over sigma1 - sigma3 (the tensor's values 1, R, 0).
Vec3 shearOf(const StressState& s, const Vec3& n) {
  const Mat3 T = reducedTensor(s);
  Vec3 t{};
  for (int i = 0; i < 3; ++i) t[i] = dot(T[i], n);
  const double sn = dot(t, n);
  for (int i = 0; i < 3; ++i) t[i] -= sn * n[i];
  return t;
}

// Unit vectors across the line A.
void across(const Vec3& a, Vec3& e1, Vec3& e2) {
  const Vec3 helper = std::fabs(a[2]) < 0.9 ? Vec3{0.0, 0.0, 1.0} : Vec3{1.0, 0.0, 0.0};
  e1 = cross(a, helper);
  const double l = std::sqrt(dot(e1, e1));
  for (double& x : e1) x /= l;
  e2 = cross(a, e1);
}

double toDegrees(double radians) { return std::isfinite(radians) ? radians * kDeg : kInfinity; }

}  // namespace

double signedDeviation(const StressState& s, const SlipDatum& d) {
  const Vec3 tau = shearOf(s, d.normal);
  return std::atan2(dot(d.normal, cross(tau, d.slip)), dot(tau, d.slip));
}

double coneHalfAngle(double L1, double L2, double P) {
  if (!std::isfinite(L1) || !std::isfinite(L2)) return kInfinity;
  if (L1 < L2) std::swap(L1, L2);
  L2 = std::max(L2, 0.0);
  if (!(L1 > 0.0)) return 0.0;
  // P(r): the share of the spread within r of its centre, an integral over
  // the direction phi of the radial integral, exact for the normal density:
  //   P(r) = 1/(2 pi sqrt(L1 L2)) INT (1 - exp(-r^2 Q/2)) / Q dphi,
  //   Q = cos^2 phi / L1 + sin^2 phi / L2;
  // a spread along one direction only (L2 = 0) is one-dimensional.
  constexpr int n = 64;
  std::array<double, n> Q{};
  for (int i = 0; i < n; ++i) {
    const double phi = (i + 0.5) * 2.0 * std::numbers::pi / n;
    const double c = std::cos(phi), sn = std::sin(phi);
    Q[static_cast<std::size_t>(i)] = c * c / L1 + sn * sn / std::max(L2, 1e-300);
  }
  const auto share = [&](double r) {
    if (L2 <= 1e-14 * L1) return std::erf(r / std::sqrt(2.0 * L1));
    double sum = 0.0;
    for (const double q : Q) sum += -std::expm1(-0.5 * r * r * q) / q;
    return sum * (2.0 * std::numbers::pi / n) / (2.0 * std::numbers::pi * std::sqrt(L1 * L2));
  };
  if (share(std::numbers::pi / 2) < P) return kInfinity;
  const double hi = std::min(6.0 * std::sqrt(L1), std::numbers::pi / 2);
  return increasingRoot([&](double r) { return share(r) - P; }, 0.0, hi, 1e-8);
}

namespace {

// The linearised spread of the parameters (w, R) of a tensor fitted to
// data: their covariance and the degrees of freedom of its scale.
struct Spread {
  bool bounded = false;
  Mat4 C{};
  double nu = 0.0;
  double spread = 0.0;  // of one deviation, radians
  std::int32_t inliers = 0;
  double trimming = 1.0;
  std::vector<SlipDatum> inlierData;  // when the misfit keeps data beyond the inliers
};

// Far from the answer the misfit is no longer quadratic: where R nears 0 or
// 1, two axes turn almost freely in their plane. Along each principal
// direction of the spread, the misfit itself is followed out to where it
// has risen as much as its quadratic model (curvature H) says it rises two
// standard deviations out; a direction along which it rises more slowly is
// widened by as much (never narrowed). One along which it never rises that
// far (R at 0 lets sigma2 and sigma3 turn freely about sigma1) spreads two
// standard deviations to the farthest step: the axes it turns are then
// undetermined, while sigma1 and R keep the spread of the other directions.
void followMisfit(Mat4& C, const Mat4& H, SlipMisfit& f, const StressState& state) {
  std::array<double, 4> lambda{};
  Mat4 V;
  symmetricEigen<4>(C, lambda, &V);
  const double f0 = f(state);
  Mat4 out{};
  for (int j = 0; j < 4; ++j) {
    if (!(lambda[j] > 0.0)) continue;
    std::array<double, 4> v{};
    for (int i = 0; i < 4; ++i) v[i] = V[i][j];
    double q = 0.0;
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) q += v[a] * H[a][b] * v[b];
    double grow = 1.0;
    const double t0 = 2.0 * std::sqrt(lambda[j]);
    const double target = q * t0 * t0;
    // The farthest step worth taking: a right angle of turn, or R by 2.
    const double turn = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double limit = std::min(turn > 0.0 ? (std::numbers::pi / 2) / turn : kInfinity,
                                  std::fabs(v[3]) > 0.0 ? 2.0 / std::fabs(v[3]) : kInfinity);
    if (q > 0.0 && t0 < limit) {
      for (const double sign : {1.0, -1.0}) {
        const auto rise = [&](double t) {
          std::array<double, 4> x{};
          for (int i = 0; i < 4; ++i) x[i] = sign * t * v[i];
          return f(chartState(state, x)) - f0;
        };
        if (rise(t0) >= target) continue;
        double lo = t0, hi = t0;
        bool reached = false;
        while (hi < limit) {
          hi = std::min(hi * 1.5, limit);
          if (rise(hi) >= target) {
            reached = true;
            break;
          }
          lo = hi;
        }
        if (!reached) {
          // Free as far as the step goes (a right angle of turn, or R by
          // 2): the direction spreads that far, the others keep their own.
          grow = std::max(grow, limit / t0);
          break;
        }
        for (int i = 0; i < 8; ++i) {
          const double mid = 0.5 * (lo + hi);
          (rise(mid) >= target ? hi : lo) = mid;
        }
        grow = std::max(grow, hi / t0);
      }
    }
    const double l = lambda[j] * grow * grow;
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) out[a][b] += l * v[a] * v[b];
  }
  C = out;
}

Spread spreadOf(const std::vector<SlipDatum>& data, std::int32_t IND, const StressState& state) {
  Spread out;
  // Deviations of the data that carry a direction of shear (a plane with
  // almost none says nothing of the tensor's turn), a datum of weight w
  // counted w times.
  // A datum of unknown sense faces the way the tensor's shear goes (its
  // deviation as a line).
  std::vector<SlipDatum> facing = data;
  for (SlipDatum& d : facing) {
    if (d.senseKnown || std::fabs(signedDeviation(state, d)) <= std::numbers::pi / 2) continue;
    for (double& x : d.slip) x = -x;
  }
  std::vector<double> theta;
  std::vector<const SlipDatum*> used;
  for (const SlipDatum& d : facing) {
    const Vec3 tau = shearOf(state, d.normal);
    if (std::sqrt(dot(tau, tau)) < kWeakShear) continue;
    const double t = signedDeviation(state, d);
    for (std::int32_t w = 0; w < d.weight; ++w) {
      theta.push_back(t);
      used.push_back(&d);
    }
  }
  const std::size_t n = theta.size();
  if (n <= 4) return out;

  std::vector<double> absolute(n);
  for (std::size_t i = 0; i < n; ++i) absolute[i] = std::fabs(theta[i]);
  // The kept data: the IND smallest deviations (ties: data order).
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return absolute[a] < absolute[b]; });
  const double median = n % 2 ? absolute[order[n / 2]] : 0.5 * (absolute[order[n / 2 - 1]] + absolute[order[n / 2]]);
  const double s0 = median / kMedianAbs;
  // Each deviation's field weight multiplies its term; the kept data are
  // those whose better data weigh less than IND.
  std::size_t kept = 0;
  for (double before = 0.0; kept < n && before < IND; ++kept) before += used[order[kept]]->fieldWeight;
  std::size_t inliers = 0;
  while (inliers < n && absolute[order[inliers]] <= kInlierCut * s0) ++inliers;
  out.inliers = static_cast<std::int32_t>(inliers);

  std::size_t summed = kept;
  double variance = 0.0;
  if (kept < inliers && inliers > 4) {
    // Inliers trimmed: their robust spread, the information of them all,
    // and the trimmed estimator's wider variance.
    summed = inliers;
    double sum = 0.0;
    for (std::size_t i = 0; i < inliers; ++i) sum += used[order[i]]->fieldWeight * theta[order[i]] * theta[order[i]];
    variance = sum / ((static_cast<double>(inliers) - 4.0) * kCutVariance);
    const double q = static_cast<double>(kept) / static_cast<double>(inliers);
    const double z = normalQuantile(0.5 * (1.0 + q));
    const double phi = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi);
    out.trimming = 1.0 / std::max(q - 2.0 * z * phi, 1e-3);
    // The scale rests on the kept data's information.
    out.nu = static_cast<double>(kept) - 4.0;
  } else {
    if (kept <= 4) return out;
    double sum = 0.0;
    for (std::size_t i = 0; i < kept; ++i) sum += used[order[i]]->fieldWeight * theta[order[i]] * theta[order[i]];
    variance = sum / (static_cast<double>(kept) - 4.0);
    out.nu = static_cast<double>(kept) - 4.0;
    if (kept > inliers) {
      // The misfit keeps data beyond the inliers: they pull the answer.
      for (std::size_t i = 0; i < inliers; ++i) {
        out.inlierData.push_back(*used[order[i]]);
        out.inlierData.back().weight = 1;
      }
    }
  }
  if (out.nu < 1.0) return out;
  out.spread = std::sqrt(variance);

  // The information of the data the spread rests on, and the curvature of
  // the misfit (the kept data) that the nonlinearity is measured against.
  Mat4 information{};
  std::vector<SlipDatum> basis;
  for (std::size_t r = 0; r < summed; ++r) {
    const std::array<double, 4> g = gradient(state, *used[order[r]]);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) information[a][b] += used[order[r]]->fieldWeight * g[a] * g[b];
    basis.push_back(*used[order[r]]);
    basis.back().weight = 1;
  }
  if (!invert(information, out.C)) return out;
  for (auto& row : out.C)
    for (double& x : row) x *= variance * out.trimming;
  // The misfit of the data the spread rests on, all of them summed: the
  // shape of the model, apart from the trimming's own jumps.
  SlipMisfit f(std::move(basis), 0);
  followMisfit(out.C, information, f, state);
  for (const auto& row : out.C)
    for (double x : row)
      if (!std::isfinite(x)) return out;
  out.bounded = true;
  return out;
}

// The radius about the origin that holds P of a two-dimensional normal
// spread centred at (b1, b2) with covariance S: the share within r is
// integrated in polar coordinates about the origin (midpoint rule), then
// bisected. Without a shift, coneHalfAngle's exact one-dimensional form.
double shiftedRadius(double b1, double b2, const double S[2][2], double P) {
  const double det = S[0][0] * S[1][1] - S[0][1] * S[1][0];
  const double mean = 0.5 * (S[0][0] + S[1][1]);
  const double half = std::sqrt(0.25 * (S[0][0] - S[1][1]) * (S[0][0] - S[1][1]) + S[0][1] * S[0][1]);
  if (b1 == 0.0 && b2 == 0.0) return coneHalfAngle(mean + half, std::max(mean - half, 0.0), P);
  // A spread along one line (or none) is widened slightly to keep the
  // density finite; the radius is then set by the shift.
  const double floor = 1e-12 + 1e-6 * mean;
  const double a = S[0][0] + floor, d = S[1][1] + floor, c = S[0][1];
  const double D = a * d - c * c;
  (void)det;
  const double norm = 1.0 / (2.0 * std::numbers::pi * std::sqrt(D));
  const auto share = [&](double r) {
    constexpr int nPhi = 64, nRho = 32;
    double sum = 0.0;
    for (int i = 0; i < nPhi; ++i) {
      const double phi = (i + 0.5) * 2.0 * std::numbers::pi / nPhi;
      const double u1 = std::cos(phi), u2 = std::sin(phi);
      for (int j = 0; j < nRho; ++j) {
        const double rho = (j + 0.5) * r / nRho;
        const double x1 = rho * u1 - b1, x2 = rho * u2 - b2;
        const double q = (d * x1 * x1 - 2.0 * c * x1 * x2 + a * x2 * x2) / D;
        sum += std::exp(-0.5 * q) * rho;
      }
    }
    return sum * norm * (2.0 * std::numbers::pi / nPhi) * (r / nRho);
  };
  double hi = std::hypot(b1, b2) + 6.0 * std::sqrt(mean + half);
  if (hi > std::numbers::pi / 2) {
    if (share(std::numbers::pi / 2) < P) return kInfinity;
    hi = std::numbers::pi / 2;
  }
  return increasingRoot([&](double r) { return share(r) - P; }, 0.0, hi, 1e-9);
}

double shiftedWidth(double shift, double sd, double P) {
  if (!(sd > 0.0)) return std::fabs(shift);
  const auto share = [&](double w) { return normalCdf((w - shift) / sd) - normalCdf((-w - shift) / sd); };
  return increasingRoot([&](double w) { return share(w) - P; }, 0.0, std::fabs(shift) + 10.0 * sd, 1e-12);
}

// Cones and intervals about STATE of a spread made about CENTRE (the same
// tensor, or the one the answer was pulled from): the radii that hold the
// probability of the spread carried to the centre.
void fill(Confidence& c, const Spread& sp, const StressState& state, const StressState& centre) {
  const bool same = &centre == &state;
  for (int k = 0; k < 3; ++k) {
    // The axis moves by w x a_k: across it, by (a_k x e_j) . w.
    Vec3 e[2];
    across(state.axes[k], e[0], e[1]);
    double M[2][3];
    for (int j = 0; j < 2; ++j) {
      const Vec3 row = cross(state.axes[k], e[j]);
      for (int i = 0; i < 3; ++i) M[j][i] = row[i];
    }
    double S[2][2] = {};
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) S[a][b] += M[a][i] * sp.C[i][j] * M[b][j];
    // Where the centre's axis lies across the answer's (as lines).
    Vec3 a = centre.axes[k];
    if (dot(a, state.axes[k]) < 0.0) a = {-a[0], -a[1], -a[2]};
    const double b1 = same ? 0.0 : dot(a, e[0]), b2 = same ? 0.0 : dot(a, e[1]);
    // The pull is itself measured: the clean tensor may still lean toward
    // the answer. Its uncertainty, a share of the pull, lies along it.
    S[0][0] += kPullSpread * kPullSpread * b1 * b1;
    S[0][1] += kPullSpread * kPullSpread * b1 * b2;
    S[1][0] += kPullSpread * kPullSpread * b1 * b2;
    S[1][1] += kPullSpread * kPullSpread * b2 * b2;
    for (const double p : {0.68, 0.95}) {
      // The scale's own uncertainty widens the spread as Student's t does.
      const double w = coneWidening(p, sp.nu);
      const double Sw[2][2] = {{S[0][0] * w * w, S[0][1] * w * w}, {S[1][0] * w * w, S[1][1] * w * w}};
      double deg = toDegrees(shiftedRadius(b1, b2, Sw, p));
      if (deg >= 90.0) deg = kInfinity;
      (p == 0.68 ? c.cone68Deg : c.cone95Deg)[k] = deg;
    }
  }
  const double pullR = kPullSpread * (centre.R - state.R);
  const double sdR = std::sqrt(std::max(sp.C[3][3], 0.0) + pullR * pullR);
  const double t68 = studentQuantile(0.84, sp.nu) / normalQuantile(0.84);
  const double t95 = studentQuantile(0.975, sp.nu) / normalQuantile(0.975);
  const double w68 = shiftedWidth(centre.R - state.R, sdR * t68, 0.68);
  const double w95 = shiftedWidth(centre.R - state.R, sdR * t95, 0.95);
  c.R68[0] = std::clamp(state.R - w68, 0.0, 1.0);
  c.R68[1] = std::clamp(state.R + w68, 0.0, 1.0);
  c.R95[0] = std::clamp(state.R - w95, 0.0, 1.0);
  c.R95[1] = std::clamp(state.R + w95, 0.0, 1.0);
}

}  // namespace

Confidence linearisedConfidence(const std::vector<SlipDatum>& data, std::int32_t IND, const StressState& state) {
  Confidence c;
  c.method = "linearised";
  for (int k = 0; k < 3; ++k) c.cone68Deg[k] = c.cone95Deg[k] = kInfinity;
  c.R68[0] = c.R95[0] = 0.0;
  c.R68[1] = c.R95[1] = 1.0;
  const Spread sp = spreadOf(data, IND, state);
  c.spreadDeg = sp.spread * kDeg;
  c.inliers = sp.inliers;
  c.trimmingFactor = sp.trimming;
  if (!sp.bounded) return c;
  if (sp.inlierData.size() <= 4) {
    fill(c, sp, state, state);
    return c;
  }
  // Outliers in the misfit: the answer sits where they pulled it. The
  // tensor that the best-fitting inliers' number of data gives, found over
  // all the data (a trimmed misfit chooses its data itself, not about the
  // pulled answer), and its spread, carried back to the answer by the pull.
  const auto inliers = static_cast<std::int32_t>(sp.inlierData.size());
  std::int32_t count = inliers;
  SlipMisfit trimmed(data, count);
  StressState clean = verificationSearch(trimmed, {state}).minima.front().state;
  Spread inner = spreadOf(data, count, clean);
  for (int again = 0; again < 2 && inner.bounded && inner.inliers > 4 && inner.inliers < count; ++again) {
    count = inner.inliers;
    // A few data fewer move the minimum little: refined from where it was.
    SlipMisfit fewer(data, count);
    clean = refine(fewer, clean, {0.03, 1e-4, 800, 4}).state;
    inner = spreadOf(data, count, clean);
  }
  if (!inner.bounded) return c;
  std::int32_t total = 0;
  for (const SlipDatum& d : data) total += d.weight;
  c.pullingData = std::min(IND > 0 ? IND : total, total) - inliers;
  for (int k = 0; k < 3; ++k) c.pullDeg[k] = lineAngleDeg(clean.axes[k], state.axes[k]);
  c.pullR = state.R - clean.R;
  fill(c, inner, state, clean);
  return c;
}

void conesOfErrors(const AnswerErrors& e, const TensorBlock& answer, double cone68[3], double cone95[3]) {
  for (int k = 0; k < 3; ++k) {
    const double across = e.azimuthDeg[k] * std::cos(static_cast<double>(answer.sigma[k].plunge) / kDeg) / kDeg;
    const double down = e.plungeDeg[k] / kDeg;
    cone68[k] = toDegrees(coneHalfAngle(across * across, down * down, 0.68));
    cone95[k] = toDegrees(coneHalfAngle(across * across, down * down, 0.95));
  }
}

}  // namespace verify
