/*
 * Ranks the global sample and keeps its best distinct points. Each orientation frame is screened
 * once against all K values of R. The points are sorted by screen value, with ties broken by
 * index. They are then walked best first, and a point is kept unless it lies within o.distinct of
 * one already kept. Only the points kept get a double-precision misfit.
 */
#include "verify/global_search.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace verify {

namespace {

// Radical inverse of i in base b: the digits of i mirrored about the point.
double radicalInverse(std::int32_t i, std::int32_t b) {
  // Example: i = 6 in base 2 (binary 110) gives 0 + 0.25 + 0.125 = 0.375; i = 0 gives 0.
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
    float screen;
    std::int32_t index;
  };
  const auto M = static_cast<std::size_t>(std::max(o.orientations, 0));
  const auto K = static_cast<std::size_t>(std::max(o.ratios, 0));
  std::vector<Point> points;
  points.reserve(M * K);
  std::vector<Mat3> frames(M);
  std::vector<float> R(K), screened(K);
  // Midpoints never reach 0 or 1; with K = 8, R runs 0.0625, 0.1875, ..., 0.9375.
  for (std::size_t j = 0; j < K; ++j) R[j] = static_cast<float>((static_cast<double>(j) + 0.5) / static_cast<double>(K));
  for (std::size_t i = 0; i < M; ++i) {
    frames[i] = sampleOrientation(static_cast<std::int32_t>(i + 1));
    // Each orientation's products with the data serve all its R.
    f.screen(frames[i], R.data(), K, screened.data());
    // The index packs orientation and ratio as i*K + j and is unpacked below. It also breaks ties
    // in the sort, so the order is the same on every run.
    for (std::size_t j = 0; j < K; ++j) points.push_back({screened[j], static_cast<std::int32_t>(i * K + j)});
  }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    return a.screen < b.screen || (a.screen == b.screen && a.index < b.index);
  });
  std::vector<Candidate> out;
  for (const Point& p : points) {
    // When o.candidates <= 0, nothing is kept.
    if (static_cast<std::int32_t>(out.size()) >= o.candidates) break;
    const auto i = static_cast<std::size_t>(p.index) / K, j = static_cast<std::size_t>(p.index) % K;
    const StressState s{frames[i], (static_cast<double>(j) + 0.5) / static_cast<double>(K)};
    const bool near = std::any_of(out.begin(), out.end(), [&](const Candidate& c) {
      return tensorDistance(c.state, s) < o.distinct;
    });
    if (!near) out.push_back({canonical(s), 0.0});
  }
  // Each survivor's misfit is taken at its canonical state.
  for (Candidate& c : out) c.misfit = f(c.state);
  return out;
}

}  // namespace verify
