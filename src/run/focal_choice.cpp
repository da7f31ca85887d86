/*
 * Chooses, for each given nodal plane, whether it or its auxiliary plane slipped, by alternating a
 * stress search with an instability test. auxiliaryPlane derives the other plane from the slip
 * vector, and slipDatumOf turns a plane into the normal and slip the verification search reads.
 * chooseNodalPlanes fits a stress to both planes of every mechanism. It then repeatedly picks the
 * more unstable plane of each mechanism under the current answer and refits on the picks, seeded
 * with that answer, until no pick changes or maxRounds runs out.
 */
#include "run/focal_choice.hpp"

#include <cmath>
#include <numbers>

#include "analysis/instability.hpp"
#include "verify/verification_search.hpp"

namespace run {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Strike direction, down-dip direction and upward normal of a plane (x east,
// y north, z up).
struct PlaneFrame {
  verify::Vec3 strike, downDip, up;
};

// Example: strike 90 and dip 30 give strike (1,0,0), downDip (0,-0.866,-0.5) and up
// (0,-0.5,0.866).
PlaneFrame frameOf(double strikeDeg, double dipDeg) {
  const double s = strikeDeg * kDeg, d = dipDeg * kDeg;
  PlaneFrame f;
  f.strike = {std::sin(s), std::cos(s), 0.0};
  f.downDip = {std::cos(s) * std::cos(d), -std::sin(s) * std::cos(d), -std::sin(d)};
  f.up = {std::cos(s) * std::sin(d), -std::sin(s) * std::sin(d), std::cos(d)};
  return f;
}

verify::Vec3 scaled(const verify::Vec3& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }

// Slip of the hanging wall: cos(rake) along the strike, sin(rake) up the dip.
verify::Vec3 slipOf(const data::NodalPlane& p) {
  const PlaneFrame f = frameOf(p.strike, p.dip);
  const double r = p.rake * kDeg;
  // Rake 90 gives minus downDip (up the dip); rake -90 gives downDip.
  return {std::cos(r) * f.strike[0] - std::sin(r) * f.downDip[0],
          std::cos(r) * f.strike[1] - std::sin(r) * f.downDip[1],
          std::cos(r) * f.strike[2] - std::sin(r) * f.downDip[2]};
}

// The best answer on DATA: the verification search's lowest minimum, the
// refinement of each start included.
verify::StressState answerOn(const std::vector<verify::SlipDatum>& data, const std::vector<verify::StressState>& starts) {
  verify::SlipMisfit f(data, static_cast<std::int32_t>(data.size()));
  const verify::Verification v = verify::verificationSearch(f, starts);
  const verify::LocalMinimum* best = v.minima.empty() ? nullptr : &v.minima.front();
  // The refined start replaces the first minimum only when strictly lower; with neither, a default
  // StressState is returned.
  if (v.fromStart && (!best || v.fromStart->misfit < best->misfit)) best = &*v.fromStart;
  return best ? best->state : verify::StressState{};
}

}  // namespace

data::NodalPlane auxiliaryPlane(const data::NodalPlane& p) {
  const PlaneFrame f = frameOf(p.strike, p.dip);
  const verify::Vec3 u = slipOf(p);
  // The other plane's upward normal is the slip (turned up), its slip the
  // first plane's upward normal turned alike.
  const double sign = u[2] < 0.0 ? -1.0 : 1.0;
  // Turning the slip so that its z is not negative keeps the derived dip within 0 to 90 degrees.
  verify::Vec3 up = scaled(u, sign);
  const verify::Vec3 slip = scaled(f.up, sign);
  data::NodalPlane out;
  // Clamped so that rounding just past plus or minus 1 cannot make acos fail.
  out.dip = std::acos(std::min(1.0, std::max(-1.0, up[2]))) / kDeg;
  const double horizontal = std::hypot(up[0], up[1]);
  // A horizontal plane: its strike taken so that the rake is 0.
  double dipDirection = horizontal > 1e-12 ? std::atan2(up[0], up[1]) / kDeg : std::atan2(slip[0], slip[1]) / kDeg + 90.0;
  double strike = dipDirection - 90.0;
  strike = std::fmod(strike, 360.0);
  if (strike < 0.0) strike += 360.0;
  // fmod of a tiny negative value plus 360 can round to exactly 360, which this brings back into
  // [0, 360).
  if (strike >= 360.0) strike -= 360.0;
  out.strike = strike;
  const PlaneFrame g = frameOf(strike, out.dip);
  // The slip's components along the strike and up the dip give the rake in (-180, 180].
  out.rake = std::atan2(-verify::dot(slip, g.downDip), verify::dot(slip, g.strike)) / kDeg;
  if (out.rake <= -180.0) out.rake += 360.0;
  return out;
}

verify::SlipDatum slipDatumOf(const data::NodalPlane& p) {
  verify::SlipDatum d;
  // The datum takes the plane's downward normal.
  d.normal = scaled(frameOf(p.strike, p.dip).up, -1.0);
  d.slip = slipOf(p);
  return d;
}

double planeInstability(const verify::StressState& state, const verify::Vec3& n, double mu) {
  const verify::StressState s = verify::canonical(state);
  const verify::Mat3 T = verify::reducedTensor(s);  // sigma1 = 1, sigma3 = 0
  verify::Vec3 t{};
  for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(i)] = verify::dot(T[static_cast<std::size_t>(i)], n);
  const double normal = verify::dot(t, n);
  // Shear from the traction's length and its normal part; max keeps rounding from giving a
  // negative square root.
  const double shear = std::sqrt(std::max(0.0, verify::dot(t, t) - normal * normal));
  return analysis::instability(normal, shear, mu);
}

FocalChoice chooseNodalPlanes(const std::vector<data::NodalPlane>& given, double mu, std::int32_t maxRounds) {
  FocalChoice out;
  std::vector<verify::SlipDatum> first, second, both;
  for (const data::NodalPlane& p : given) {
    first.push_back(slipDatumOf(p));
    second.push_back(slipDatumOf(auxiliaryPlane(p)));
    both.push_back(first.back());
    both.push_back(second.back());
  }
  // The zeros make the first round always count as changed, since each pick is 1 or 2. Empty input
  // returns with a default answer, unsettled.
  out.plane.assign(given.size(), 0);
  if (given.empty()) return out;
  out.answer = answerOn(both, {});
  for (std::int32_t round = 0; round < maxRounds; ++round) {
    bool changed = false;
    std::vector<verify::SlipDatum> chosen;
    for (std::size_t i = 0; i < given.size(); ++i) {
      const double i1 = planeInstability(out.answer, first[i].normal, mu);
      const double i2 = planeInstability(out.answer, second[i].normal, mu);
      // A tie keeps the given plane.
      const std::int32_t pick = i2 > i1 ? 2 : 1;
      changed = changed || pick != out.plane[i];
      out.plane[i] = pick;
      chosen.push_back(pick == 1 ? first[i] : second[i]);
    }
    if (!changed) {
      out.settled = true;
      break;
    }
    out.answer = answerOn(chosen, {out.answer});
    // Only rounds that refit are counted; the round that finds no change leaves rounds as it was.
    out.rounds = round + 1;
  }
  return out;
}

}  // namespace run
