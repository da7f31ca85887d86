/*
 * Fills a run's result from a known tensor and generated faults rather than from the program's
 * search. Each datum's deviation is the angle, in radians, between its generated slip and the slip
 * the tensor predicts on its plane. Data are then ranked by deviation, and the first IND are kept.
 * Misfits are summed over the kept data and over all data. The stage-3 block is built from the
 * same tensor, the errors are mostly fixed numbers, and the histogram groups data by deviation
 * before verify::settleAnswer is called.
 */
#include "result_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "example_sites.hpp"
#include "verify/findings.hpp"

namespace graphics_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lower end of a line: trend and plunge in degrees.
void trendPlunge(faultgen::Vec3 v, float& trend, float& plunge) {
  // Takes the lower end of the line, so the plunge is never negative: (0,0,1) becomes (0,0,-1),
  // with plunge 90.
  if (v.z > 0) v = {-v.x, -v.y, -v.z};
  plunge = static_cast<float>(std::asin(std::clamp(-v.z, -1.0, 1.0)) * 180 / kPi);
  double t = std::atan2(v.x, v.y) * 180 / kPi;
  if (t < 0) t += 360;
  // A vertical line has no horizontal part, so its trend is set to 0 rather than taken from atan2
  // of near-zero values.
  trend = std::hypot(v.x, v.y) < 1e-9 ? 0.0f : static_cast<float>(t);
}

float f(double x) { return static_cast<float>(x); }

}  // namespace

RunResult makeResult(const ResultSpec& spec) {
  using namespace faultgen;
  const std::vector<FaultDatum> data = generate(spec.tensor, spec.options);
  const Stress S = makeStress(spec.tensor);
  const int n = static_cast<int>(data.size());

  RunResult r;
  r.inputs.parametersFile = "examples/normal.par";
  r.inputs.dataFile = "examples/normal.dat";
  r.inputs.reportFile = "normal.txt";
  r.inputs.title = spec.title;
  r.inputs.POURC = spec.pourc;
  // Integer division: 30 data at POURC 80 keep 24.
  r.inputs.IND = n * spec.pourc / 100;
  r.inputs.IMP = spec.nearest ? 2 : 0;
  r.dataRead = n;

  std::vector<double> dev(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const FaultDatum& d = data[static_cast<std::size_t>(i)];
    DatumResult x;
    x.number = d.number;
    x.label = d.code;
    x.line = i + 2;
    x.strike = d.strike;
    x.dip = d.dip;
    x.dipQuadrant = d.dipQuadrant;
    x.pitch = d.form == Form::Pitch ? d.pitch : 0;
    x.pitchQuadrant = d.form == Form::Pitch ? d.pitchEnd : ' ';
    x.striationAzimuth = d.form == Form::Azimuth ? d.azimuth : 0;
    x.sense = d.sense;
    const Vec3 nv = d.normal, sv = d.slip;
    x.normal[0] = f(nv.x), x.normal[1] = f(nv.y), x.normal[2] = f(nv.z);
    x.slip[0] = f(sv.x), x.slip[1] = f(sv.y), x.slip[2] = f(sv.z);
    // The angle between the generated slip and the predicted slip comes back in degrees and is
    // stored in radians.
    dev[static_cast<std::size_t>(i)] = angleDeg(sv, slipDirection(S, nv)) * kPi / 180;
    x.deviation = f(dev[static_cast<std::size_t>(i)]);
    r.data.push_back(x);
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps equal deviations in input order, so the ranks are repeatable.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return dev[static_cast<std::size_t>(a)] < dev[static_cast<std::size_t>(b)];
  });
  double best = 0, all = 0, keptDeg = 0;
  for (int rank = 1; rank <= n; ++rank) {
    DatumResult& x = r.data[static_cast<std::size_t>(order[static_cast<std::size_t>(rank - 1)])];
    x.rank = rank;
    // best sums squared deviations over kept data only, and all sums them over every datum;
    // keptDeg feeds the mean deviation in degrees.
    x.kept = rank <= r.inputs.IND;
    const double d = x.deviation;
    all += d * d;
    if (x.kept) {
      best += d * d;
      keptDeg += d * 180 / kPi;
    }
  }

  TensorBlock b;
  const double R = spec.tensor.R;
  // These values sum to zero and are ordered sigma1 >= sigma2 >= sigma3 for R in [0,1]; for
  // example, R 0.5 gives 0.5, 0 and -0.5.
  const double values[3] = {(2 - R) / 3, (2 * R - 1) / 3, -(1 + R) / 3};
  const Vec3 axes[3] = {S.a1, S.a2, S.a3};
  for (int k = 0; k < 3; ++k) {
    Vec3 a = axes[k];
    if (a.z > 0) a = {-a.x, -a.y, -a.z};
    b.sigma[k].value = f(values[k]);
    trendPlunge(a, b.sigma[k].azimuth, b.sigma[k].plunge);
    b.axes[k][0] = f(a.x), b.axes[k][1] = f(a.y), b.axes[k][2] = f(a.z);
  }
  // T is the sum of value times a a-transpose, built from the unflipped axes; flipping an axis
  // leaves a a-transpose unchanged.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double t = 0;
      for (int k = 0; k < 3; ++k) {
        const double ai[3] = {axes[k].x, axes[k].y, axes[k].z};
        t += values[k] * ai[i] * ai[j];
      }
      b.T[i][j] = f(t);
    }
  }
  b.R = b.ratio = f(R);
  b.misfitBest = f(best);
  b.misfitAll = f(all);
  r.stage3 = b;

  LeastSquaresErrors e;
  e.meanDeviationDeg = f(r.inputs.IND > 0 ? keptDeg / r.inputs.IND : 0);
  e.azimuthDeg[0] = 14.2f, e.azimuthDeg[1] = 6.1f, e.azimuthDeg[2] = 5.8f;
  e.plungeDeg[0] = 3.4f, e.plungeDeg[1] = 3.9f, e.plungeDeg[2] = 2.2f;
  e.R = 0.07f;
  e.N = r.inputs.IND;
  r.errors = e;

  // Classes 0.1 rad wide to 1 rad, 0.2 beyond, until every datum is listed.
  const float bounds[22] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                            1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f};
  int listed = 0;
  // The last bound, 3.2 rad, is above pi, the largest possible angle, so the loop stops once every
  // datum has been listed.
  for (int k = 1; k < 22 && listed < n; ++k) {
    HistogramClass c;
    c.low = bounds[k - 1];
    c.high = bounds[k];
    c.lowDeg = static_cast<int>(std::lround(static_cast<double>(c.low) * 180 / kPi));
    c.highDeg = static_cast<int>(std::lround(static_cast<double>(c.high) * 180 / kPi));
    // Walking the data in rank order lists each class's numbers by ascending deviation.
    for (int i : order) {
      const float d = r.data[static_cast<std::size_t>(i)].deviation;
      if (d >= c.low && d < c.high) c.numbers.push_back(r.data[static_cast<std::size_t>(i)].number);
    }
    listed += static_cast<int>(c.numbers.size());
    c.cumulative = listed;
    r.histogram.push_back(c);
  }

  if (spec.nearest) {
    for (DatumResult& x : r.data) {
      NearestTensor t;
      for (int k = 0; k < 3; ++k) {
        // Each nearest tensor repeats the answer's axes with their azimuths shifted by number mod
        // 7 degrees and wrapped below 360; datum 10, for example, adds 3 degrees.
        t.azimuth[k] = std::fmod(b.sigma[k].azimuth + static_cast<float>(x.number % 7), 360.0f);
        t.plunge[k] = b.sigma[k].plunge;
      }
      x.nearest = t;
    }
  }
  r.warnings.push_back({r.inputs.dataFile, 12, "dip quadrant 'X' is not N, E, S or W; read as N", "", {}});
  verify::settleAnswer(r);
  return r;
}

ResultSpec normalExample() {
  ResultSpec s;
  s.tensor = faultgen::normalExampleTensor();
  s.options = faultgen::normalExampleOptions();
  s.options.seed = 1003;
  s.pourc = 80;
  s.title = faultgen::NORMAL_EXAMPLE_TITLE;
  return s;
}

}  // namespace graphics_test
