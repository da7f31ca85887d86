#include "verify/findings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

#include "analysis/instability.hpp"
#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "shared/histogram_classes.hpp"
#include "verify/confidence.hpp"
#include "verify/stress_state.hpp"
#include "verify/trust.hpp"
#include "shared/space_vector.hpp"

namespace verify {

namespace {

// An axis plunging this steeply is vertical as far as SHmax is concerned:
// the horizontal stresses are then the other two.
constexpr double kNearVerticalDeg = 75.0;

Vec3 axisOf(const TensorBlock& b, int k) { return {b.axes[k][0], b.axes[k][1], b.axes[k][2]}; }

std::string text(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// Each datum's deviation, rank (ties in file order) and kept flag.
std::vector<DatumFinding> fitOfData(const StressState& s, SlipMisfit& f) {
  const std::vector<SlipDatum>& data = f.data();
  std::vector<DatumFinding> out(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) out[i].deviation = deviation(s, data[i]);
  std::vector<std::size_t> order(data.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return out[a].deviation < out[b].deviation; });
  // Kept: the weight of the better data below IND (the datum's rank below
  // IND without weights).
  double before = 0.0;
  for (std::size_t r = 0; r < order.size(); ++r) {
    out[order[r]].rank = static_cast<std::int32_t>(r + 1);
    out[order[r]].kept = before < f.IND() && massOf(data[order[r]]) > 0.0;
    before += massOf(data[order[r]]);
  }
  return out;
}

// The report's classes, filled with the answer's deviations: classes up to
// the one that holds the largest deviation, numbers by increasing deviation.
std::vector<HistogramClass> histogramOf(const RunResult& r, const std::vector<DatumFinding>& fit) {
  std::vector<std::size_t> order(fit.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fit[a].rank < fit[b].rank; });
  std::vector<HistogramClass> classes;
  std::size_t p = 0;
  std::int32_t cumulative = 0;
  for (int k = 1; k <= histogram_classes::COUNT && p < order.size(); ++k) {
    const float low = histogram_classes::BOUND[k - 1], high = histogram_classes::BOUND[k];
    HistogramClass c{histogram_classes::boundDegrees(low), histogram_classes::boundDegrees(high), low, high, 0, {}};
    while (p < order.size() && (fit[order[p]].deviation < static_cast<double>(high) || k == histogram_classes::COUNT)) {
      c.numbers.push_back(r.data[order[p]].number);
      ++p;
    }
    cumulative += static_cast<std::int32_t>(c.numbers.size());
    c.cumulative = cumulative;
    classes.push_back(std::move(c));
  }
  return classes;
}

// SHmax, or why the data leave it undetermined: the horizontal principal
// stresses are equal, or an axis is vertical and R is within its uncertainty
// of the value that makes the other two equal (0 for sigma1 vertical: sigma2
// = sigma3; 1 for sigma3 vertical: sigma1 = sigma2).
void shmaxOf(Findings& out) {
  const TensorBlock& b = out.tensor;
  out.shmaxAzimuth = analysis::shmaxAzimuth(b);
  if (!out.shmaxAzimuth) {
    out.shmaxUndetermined = "the horizontal principal stresses are equal";
    return;
  }
  const double R = b.ratio;
  // R's interval: the confidence's 68 % interval, never narrower than
  // kRatioEnd.
  double low = R - kRatioEnd, high = R + kRatioEnd;
  if (out.confidence) {
    low = std::min(low, out.confidence->R68[0]);
    high = std::max(high, out.confidence->R68[1]);
  }
  const double p1 = b.sigma[0].plunge, p3 = b.sigma[2].plunge;
  if (p1 >= kNearVerticalDeg && low <= 0.0) {
    out.shmaxAzimuth.reset();
    out.shmaxUndetermined = text("sigma1 is near vertical (plunge %.0f deg) and R = ", p1) + text("%.2f", R) +
                            " is within its uncertainty of 0: the horizontal stresses sigma2 and sigma3 may be equal";
  } else if (p3 >= kNearVerticalDeg && high >= 1.0) {
    out.shmaxAzimuth.reset();
    out.shmaxUndetermined = text("sigma3 is near vertical (plunge %.0f deg) and R = ", p3) + text("%.2f", R) +
                            " is within its uncertainty of 1: the horizontal stresses sigma1 and sigma2 may be equal";
  }
}

}  // namespace

std::optional<AnswerErrors> calibratedErrors(const LeastSquaresErrors& e) {
  if (e.N <= 4) return std::nullopt;
  const double divisor = std::sqrt(static_cast<double>(e.N) - 4.0);
  AnswerErrors out;
  for (int k = 0; k < 3; ++k) {
    out.azimuthDeg[k] = static_cast<double>(e.azimuthDeg[k]) / divisor;
    out.plungeDeg[k] = static_cast<double>(e.plungeDeg[k]) / divisor;
  }
  out.R = static_cast<double>(e.R) / divisor;
  return out;
}

Findings findAnswer(const RunResult& r, const TensorBlock& answer, const std::string& source, SlipMisfit& f,
                    double friction) {
  Findings out;
  out.source = source;
  out.friction = friction;
  out.tensor = answer;
  out.IND = f.IND();
  const StressState s = fromBlock(answer);
  out.misfit = f(s);
  out.misfitAll = f.all(s);
  const std::int32_t dof = out.IND > 4 ? out.IND - 4 : out.IND;
  out.meanDeviationDeg = dof > 0 ? space::degrees(std::sqrt(out.misfit / dof)) : 0.0;
  if (r.stage3) {
    out.fourStageMisfit = f(canonical(fromBlock(*r.stage3)));
    for (int k = 0; k < 3; ++k) out.fourStageAxisDeg[k] = lineAngleDeg(axisOf(answer, k), axisOf(*r.stage3, k));
    out.fourStageRatioChange = static_cast<double>(answer.ratio) - static_cast<double>(r.stage3->ratio);
  }
  out.data = fitOfData(s, f);
  // Each plane's point on the Mohr diagram of the answer.
  const double values[3] = {answer.sigma[0].value, answer.sigma[1].value, answer.sigma[2].value};
  const space::V3 axes[3] = {{answer.axes[0][0], answer.axes[0][1], answer.axes[0][2]},
                             {answer.axes[1][0], answer.axes[1][1], answer.axes[1][2]},
                             {answer.axes[2][0], answer.axes[2][1], answer.axes[2][2]}};
  for (std::size_t i = 0; i < out.data.size() && i < r.data.size(); ++i) {
    const DatumResult& d = r.data[i];
    const space::MohrPoint m = space::mohrPoint(values, axes, {d.normal[0], d.normal[1], d.normal[2]});
    out.data[i].mohrNormal = m.normal;
    out.data[i].mohrShear = m.shear;
    out.data[i].dilationTendency = 1.0 - m.normal;
    out.data[i].slipTendency = 2.0 * m.shear;
    out.data[i].normalStress = m.normal;
    out.data[i].instability = analysis::instability(m.normal, m.shear, friction);
    // P and T: with n the downward normal (hanging wall into footwall) and s
    // the hanging wall's slip, P along n + s and T along s - n.
    const space::V3 n{d.normal[0], d.normal[1], d.normal[2]}, sl{d.slip[0], d.slip[1], d.slip[2]};
    const space::Line p = space::lineOf({n.x + sl.x, n.y + sl.y, n.z + sl.z});
    const space::Line t = space::lineOf({sl.x - n.x, sl.y - n.y, sl.z - n.z});
    out.data[i].pAzimuth = p.trend;
    out.data[i].pPlunge = p.plunge;
    out.data[i].tAzimuth = t.trend;
    out.data[i].tPlunge = t.plunge;
  }
  out.histogram = histogramOf(r, out.data);
  const analysis::Regime regime = analysis::classifyRegime(answer);
  out.regimeCode = analysis::regimeCode(regime);
  out.regimeAscii = analysis::regimeAsciiName(regime);
  out.regimeName = analysis::regimeName(regime);
  if (source == "four-stage search" && r.errors) {
    out.errors = calibratedErrors(*r.errors);
    if (out.errors) conesOfErrors(*out.errors, answer, out.errors->cone68Deg, out.errors->cone95Deg);
  }
  // The linearised confidence, whether or not a bootstrap ran: the
  // bootstrap's percentile cones hold the truth too seldom in some designs
  // and too often in others (docs/method.md, "The confidence of the
  // answer"); its own cones stay in the bootstrap block.
  out.confidence = linearisedConfidence(f.data(), f.IND(), s);
  shmaxOf(out);
  return out;
}

void settleAnswer(RunResult& r, double friction) {
  r.findings.reset();
  if (!r.stage3 && !r.recommended) return;  // a large site has no final tensor: only a recommended one
  SlipMisfit f(slipData(r), r.inputs.IND);
  if (r.recommended) {
    r.findings = findAnswer(r, r.recommended->block, r.recommended->source, f, friction);
  } else {
    r.findings = findAnswer(r, *r.stage3, "four-stage search", f, friction);
  }
  const bool anyKnown = std::any_of(r.data.begin(), r.data.end(), [](const DatumResult& d) { return d.senseKnown; });
  if (!anyKnown && !r.data.empty()) r.findings->opposite = oppositeOf(r.findings->tensor, f);
}

OppositeTensor oppositeOf(const TensorBlock& answer, SlipMisfit& f) {
  // -S + 1 has the values 0, 1 - R, 1 on the axes of sigma1, 2, 3.
  const StressState s = fromBlock(answer);
  StressState o;
  o.axes = {s.axes[2], s.axes[1], s.axes[0]};
  o.R = 1.0 - s.R;
  o = canonical(o);
  OppositeTensor out;
  out.tensor = toBlock(o, 0.0, 0.0);
  const StressState stored = fromBlock(out.tensor);
  out.misfit = f(stored);
  out.misfitAll = f.all(stored);
  out.tensor.misfitBest = static_cast<float>(out.misfit);
  out.tensor.misfitAll = static_cast<float>(out.misfitAll);
  return out;
}

}  // namespace verify
