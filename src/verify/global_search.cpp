#include "verify/global_search.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace verify {

namespace {

// Radical inverse of i in base b: the digits of i mirrored about the point.
double radicalInverse(std::int32_t i, std::int32_t b) {
  double f = 1.0, r = 0.0;
  while (i > 0) {
    f /= b;
    r += f * (i % b);
    i /= b;
  }
  return r;
}

}  // namespace

Mat3 sampleOrientation(std::int32_t i) {
  const double u1 = radicalInverse(i, 2), u2 = radicalInverse(i, 3), u3 = radicalInverse(i, 5);
  const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
  return quaternionFrame({a * std::sin(2 * std::numbers::pi * u2), a * std::cos(2 * std::numbers::pi * u2), b * std::sin(2 * std::numbers::pi * u3),
                          b * std::cos(2 * std::numbers::pi * u3)});
}

std::vector<Candidate> globalCandidates(SlipMisfit& f, const GlobalOptions& o) {
  struct Point {
    double misfit;
    std::int32_t index;
  };
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(o.orientations) * static_cast<std::size_t>(o.ratios));
  std::vector<Mat3> frames(static_cast<std::size_t>(o.orientations));
  std::vector<double> R(static_cast<std::size_t>(o.ratios)), misfits(R.size());
  for (std::int32_t j = 0; j < o.ratios; ++j) R[static_cast<std::size_t>(j)] = (j + 0.5) / o.ratios;
  for (std::int32_t i = 0; i < o.orientations; ++i) {
    frames[static_cast<std::size_t>(i)] = sampleOrientation(i + 1);
    // Each orientation's products with the data serve all its R.
    f.ratios(frames[static_cast<std::size_t>(i)], R.data(), R.size(), misfits.data());
    for (std::int32_t j = 0; j < o.ratios; ++j) points.push_back({misfits[static_cast<std::size_t>(j)], i * o.ratios + j});
  }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    return a.misfit < b.misfit || (a.misfit == b.misfit && a.index < b.index);
  });
  std::vector<Candidate> out;
  for (const Point& p : points) {
    if (static_cast<std::int32_t>(out.size()) >= o.candidates) break;
    const StressState s{frames[static_cast<std::size_t>(p.index / o.ratios)],
                        (p.index % o.ratios + 0.5) / o.ratios};
    const bool near = std::any_of(out.begin(), out.end(), [&](const Candidate& c) {
      return tensorDistance(c.state, s) < o.distinct;
    });
    if (!near) out.push_back({canonical(s), p.misfit});
  }
  return out;
}

}  // namespace verify
