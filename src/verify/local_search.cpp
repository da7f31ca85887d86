#include "verify/local_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace verify {

namespace {

using Point = std::array<double, 4>;

StressState at(const StressState& base, const Point& x) {
  StressState s;
  s.axes = rotated(base.axes, {x[0], x[1], x[2]});
  s.R = base.R + x[3];
  return s;
}

// One Nelder-Mead descent from x = 0 (reflection 1, expansion 2, contraction
// 1/2, shrink 1/2). Returns the best vertex and its misfit.
struct Descent {
  Point best{};
  double misfit = 0.0;
  bool known = false;
};

// Whether s, of misfit fs, lies within 'near' of a known minimum no higher.
bool nearKnown(const StressState& s, double fs, const std::vector<LocalMinimum>& known, double near) {
  return std::any_of(known.begin(), known.end(),
                     [&](const LocalMinimum& k) { return k.misfit <= fs && tensorDistance(k.state, s) < near; });
}

Descent nelderMead(SlipMisfit& f, const StressState& base, double f0, double step, double tolerance,
                   std::int32_t& budget, const std::vector<LocalMinimum>& known, double near) {
  constexpr int n = 4;
  std::array<Point, n + 1> x{};
  std::array<double, n + 1> fx{};
  fx[0] = f0;
  for (int i = 0; i < n; ++i) {
    x[i + 1][i] = step;
    fx[i + 1] = f(at(base, x[i + 1]));
    --budget;
  }
  const auto eval = [&](const Point& p) {
    --budget;
    return f(at(base, p));
  };
  std::array<int, n + 1> order{};
  int checked = 0;  // the best vertex last compared with the known minima
  for (;;) {
    // The vertices by increasing misfit, ties in their order (an insertion
    // sort: no buffer to allocate).
    for (int i = 0; i <= n; ++i) {
      int j = i;
      for (; j > 0 && fx[i] < fx[order[j - 1]]; --j) order[j] = order[j - 1];
      order[j] = i;
    }
    const int lo = order[0], hi = order[n], second = order[n - 1];
    double size = 0.0;
    for (int i = 0; i <= n; ++i)
      for (int k = 0; k < n; ++k) size = std::max(size, std::fabs(x[i][k] - x[lo][k]));
    if (size < tolerance || budget <= 0) return {x[lo], fx[lo]};
    if (!known.empty() && lo != checked) {
      checked = lo;
      if (nearKnown(at(base, x[lo]), fx[lo], known, near)) return {x[lo], fx[lo], true};
    }

    Point c{};
    for (int i = 0; i <= n; ++i) {
      if (i == hi) continue;
      for (int k = 0; k < n; ++k) c[k] += x[i][k] / n;
    }
    const auto along = [&](double t) {
      Point p;
      for (int k = 0; k < n; ++k) p[k] = c[k] + t * (x[hi][k] - c[k]);
      return p;
    };
    const Point xr = along(-1.0);
    const double fr = eval(xr);
    if (fr < fx[lo]) {
      const Point xe = along(-2.0);
      const double fe = eval(xe);
      if (fe < fr) {
        x[hi] = xe;
        fx[hi] = fe;
      } else {
        x[hi] = xr;
        fx[hi] = fr;
      }
      continue;
    }
    if (fr < fx[second]) {
      x[hi] = xr;
      fx[hi] = fr;
      continue;
    }
    const bool outside = fr < fx[hi];
    const Point xc = along(outside ? -0.5 : 0.5);
    const double fc = eval(xc);
    if (fc < (outside ? fr : fx[hi])) {
      x[hi] = xc;
      fx[hi] = fc;
      continue;
    }
    for (int i = 0; i <= n; ++i) {
      if (i == lo) continue;
      for (int k = 0; k < n; ++k) x[i][k] = x[lo][k] + 0.5 * (x[i][k] - x[lo][k]);
      fx[i] = eval(x[i]);
    }
  }
}

}  // namespace

LocalMinimum refine(SlipMisfit& f, const StressState& start, const LocalOptions& o,
                    const std::vector<LocalMinimum>& known, double near) {
  LocalMinimum m;
  StressState base = canonical(start);
  double fb = f(base);
  std::int32_t budget = o.maxEvaluations - 1;
  m.known = nearKnown(base, fb, known, near);
  for (std::int32_t round = 0; round < o.maxRounds && budget > 0 && !m.known; ++round) {
    const Descent d = nelderMead(f, base, fb, o.step, o.tolerance, budget, known, near);
    m.known = d.known;
    const bool lower = d.misfit < fb;
    // A round that no longer lowers the misfit by more than rounding ends the search.
    const bool settled = !(d.misfit < fb - 1e-12 * (1.0 + fb));
    if (lower) {
      base = canonical(at(base, d.best));
      fb = d.misfit;
    }
    if (settled || m.known) break;
  }
  m.state = base;
  m.misfit = fb;
  m.evaluations = o.maxEvaluations - budget;
  return m;
}

}  // namespace verify
