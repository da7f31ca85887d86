// Are the 68 % intervals 68 %? Over noisy synthetic sets drawn from known
// tensors, the share of actual errors that the calibrated linearised errors
// and the bootstrap intervals hold.
//
// Calibrated errors (errors.calibrated, at the four-stage tensor): each
// axis's plunge error and, for axes plunging less than 70 degrees, its
// azimuth error, and the error of R, each compared with the four-stage
// tensor's actual error. Bootstrap (at the recommended tensor): the angle
// between each recommended axis and the true one against the 68 % cone, and
// the true R against the 68 % interval. Each share must lie between 55 % and
// 80 %.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "confidence_sets.hpp"
#include "fault_generator.hpp"
#include "quenor_process.hpp"
#include "quenor_run.hpp"

using namespace faultgen;
using Json = nlohmann::json;

namespace {

constexpr double PI = 3.14159265358979323846;

Json runJson(const std::string& parameters, const std::string& data, const std::string& resamples) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", parameters}, {"run.dat", data}};
  setup.args = {"run", "run.par", "run.dat", "-o", "report.txt", "--json", "out.json", "-q",
                "--bootstrap", resamples};
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult r = testrun::runQuenor(setup);
  const auto it = r.outputs.find("out.json");
  if (r.status != 0 || it == r.outputs.end()) return nullptr;
  return Json::parse(it->second);
}

Vec3 vectorOf(const Json& axis) {
  const Json& v = axis.at("vector");
  return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
}

// Azimuth and plunge of v (degrees), v not turned: a plunge may be negative.
void anglesOf(const Vec3& v, double& azimuth, double& plunge) {
  azimuth = std::atan2(v.x, v.y) * 180 / PI;
  plunge = std::asin(std::clamp(-v.z, -1.0, 1.0)) * 180 / PI;
}

double wrap180(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

}  // namespace

TEST(Calibration, SixtyEightPercentIntervalsHoldAboutTwoThirdsOfTheErrors) {
  e2e::Share calibrated, boot;
  Random g(2024);
  int sets = 0;
  for (int n = 0; n < 44; ++n) {
    // A tensor of random orientation, R away from its ends; 30 to 60 data
    // with 4 to 8 degrees of striation noise.
    Tensor t;
    t.sigma1 = {360 * g.uniform(), 90 * g.uniform()};
    const Vec3 a1 = lineVector(t.sigma1.azimuth, t.sigma1.plunge);
    Vec3 u = unit(cross(a1, lineVector(360 * g.uniform(), 90 * g.uniform())));
    if (u.z > 0) u = {-u.x, -u.y, -u.z};
    t.sigma3 = {std::atan2(u.x, u.y) * 180 / PI, std::asin(-u.z) * 180 / PI};
    t.R = 0.25 + 0.5 * g.uniform();
    Options o;
    o.count = 30 + g.below(31);
    o.noiseDeg = 4 + 4 * g.uniform();
    o.seed = 100 + n;
    Parameters p;
    p.iecho = 0;
    p.ntir = 300;
    const Json j = runJson(parametersFile(p), dataFile("CALIBRATION", generate(t, o)), "120");
    ASSERT_FALSE(j.is_null()) << "set " << n;
    ++sets;
    const Stress S = makeStress(t);
    const Vec3 truth[3] = {S.a1, S.a2, S.a3};
    const char* names[3] = {"sigma1", "sigma2", "sigma3"};

    const Json& four = j.at("four_stage");
    const Json& cal = j.at("errors").at("calibrated");
    for (int k = 0; k < 3; ++k) {
      const Vec3 e = vectorOf(four.at(names[k]));
      Vec3 tv = truth[k];
      if (dot(tv, e) < 0) tv = {-tv.x, -tv.y, -tv.z};
      double az, pl, taz, tpl;
      anglesOf(e, az, pl);
      anglesOf(tv, taz, tpl);
      const Json& ce = cal.at(names[k]);
      if (!ce.at("plunge").is_null()) calibrated.add(std::fabs(pl - tpl) <= ce.at("plunge").get<double>());
      if (tpl < 70 && !ce.at("azimuth").is_null())
        calibrated.add(std::fabs(wrap180(az - taz)) <= ce.at("azimuth").get<double>());
    }
    if (!cal.at("R").is_null())
      calibrated.add(std::fabs(four.at("R").get<double>() - t.R) <= cal.at("R").get<double>());

    const Json& rec = j.at("result");
    const Json& b = j.at("bootstrap");
    for (int k = 0; k < 3; ++k) {
      boot.add(e2e::lineAngleDeg(vectorOf(rec.at(names[k])), truth[k]) <=
               b.at("axes").at(names[k]).at("cone68_deg").get<double>());
    }
    boot.add(b.at("R68").at(0).get<double>() <= t.R && t.R <= b.at("R68").at(1).get<double>());
  }
  std::printf("%d sets: calibrated errors hold %d of %d (%.0f %%), bootstrap intervals %d of %d (%.0f %%)\n", sets,
              calibrated.held, calibrated.total, 100 * calibrated.value(), boot.held, boot.total,
              100 * boot.value());
  EXPECT_GE(sets, 40);
  EXPECT_GE(calibrated.value(), 0.55);
  EXPECT_LE(calibrated.value(), 0.80);
  EXPECT_GE(boot.value(), 0.55);
  EXPECT_LE(boot.value(), 0.80);
}
