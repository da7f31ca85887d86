/*
 * Runs the whole program on given file contents and reads its report back. runQuenor places the
 * parameters and data as run.par and run.dat, feeds the dialogue answers, waits up to the deadline
 * and copies status, report and streams. lastResults scans the report line by line, keeping the
 * last parsed line for each of SIGMA(1) to SIGMA(3) and for RAPPORT R. The remaining helpers turn
 * a printed axis into a unit vector, compare axes as lines, derive Euler angles from a stress, and
 * find a line by key.
 */
#include "quenor_run.hpp"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <sstream>

#include "quenor_process.hpp"

namespace e2e {

namespace {

// Reads the real that follows 'key' on a line; false when the key is absent.
bool realAfter(const std::string& line, const std::string& key, double& value) {
  // The number is read from just after the key; leading blanks are skipped, so "PENDAGE  12.5"
  // gives 12.5; text that does not start with a number also gives false.
  std::size_t at = line.find(key);
  if (at == std::string::npos) return false;
  std::istringstream in(line.substr(at + key.size()));
  return static_cast<bool>(in >> value);
}

}  // namespace

Run runQuenor(const std::string& parameters, const std::string& data) {
  testrun::RunSetup setup;
  setup.files = {{"run.par", parameters}, {"run.dat", data}};
  // The first empty answer is the Return to the banner.
  setup.answers = "\nrun.par\nrun.dat\nreport.txt\n";
  // A whole run takes seconds; the deadline only stops a run that hangs.
  setup.deadline = std::chrono::seconds(600);
  const testrun::RunResult result = testrun::runQuenor(setup);
  Run run;
  run.status = result.status;
  run.report = result.report;
  run.console = result.console;
  run.errors = result.errors;
  return run;
}

double Results::R() const {
  // For sigmas 3, 2 and 1: (2 - 1)/(3 - 1) = 0.5.
  return (axis[1].sigma - axis[2].sigma) / (axis[0].sigma - axis[2].sigma);
}

// Axis line: "    SIGMA(k)=  v    DIRECTION  d    PENDAGE  p"; ratio line:
// "RAPPORT R = r". The last of each wins.
Results lastResults(const std::string& report) {
  Results r;
  bool seen[3] = {false, false, false};
  bool ratio = false;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t at = line.find("SIGMA(");
    // Requires ')' right after one character, so only single-digit indices match; "SIGMA(10)" does
    // not.
    if (at != std::string::npos && line.size() > at + 7 && line[at + 7] == ')') {
      int k = line[at + 6] - '1';
      if (k < 0 || k > 2) continue;
      AxisLine a;
      // An axis is recorded only when all three numbers parse; a later line overwrites it, so the
      // last block wins.
      if (realAfter(line, ")=", a.sigma) && realAfter(line, "DIRECTION", a.direction) &&
          realAfter(line, "PENDAGE", a.plunge)) {
        r.axis[k] = a;
        seen[k] = true;
      }
    }
    if (realAfter(line, "RAPPORT R =", r.printedR)) ratio = true;
  }
  // The three axes and the ratio are each the last seen, not necessarily from the same block.
  r.found = seen[0] && seen[1] && seen[2] && ratio;
  return r;
}

faultgen::Vec3 axisVector(const AxisLine& a) { return faultgen::lineVector(a.direction, a.plunge); }

double lineAngleDeg(const faultgen::Vec3& a, const faultgen::Vec3& b) {
  double angle = faultgen::angleDeg(a, b);
  // Folds the angle between directions onto lines: 170 degrees gives 10.
  return std::min(angle, 180.0 - angle);
}

faultgen::Angles eulerAngles(const faultgen::Stress& s, double R) {
  faultgen::Angles e;
  // Clamped because rounding can push a unit component just past ±1, where acos has no result.
  e.teta = std::acos(std::clamp(s.a3.z, -1.0, 1.0));
  e.psi = std::atan2(s.a3.x, -s.a3.y);
  e.phi = std::atan2(s.a1.z, s.a2.z);
  e.R = R;
  return e;
}

std::string lineWith(const std::string& report, const std::string& key) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line))
    if (line.find(key) != std::string::npos) return line;
  return "";
}

}  // namespace e2e
