#pragma once
// The fault plane of each focal mechanism (--focal): of its two nodal planes,
// the one more unstable under the stress that the chosen planes give, found
// by iterating the choice with the answer (docs/method.md, "Focal
// mechanisms").
#include <cstdint>
#include <vector>

#include "data/focal_table.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"

namespace run {

// The other nodal plane of a double couple: its normal the slip of PLANE, its
// slip PLANE's normal, in the same convention (strike in [0, 360), dip in
// [0, 90], rake in (-180, 180]).
data::NodalPlane auxiliaryPlane(const data::NodalPlane& plane);

// A nodal plane as a datum of the misfit: its downward normal and the slip of
// its hanging wall.
verify::SlipDatum slipDatumOf(const data::NodalPlane& plane);

// The Coulomb instability of a plane (its downward normal N) under STATE, for
// the friction MU (analysis/instability.hpp).
double planeInstability(const verify::StressState& state, const verify::Vec3& n, double mu);

struct FocalChoice {
  std::vector<std::int32_t> plane;  // by event: 1 the plane given, 2 the other one
  verify::StressState answer;       // the tensor of the last choice
  std::int32_t rounds = 0;          // answers computed after the first
  bool settled = false;             // the last round changed no choice
};

// Starts from the answer on both nodal planes of every event; then, up to
// MAXROUNDS times, chooses for each event the plane more unstable under the
// answer (the plane given on a tie) and finds the answer on the chosen
// planes, until a round changes no choice. The answer is the verification
// search's best minimum over every datum (run/focal_choice.cpp), started
// also from the answer before.
FocalChoice chooseNodalPlanes(const std::vector<data::NodalPlane>& given, double mu, std::int32_t maxRounds = 10);

}  // namespace run
