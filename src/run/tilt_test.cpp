#include "run/tilt_test.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/datum_vectors.hpp"
#include "verify/verification_search.hpp"

namespace run {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

std::vector<verify::SlipDatum> measuredData(const RunResult& r, std::string_view measured) {
  std::vector<std::string_view> lines;
  while (!measured.empty()) {
    const auto end = measured.find('\n');
    std::string_view line = measured.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    measured.remove_prefix(end + 1);
  }
  std::vector<verify::SlipDatum> out;
  out.reserve(r.data.size());
  for (const DatumResult& d : r.data) {
    verify::SlipDatum s;
    if (d.line >= 1 && static_cast<std::size_t>(d.line) <= lines.size()) {
      Vec3 N, S;
      data::convertDatum(data::recordOfLine(lines[static_cast<std::size_t>(d.line) - 1]), N, S);
      for (int i = 0; i < 3; ++i) {
        s.normal[static_cast<std::size_t>(i)] = N(i + 1);
        s.slip[static_cast<std::size_t>(i)] = S(i + 1);
      }
    }
    out.push_back(s);
  }
  return out;
}

namespace {

// The misfits of the two frames, and which is the better, into T.
void compareFrames(TiltTest& t, const RunResult& r, const std::vector<verify::SlipDatum>& measured) {
  if (!r.findings || measured.empty()) return;
  verify::SlipMisfit f(measured, r.inputs.IND);
  const verify::Verification v = verify::verificationSearch(f, {});
  if (v.minima.empty()) return;
  t.misfitAfter = r.findings->misfit;
  t.misfitBefore = v.minima.front().misfit;
  // The back-tilted records are written again in whole degrees: each angle
  // moves by up to half a degree, which moves a misfit F of IND data by
  // about IND e^2 on average, give or take 2 e sqrt(F) (e the rounding).
  // A difference within three of those says neither frame fits better.
  const double e = 0.5 * kPi / 180.0;
  const double F = std::max(*t.misfitAfter, *t.misfitBefore);
  const double rounding = f.IND() * e * e + 6.0 * e * std::sqrt(F);
  if (std::abs(*t.misfitAfter - *t.misfitBefore) <= rounding) {
    t.better = "neither";
  } else {
    t.better = *t.misfitAfter < *t.misfitBefore ? "after" : "before";
  }
}

}  // namespace

TiltTest tiltTest(const RunResult& r, const data::Bedding& bedding, const std::vector<verify::SlipDatum>& measured) {
  TiltTest t;
  t.dipDirection = bedding.dipDirection;
  t.dip = bedding.dip;
  t.overturned = bedding.overturned;
  compareFrames(t, r, measured);
  return t;
}

TiltTest tiltTest(const RunResult& r, const std::vector<verify::SlipDatum>& measured) {
  TiltTest t;
  t.perDatum = true;
  compareFrames(t, r, measured);
  return t;
}

}  // namespace run
