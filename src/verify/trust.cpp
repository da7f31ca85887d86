/*
 * Judges how far a completed run's answer can be trusted, reading and filling only the RunResult.
 * assessTrust builds the misfit function, runs the verification search (seeded with the four-stage
 * tensor when there is one), and picks the recommended tensor. It then records up to five
 * alternative minima and, when asked, a bootstrap started from every minimum found, and calls
 * settleAnswer. Warnings come from each stage through a Warner, which appends them to r.warnings;
 * the confidence and reversed-sense warnings read r.findings, so they must follow settleAnswer.
 * bootstrapSummaryLine formats a bootstrap summary as one text line.
 */
#include "verify/trust.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

#include "verify/bootstrap.hpp"
#include "verify/confidence.hpp"
#include "verify/findings.hpp"
#include "verify/plane_spread.hpp"
#include "verify/slip_misfit.hpp"
#include "verify/stress_state.hpp"
#include "verify/verification_search.hpp"
#include "shared/space_vector.hpp"

namespace verify {

namespace {

// Index k names sigma k+1; these strings are also the axis names attached to warnings.
const char* const kSigma[3] = {"sigma1", "sigma2", "sigma3"};

// Every call passes four doubles, so FMT may use at most four conversions and each must take a
// double; snprintf cuts the text to 199 characters.
std::string format(const char* fmt, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

// "sigma1 250/81, sigma2 070/09, sigma3 340/00, R 0.30 (misfit 0.1354)"
std::string tensorText(const TensorBlock& b, double misfit) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    // Rounding happens before the modulo, so an azimuth of 359.6 becomes 360 and then prints as
    // 000.
    long az = std::lround(b.sigma[k].azimuth) % 360;
    s += std::string(k ? ", " : "") + kSigma[k] + " " +
         format("%03.0f/%02.0f", static_cast<double>(az), std::round(static_cast<double>(b.sigma[k].plunge)));
  }
  return s + format(", R %.2f (misfit %.4g)", static_cast<double>(b.ratio), misfit);
}

// Row k of the block's axes, widened to double for lineAngleDeg.
Vec3 axisOf(const TensorBlock& b, int k) { return {b.axes[k][0], b.axes[k][1], b.axes[k][2]}; }

// The IND data nearest the tensor (ties: file order).
std::vector<SlipDatum> keptData(const std::vector<SlipDatum>& data, std::int32_t IND, const StressState& s) {
  // Indices are stable-sorted by deviation, cut to IND, then put back in file order; e.g.
  // deviations {0.3, 0.1, 0.3, 0.2} with IND 2 give order 1, 3, 0, 2, then kept 1, 3. An IND above
  // the data count keeps everything.
  std::vector<double> dev(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) dev[i] = deviation(s, data[i]);
  std::vector<std::size_t> order(data.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return dev[a] < dev[b]; });
  order.resize(std::min(order.size(), static_cast<std::size_t>(IND)));
  std::sort(order.begin(), order.end());
  std::vector<SlipDatum> kept;
  for (std::size_t i : order) kept.push_back(data[i]);
  return kept;
}

struct Warner {
  RunResult& r;
  void operator()(const char* code, std::string message, std::vector<std::string> axes = {}) {
    r.warnings.push_back(RunWarning{r.inputs.dataFile, 0, std::move(message), code, std::move(axes)});
  }
};

// A NaN or infinite cone is reported as undetermined rather than as a number.
std::string coneText(double deg) { return std::isfinite(deg) ? format("%.0f deg", deg) : std::string("undetermined"); }

// The warnings of the answer's confidence: an R whose 95 % interval reaches
// 0 or 1 (two principal stresses may then be equal, and their axes are free
// in the plane they span), and axes whose 95 % cone is wide.
void confidenceWarnings(Warner& warn, const Confidence& c, double R) {
  const std::string interval = format("R = %.2f and its 95 %% interval ", R) +
                               format("(%.2f", c.R95[0]) + format(" to %.2f, ", c.R95[1]) + c.method + ")";
  // A lower end within kRatioEnd of 0 counts as reaching it; e.g. 0.015 <= 0.02 warns.
  if (c.R95[0] <= kRatioEnd) {
    warn("R_reaches_0",
         interval + " reaches 0: sigma2 and sigma3 may be equal, and the azimuths of sigma2 and sigma3 are then "
                    "not determined",
         {"sigma2", "sigma3"});
  }
  if (c.R95[1] >= 1.0 - kRatioEnd) {
    warn("R_reaches_1",
         interval + " reaches 1: sigma1 and sigma2 may be equal, and the azimuths of sigma1 and sigma2 are then "
                    "not determined",
         {"sigma1", "sigma2"});
  }
  // Every axis's pull is quoted, but only axes pulled beyond kPulledAxisDeg are attached to the
  // warning.
  if (c.pullingData > 0) {
    std::vector<std::string> pulled;
    std::string by;
    for (int k = 0; k < 3; ++k) {
      by += std::string(k ? ", " : "") + kSigma[k] + format(" by %.1f deg", c.pullDeg[k]);
      if (c.pullDeg[k] > kPulledAxisDeg) pulled.push_back(kSigma[k]);
    }
    warn("outliers_kept",
         std::to_string(c.pullingData) + (c.pullingData == 1 ? " datum deviates" : " data deviate") +
             format(" more than 2.5 times the spread (%.1f deg) from the answer", c.spreadDeg) +
             " and the misfit keeps them (POURC): they pull " + by + format(" and R by %.2f", c.pullR) +
             (pulled.empty() ? std::string() : format(": axes pulled more than %.0f deg are not decided by the data", kPulledAxisDeg)),
         pulled);
  }
  // Wide cones (beyond 30 degrees, or undetermined), and the axes whose
  // cone, though narrower, still lets them miss by more than 10 degrees.
  std::vector<std::string> wide, imprecise;
  std::string wideList, impreciseList;
  for (int k = 0; k < 3; ++k) {
    const double cone = c.cone95Deg[k];
    // A NaN cone fails the finiteness test and is counted as wide; e.g. a 25 deg cone is not wide
    // but exceeds 10 and so is imprecise.
    if (!std::isfinite(cone) || cone > kWideConeDeg) {
      wide.push_back(kSigma[k]);
      wideList += std::string(wideList.empty() ? "" : ", ") + kSigma[k] + " " + coneText(cone);
    } else if (cone > kImpreciseConeDeg) {
      imprecise.push_back(kSigma[k]);
      impreciseList += std::string(impreciseList.empty() ? "" : ", ") + kSigma[k] + " " + coneText(cone);
    }
  }
  if (!wide.empty()) {
    warn("wide_cone", "the 95 % cone (" + c.method + ") is wider than " + format("%.0f deg", kWideConeDeg) +
                          " for " + wideList + ": the direction is poorly determined",
         wide);
  }
  if (!imprecise.empty()) {
    warn("imprecise_axes", "the 95 % cone (" + c.method + ") is wider than " + format("%.0f deg", kImpreciseConeDeg) +
                               " for " + impreciseList + ": the data allow an error of more than " +
                               format("%.0f deg", kImpreciseConeDeg) + " on " +
                               (imprecise.size() == 1 ? "that axis" : "those axes"),
         imprecise);
  }
}

}  // namespace

void assessTrust(RunResult& r, const TrustOptions& o) {
  // Incomplete runs and runs without data get no assessment and no warnings.
  if (!r.completed() || r.data.empty()) return;
  Warner warn{r};
  const std::vector<SlipDatum> data = slipData(r);
  // IND is taken from the misfit object, not from the inputs, so every tolerance below uses the
  // count the misfit actually keeps.
  SlipMisfit f(data, r.inputs.IND);
  const std::int32_t IND = f.IND();
  // A large site has no four-stage tensor: the verification search starts
  // from its global sample alone, and its best minimum is the answer.
  const bool fourStage = r.stage3.has_value();
  // The four-stage tensor is made canonical so that its misfit and distances compare with the
  // search's tensors.
  const StressState four = fourStage ? canonical(fromBlock(*r.stage3)) : StressState{};
  const double fourMisfit = fourStage ? f(four) : 0.0;
  const Verification v = verificationSearch(f, fourStage ? std::vector<StressState>{four} : std::vector<StressState>{});
  // Minima come sorted by increasing misfit, so the front one is the best.
  const LocalMinimum& best = v.minima.front();
  // With IND <= 4 this is zero, and both tolerances collapse to zero. E.g. best misfit 0.92 with
  // IND 27 gives s2 = 0.04, a replacement margin of 0.0004 and an alternative tolerance of 0.3796.
  const double s2 = IND > 4 ? best.misfit / (IND - 4) : 0.0;

  Recommendation rec;
  // Stays the four-stage tensor unless the verification search wins below. Without a four-stage
  // tensor the condition is always true.
  StressState recState = four;
  // The verification search's tensor as it will be stored and written (axes
  // and R in single precision), and its misfit as such: the answer claims no
  // misfit that its own vectors do not give.
  const TensorBlock bestBlock = toBlock(best.state, best.misfit, f.all(best.state));
  const StressState bestStored = fromBlock(bestBlock);
  const double bestMisfit = f(bestStored);
  // The relative 1e-12 term keeps a rounding-level difference from replacing the four-stage
  // answer.
  if (!fourStage || bestMisfit < fourMisfit - kSameAnswer * s2 - 1e-12 * (1.0 + fourMisfit)) {
    recState = bestStored;
    rec.source = "verification search";
    rec.misfit = bestMisfit;
    rec.block = toBlock(bestStored, bestMisfit, f.all(bestStored));
  } else {
    rec.source = "four-stage search";
    rec.misfit = fourMisfit;
    rec.block = *r.stage3;
  }

  // The answers compared.
  double worstAxis = 0.0;
  // Largest angle between matching axes of the recommended and four-stage tensors; it stays 0
  // without a four-stage tensor.
  for (int k = 0; k < 3 && fourStage; ++k) worstAxis = std::max(worstAxis, lineAngleDeg(axisOf(rec.block, k), axisOf(*r.stage3, k)));
  // When the four-stage answer was kept, rec.block is that same block, so this warning only fires
  // after a replacement.
  if (fourStage && (worstAxis > kDifferentAxisDeg || std::fabs(static_cast<double>(rec.block.ratio - r.stage3->ratio)) > kDifferentR)) {
    warn("four_stage_differs", "the four-stage search stopped at " + tensorText(*r.stage3, fourMisfit) +
         "; a verification search found " + tensorText(rec.block, rec.misfit) +
         ", a lower misfit: the JSON result and the graphical report give the latter");
  }

  // Other minima the data cannot reject.
  const double tolerance = kAlternative * s2;
  // Minima are visited best first, so the five kept are the lowest. Tolerance is measured from the
  // best minimum, not from the recommended tensor's misfit.
  for (const LocalMinimum& m : v.minima) {
    if (r.alternatives.size() >= 5) break;
    // Skips the recommended tensor itself and anything within the search's same-minimum distance
    // of it.
    if (tensorDistance(m.state, recState) < VerificationOptions{}.same) continue;
    if (m.misfit > best.misfit + tolerance) continue;
    AlternativeTensor a;
    a.block = toBlock(m.state, m.misfit, f.all(m.state));
    a.misfit = m.misfit;
    std::string axes;
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
      a.axisAngleDeg[k] = lineAngleDeg(axisOf(a.block, k), axisOf(rec.block, k));
      // An alternative is recorded even when no axis differs by more than 20 deg; only the warning
      // depends on this.
      if (a.axisAngleDeg[k] > kUndecidedAxisDeg) {
        axes += std::string(axes.empty() ? "" : ", ") + kSigma[k];
        names.push_back(kSigma[k]);
      }
    }
    if (!axes.empty()) {
      warn("alternative_minimum", "another tensor fits almost as well, " + tensorText(a.block, a.misfit) +
           format(", within %.3g of the best misfit: the data do not decide between them for ", tolerance) + axes,
           names);
    }
    r.alternatives.push_back(a);
  }

  // The linearised errors.
  if (r.errors) {
    const LeastSquaresErrors& e = *r.errors;
    bool singular = false;
    // Only an exactly zero singular value counts; non-finite error values are checked separately.
    for (float w : e.singularValues) singular = singular || w == 0.0f;
    bool unbounded = !std::isfinite(e.R);
    for (int k = 0; k < 3; ++k) unbounded = unbounded || !std::isfinite(e.azimuthDeg[k]) || !std::isfinite(e.plungeDeg[k]);
    if (singular || unbounded) {
      warn("errors_unbounded", "a singular value of the least-squares stage is zero: the data leave some "
           "errors unbounded (null in the JSON)");
    }
  }

  if (IND < kFewData) {
    warn("few_data", "only " + std::to_string(IND) + " data are kept in the misfit: fewer than " + std::to_string(kFewData) +
         " cannot determine the four parameters of the tensor with any margin");
  }

  // Plane similarity is judged on the IND data nearest the recommended tensor, the ones the misfit
  // keeps.
  const std::vector<SlipDatum> kept = keptData(data, IND, recState);
  const auto l = normalEigenvalues(kept);
  // Element 0 is taken as the largest eigenvalue, as the message states.
  if (l[0] > kPlanesAlike) {
    warn("planes_alike",
         format("the planes of the kept data are too alike to constrain the tensor: the largest eigenvalue "
                "of their normals' orientation tensor is %.3f, above %.2f (normals within about 18 deg of one "
                "direction)",
                l[0], kPlanesAlike),
         {"sigma1", "sigma2", "sigma3"});
  }

  if (o.bootstrap > 0) {
    BootstrapOptions bo;
    bo.resamples = o.bootstrap;
    bo.seed = o.seed;
    bo.threads = o.threads;
    bo.progress = o.progress;
    bo.keepPercent = r.inputs.POURC;
    // Each resample's search starts from every verification minimum, not only from the answer.
    for (const LocalMinimum& m : v.minima) bo.starts.push_back(m.state);
    r.bootstrap = bootstrap(data, recState, bo);
  }
  // Assigned before settleAnswer so that the call receives r with the recommendation in place; the
  // findings read below come after it.
  r.recommended = rec;
  settleAnswer(r, o.friction);
  if (r.findings && r.findings->confidence) confidenceWarnings(warn, *r.findings->confidence, rec.block.ratio);
  if (r.findings && r.findings->opposite) {
    warn("sense_needed",
         "no datum has a known sense of slip: the tensor and its opposite (sigma1 and sigma3 exchanged, R "
         "become 1 - R) fit the data equally well, and a known sense is needed to tell sigma1 from sigma3",
         {"sigma1", "sigma3"});
  }

  // A datum the answer would have slip the other way: its sense was most
  // likely written backwards (R read as reverse for a right-lateral fault).
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    // Deviation is in radians and converted to degrees; index i of the findings' data matches
    // r.data. Above 90 deg, the answer's shear points against the recorded slip.
    const double deg = space::degrees(r.findings->data[i].deviation);
    if (deg <= 90.0) continue;
    const DatumResult& d = r.data[i];
    // A blank sense is spelled out so that the message does not show an empty pair of parentheses.
    const std::string sense = d.sense == ' ' ? std::string("blank") : std::string(1, d.sense);
    // Unlike the Warner's warnings, this one carries the datum's own line number.
    r.warnings.push_back(RunWarning{r.inputs.dataFile, d.line,
                                    "datum " + std::to_string(d.number) + format(" deviates %.0f deg", deg) +
                                        " from the answer's shear stress, more than 90: its sense of slip (" +
                                        sense + ") is probably reversed",
                                    "sense_reversed", {}});
  }
}

std::string bootstrapSummaryLine(const BootstrapSummary& b) {
  std::string s = "bootstrap of " + std::to_string(b.resamples) + " resamples (seed " + std::to_string(b.seed) +
                  ") of " + std::to_string(b.data) + " data:";
  for (int k = 0; k < 3; ++k) {
    s += std::string(k ? "," : "") + " " + kSigma[k] +
         format(" within %.1f deg (68 %%) and %.1f deg (95 %%)", b.cone68Deg[k], b.cone95Deg[k]);
  }
  s += format(", R %.2f to %.2f (68 %%), %.2f to %.2f (95 %%)", b.R68[0], b.R68[1], b.R95[0], b.R95[1]);
  // Exchange fractions are scaled to percent; e.g. 0.012 prints as 1.2 %.
  s += format(", sigma1/sigma2 exchanged in %.1f %%, sigma2/sigma3 in %.1f %%", 100.0 * b.exchanged12,
              100.0 * b.exchanged23);
  return s;
}

}  // namespace verify
