#pragma once
// Global sampling of the tensors: a fixed low-discrepancy set of orientations
// of the principal frame times a grid of R, every point screened by the
// misfit's single-precision screen (SlipMisfit::screen), which ranks the
// points; the best distinct ones are evaluated in double.
//
// Orientations: the Halton points (u1, u2, u3) of bases 2, 3, 5, index
// 1..M, mapped to unit quaternions by
//   q = (sqrt(1 - u1) sin 2pi u2, sqrt(1 - u1) cos 2pi u2, sqrt(u1) sin 2pi u3, sqrt(u1) cos 2pi u3),
// which carries the uniform measure of the cube to the uniform measure of
// the rotations. R: the midpoints (j + 1/2)/K, j = 0..K-1. The set depends
// on M and K only: the same on every machine and in every thread.
#include <cstdint>
#include <vector>

#include "verify/slip_misfit.hpp"

namespace verify {

struct GlobalOptions {
  // 500 orientations leave no frame farther than about 24 degrees (every
  // axis) from one of them: a refinement from there reaches the minimum.
  std::int32_t orientations = 500;
  std::int32_t ratios = 8;
  std::int32_t candidates = 8;  // distinct best points returned
  // Two points closer than this (tensorDistance) are not distinct: about
  // 15 degrees of turn of the axes, or 0.35 of R.
  double distinct = 0.3;
};

struct Candidate {
  StressState state;
  double misfit = 0.0;  // in double, as operator() of the misfit gives it
};

// The i-th orientation of the set (i >= 1).
Mat3 sampleOrientation(std::int32_t i);

// The best points of the sample by the screen, each farther than o.distinct
// from every better one, best first (ties: the earlier point first).
std::vector<Candidate> globalCandidates(SlipMisfit& f, const GlobalOptions& o = {});

}  // namespace verify
