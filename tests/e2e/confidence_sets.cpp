/*
 * Draws `design.sets` synthetic sites from random tensors, runs each through `quenor run --json`
 * by `runJson`, and tallies in one `Coverage` how often the reported 68 % and 95 % cones and R
 * intervals hold the truth. It also tallies how often warnings name axes the answer missed, and
 * how often they fire on sets the data decide. `randomTensor` gives each set its truth,
 * `truthMisfit` checks whether the truth fits the data better than the answer did, and
 * `truthCones` judges whether the data could decide the tensor at all. One `Random` seeded by the
 * design drives every draw, so a design reproduces its sets exactly.
 */
#include "confidence_sets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"
#include "verify/confidence.hpp"
#include "verify/stress_state.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace e2e {

namespace {

constexpr double PI = 3.14159265358979323846;
const char* const kNames[3] = {"sigma1", "sigma2", "sigma3"};

// Returns a null Json when the program exits non-zero or writes no out.json; the caller counts
// that set as failed. A positive RESAMPLES adds `--bootstrap`.
Json runJson(const std::string& parameters, const std::string& data, int resamples) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", parameters}, {"run.dat", data}};
  setup.args = {"run", "run.par", "run.dat", "-o", "report.txt", "--json", "out.json", "-q"};
  if (resamples > 0) {
    setup.args.push_back("--bootstrap");
    setup.args.push_back(std::to_string(resamples));
  }
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  const auto it = r.outputs.find("out.json");
  if (r.status != 0 || it == r.outputs.end()) return nullptr;
  return Json::parse(it->second);
}

Vec3 vec(const Json& v) { return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()}; }

// A tensor of uniformly random orientation.
Tensor randomTensor(Random& g, double minR, double maxR) {
  Tensor t;
  // sigma1 uniform on the sphere (lower hemisphere), sigma3 uniform about it.
  const double z = g.uniform();
  // A uniform z in [0,1) taken as the sine of the plunge spreads sigma1 evenly over the
  // hemisphere's area; z 0.5 gives a plunge of 30 degrees.
  t.sigma1 = {360 * g.uniform(), std::asin(z) * 180 / PI};
  const Vec3 a1 = lineVector(t.sigma1.azimuth, t.sigma1.plunge);
  // The cross product with a second random line makes sigma3 perpendicular to sigma1. The flip
  // keeps it in the lower hemisphere, so the plunge from asin(-u.z) is never negative.
  Vec3 u = unit(cross(a1, lineVector(360 * g.uniform(), std::asin(g.uniform()) * 180 / PI)));
  if (u.z > 0) u = {-u.x, -u.y, -u.z};
  t.sigma3 = {std::atan2(u.x, u.y) * 180 / PI, std::asin(-u.z) * 180 / PI};
  t.R = minR + (maxR - minR) * g.uniform();
  return t;
}

// The misfit the truth gives the run's data: the IND smallest squared
// deviations between each slip and the true shear stress.
double truthMisfit(const Stress& S, const Json& data, int IND) {
  std::vector<double> d2;
  for (const Json& d : data) {
    const Vec3 n = vec(d.at("normal")), s = vec(d.at("slip"));
    const Vec3 tau = slipDirection(S, n);
    // The clamp keeps acos defined when rounding pushes the dot product of unit vectors just past
    // ±1; the angle is in radians.
    const double a = std::acos(std::clamp(dot(s, tau), -1.0, 1.0));
    d2.push_back(a * a);
  }
  // Sorted ascending, so the loop sums the IND best-fitting data; an IND above the data count sums
  // them all.
  std::sort(d2.begin(), d2.end());
  double sum = 0;
  for (int i = 0; i < IND && i < static_cast<int>(d2.size()); ++i) sum += d2[static_cast<std::size_t>(i)];
  return sum;
}

// The cones the truth's own information gives: the linearised confidence
// about the true tensor over the true inliers alone, as an analyst who knew
// the tensor and which data are outliers would state it. A set whose cones
// are all within 10 degrees is one the data decide.
std::array<double, 3> truthCones(const Tensor& t, const std::vector<FaultDatum>& data) {
  const Stress S = makeStress(t);
  verify::StressState truth;
  truth.axes = {verify::Vec3{S.a1.x, S.a1.y, S.a1.z}, verify::Vec3{S.a2.x, S.a2.y, S.a2.z},
                verify::Vec3{S.a3.x, S.a3.y, S.a3.z}};
  truth.R = t.R;
  // The state is made canonical before the confidence is taken about it; every inlier enters with
  // weight 1 and is counted.
  truth = verify::canonical(truth);
  std::vector<verify::SlipDatum> inliers;
  for (const FaultDatum& d : data) {
    if (d.outlier) continue;
    inliers.push_back({verify::Vec3{d.normal.x, d.normal.y, d.normal.z}, verify::Vec3{d.slip.x, d.slip.y, d.slip.z}, 1});
  }
  const Confidence c = verify::linearisedConfidence(inliers, static_cast<std::int32_t>(inliers.size()), truth);
  return {c.cone95Deg[0], c.cone95Deg[1], c.cone95Deg[2]};
}

}  // namespace

Coverage measureConfidence(const SetDesign& design) {
  Coverage c;
  Random g(design.seed);
  std::vector<double> cones;
  for (int n = 0; n < design.sets; ++n) {
    const Tensor t = randomTensor(g, design.minR, design.maxR);
    Options o;
    o.count = design.minData + g.below(design.maxData - design.minData + 1);
    o.noiseDeg = design.noiseDeg[g.below(2)];
    o.outlierShare = design.outlierShare;
    // Each set gets its own generator seed, distinct for each n and fixed by the design's seed.
    o.seed = design.seed * 1000 + static_cast<std::uint64_t>(n);
    Parameters p;
    p.iecho = 0;
    p.ntir = 300;
    p.pourc = design.pourc;
    const std::vector<FaultDatum> generated = generate(t, o);
    const Json j = runJson(parametersFile(p), dataFile("CONFIDENCE", generated), design.bootstrap);
    ++c.runs;
    // A failed run is counted in `runs` and `failed` and adds to no share.
    if (j.is_null() || j.at("result").is_null() || j.at("confidence").is_null()) {
      ++c.failed;
      continue;
    }
    const Stress S = makeStress(t);
    const Vec3 truth[3] = {S.a1, S.a2, S.a3};
    const Json& result = j.at("result");
    const Json& conf = j.at("confidence");
    double miss[3];
    for (int k = 0; k < 3; ++k) {
      miss[k] = lineAngleDeg(vec(result.at(kNames[k]).at("vector")), truth[k]);
      const Json& cone = conf.at("axes").at(kNames[k]);
      // An undetermined cone (null) holds every axis.
      c.axes68.add(cone.at("cone68_deg").is_null() || miss[k] <= cone.at("cone68_deg").get<double>());
      c.axes95.add(cone.at("cone95_deg").is_null() || miss[k] <= cone.at("cone95_deg").get<double>());
      c.undetermined.add(cone.at("cone95_deg").is_null());
      if (!cone.at("cone95_deg").is_null()) cones.push_back(cone.at("cone95_deg").get<double>());
    }
    // The truth is held when it lies in the closed interval [low, high].
    c.R68.add(conf.at("R68").at(0).get<double>() <= t.R && t.R <= conf.at("R68").at(1).get<double>());
    c.R95.add(conf.at("R95").at(0).get<double>() <= t.R && t.R <= conf.at("R95").at(1).get<double>());

    std::set<std::string> warned;
    for (const Json& w : j.at("warnings")) {
      if (!w.contains("axes")) continue;
      for (const Json& a : w.at("axes")) warned.insert(a.get<std::string>());
    }
    // Sets under 20 data still count toward cone and interval coverage, but not toward the warning
    // tallies.
    if (o.count < 20) continue;
    const int IND = j.at("inputs").at("ind").get<int>();
    // The 1e-9 relative slack lets a truth that ties the answer's misfit to rounding count as no
    // better. A miss then reflects what the data allow, not a search that stopped short.
    const bool truthNoBetter = truthMisfit(S, j.at("data"), IND) >= result.at("misfit").get<double>() * (1 - 1e-9);
    bool missed = false, all = true;
    for (int k = 0; k < 3; ++k) {
      if (miss[k] <= 10) continue;
      missed = true;
      all = all && warned.count(kNames[k]) > 0;
    }
    // Example: sigma1 missed by 15 and sigma3 by 12 degrees, with only sigma1 warned of, adds a
    // failure.
    if (missed && truthNoBetter) c.missesWarned.add(all);
    const std::array<double, 3> truthCone = truthCones(t, generated);
    // The set is decided when the widest of the truth's 95 % cones is at most 8 degrees; an
    // infinite cone leaves it undecided.
    const bool decided = *std::max_element(truthCone.begin(), truthCone.end()) <= 8.0;
    if (!missed && decided) c.falseAlarms.add(!warned.empty());
    // Unlike the false-alarm share, this one needs no decided data, only a truth R between 0.15
    // and 0.85.
    if (!missed && t.R >= 0.15 && t.R <= 0.85) c.alarmsMidR.add(!warned.empty());
    if (const char* path = std::getenv("QUENOR_MEASURE_RECORDS")) {
      // One line per set, for studies by hand.
      Json rec = {{"design", design.name}, {"n", o.count}, {"R", t.R}, {"answer_R", result.at("R")},
                  {"miss", {miss[0], miss[1], miss[2]}}, {"truth_no_better", truthNoBetter},
                  {"confidence", conf}, {"warnings", Json::array()}};
      // Non-finite truth cones are written as 999 so every record holds numbers.
      rec["truth_cone95"] = {std::isfinite(truthCone[0]) ? truthCone[0] : 999.0, std::isfinite(truthCone[1]) ? truthCone[1] : 999.0,
                             std::isfinite(truthCone[2]) ? truthCone[2] : 999.0};
      for (const Json& w : j.at("warnings"))
        rec["warnings"].push_back({{"code", w.value("code", "")}, {"axes", w.value("axes", Json::array())}});
      if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", rec.dump().c_str());
        std::fclose(out);
      }
    }
    // The other warnings' axes, and each threshold's cone warnings.
    std::set<std::string> other;
    for (const Json& w : j.at("warnings")) {
      const std::string code = w.value("code", "");
      // Cone-width warnings are left out here; each threshold below puts its own rule for them in
      // their place.
      if (!w.contains("axes") || code == "wide_cone" || code == "imprecise_axes") continue;
      for (const Json& a : w.at("axes")) other.insert(a.get<std::string>());
    }
    for (int i = 0; i < 4; ++i) {
      std::set<std::string> named = other;
      for (int k = 0; k < 3; ++k) {
        const Json& cone = conf.at("axes").at(kNames[k]).at("cone95_deg");
        // At each threshold an axis counts as named when another warning names it, or its 95 %
        // cone is undetermined or wider than the threshold.
        if (cone.is_null() || cone.get<double>() > Coverage::kThresholds[i]) named.insert(kNames[k]);
      }
      bool every = true;
      for (int k = 0; k < 3; ++k) every = every && (miss[k] <= 10 || named.count(kNames[k]) > 0);
      if (missed && truthNoBetter) c.missesAt[i].add(every);
      if (!missed && decided) c.alarmsAt[i].add(!named.empty());
    }
  }
  if (!cones.empty()) {
    // For an even count this picks the upper middle cone: of 4 cones, the third smallest. Only
    // determined cones take part.
    std::nth_element(cones.begin(), cones.begin() + static_cast<std::ptrdiff_t>(cones.size() / 2), cones.end());
    c.medianCone95 = cones[cones.size() / 2];
  }
  return c;
}

}  // namespace e2e
