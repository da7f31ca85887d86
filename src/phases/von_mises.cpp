#include "phases/von_mises.hpp"

#include <cmath>

namespace phases {

namespace {

constexpr double kSeriesBelow = 20.0;

// I0(k) and I1(k) by their power series (k < 20: every term is finite and the
// sum converges in fewer than 60 terms).
void besselSeries(double k, double& i0, double& i1) {
  const double q = 0.25 * k * k;
  double t0 = 1.0, t1 = 0.5 * k;
  i0 = t0;
  i1 = t1;
  for (int m = 1; m < 200; ++m) {
    t0 *= q / (static_cast<double>(m) * m);
    t1 *= q / (static_cast<double>(m) * (m + 1));
    i0 += t0;
    i1 += t1;
    if (t0 < 1e-17 * i0 && t1 < 1e-17 * i1) break;
  }
}

// I_nu(k) exp(-k) sqrt(2 pi k) for large k, mu = 4 nu^2:
//   1 - (mu - 1)/(8k) + (mu - 1)(mu - 9)/(2! (8k)^2) - (mu - 1)(mu - 9)(mu - 25)/(3! (8k)^3) + ...
double asymptoticFactor(double mu, double k) {
  double term = 1.0, sum = 1.0;
  for (int j = 1; j <= 6; ++j) {
    const double odd = 2.0 * j - 1.0;
    term *= -(mu - odd * odd) / (j * 8.0 * k);
    sum += term;
  }
  return sum;
}

}  // namespace

double logScaledBesselI0(double k) {
  if (k < kSeriesBelow) {
    double i0 = 0, i1 = 0;
    besselSeries(k, i0, i1);
    return std::log(i0) - k;
  }
  return std::log(asymptoticFactor(0.0, k)) - 0.5 * std::log(2.0 * kPi * k);
}

double meanCosine(double k) {
  if (k <= 0.0) return 0.0;
  if (k < kSeriesBelow) {
    double i0 = 0, i1 = 0;
    besselSeries(k, i0, i1);
    return i1 / i0;
  }
  return asymptoticFactor(4.0, k) / asymptoticFactor(0.0, k);
}

double concentrationOf(double rho, double kMax) {
  if (!(rho > 0.0)) return 0.0;
  if (meanCosine(kMax) <= rho) return kMax;
  // A(k) increases with k: bisection on log k between 1e-6 and kMax.
  double lo = std::log(1e-6), hi = std::log(kMax);
  if (meanCosine(1e-6) >= rho) return 1e-6;
  for (int it = 0; it < 64; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (meanCosine(std::exp(mid)) < rho) lo = mid;
    else hi = mid;
  }
  return std::exp(0.5 * (lo + hi));
}

double logDensity(double c, double k) { return k * (c - 1.0) - logScaledBesselI0(k) - std::log(kPi); }

}  // namespace phases
