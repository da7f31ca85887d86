#pragma once
// The confidence of the answer: cones about its principal axes (as lines)
// and intervals of R that hold the true tensor with a stated probability.
//
// They come from the answer's linearisation, with or without the bootstrap
// (whose percentile cones do not hold what they say under POURC's trimming:
// docs/method.md). Each
// datum's signed deviation theta_i (the angle about the plane's normal from
// the shear stress to the observed slip) is differentiated with respect to
// a small turn w of the axes and a change of R: g_i = d theta_i / d(w, R).
// The covariance of (w, R) is then
//
//   C = s^2 (SUM g_i g_i^T)^-1 / c(q)
//
// - s, the spread of one deviation, is robust: s0 = median |theta| / 0.6745
//   over the data, the data within 2.5 s0 of the answer are the inliers, and
//   s^2 = SUM_inliers theta^2 / ((n_in - 4) k), k = 0.911 correcting the sum
//   for the 2.5 s0 cut of a normal spread;
// - when the misfit keeps fewer data than there are inliers (POURC trims
//   data that are not outliers), the sum runs over the inliers and the
//   variance is that of a least-trimmed-squares estimate: q = IND / n_in,
//   z the normal quantile of (1 + q)/2, c(q) = q - 2 z phi(z) (0.56 at
//   q = 0.9: a variance 1.8 times that of the untrimmed fit);
// - otherwise the sum runs over the kept data, with s^2 = their misfit /
//   (IND - 4), and c = 1.
//
// Far from the answer the misfit is not quadratic (R near 0 or 1 lets two
// axes turn almost freely): along each principal direction of C the misfit
// itself is followed out to two standard deviations, and a direction along
// which it rises more slowly than its model is widened by as much.
//
// A cone's half-angle is the radius about the axis that holds probability p
// of the axis's two-dimensional normal spread in the plane perpendicular to
// it (the spread of w x a_k), widened as Student's t for the n - 4 degrees of
// freedom of s; R's intervals are R -+ t_p sd(R), cut to [0, 1].
//
// When the misfit keeps data beyond the inliers (outliers at POURC 100),
// they pull the answer: the tensor a trimmed misfit of the inliers' number
// of data finds over all the data (refitted, at most twice, with the fewer
// inliers it has itself) is the centre of the spread, and the cones about
// the answer hold that spread carried by the pull. The pull is itself
// measured, not known: the centre may still lean toward the answer, and a
// spread of 0.15 of the pull, along it, joins the centre's.
#include <cstdint>
#include <vector>

#include "shared/run_result.hpp"
#include "verify/slip_misfit.hpp"

namespace verify {

// The linearised confidence of STATE (canonical, as stored) on DATA, whose
// IND smallest deviations the misfit keeps. Cones wider than 90 degrees, or
// of a singular linearisation, are +infinity (undetermined).
Confidence linearisedConfidence(const std::vector<SlipDatum>& data, std::int32_t IND, const StressState& state);

// Cones of the calibrated errors, for comparison: the azimuth error times
// cos(plunge) and the plunge error taken as independent standard deviations
// across the axis.
void conesOfErrors(const AnswerErrors& e, const TensorBlock& answer, double cone68[3], double cone95[3]);

// The half-angle (radians) of the cone about a line that holds probability
// P of a two-dimensional normal spread with variances L1, L2 (radians^2) on
// its principal directions across the line. +infinity beyond pi/2.
double coneHalfAngle(double L1, double L2, double P);

// Signed deviation of a datum under a tensor, radians in (-pi, pi]: the
// angle about the plane's normal from the shear stress to the slip.
double signedDeviation(const StressState& s, const SlipDatum& d);

}  // namespace verify
