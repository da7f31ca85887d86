// Whole runs of the quenor program for the end-to-end tests: the parameters
// and data files are written into a fresh directory, the program is run there
// with its dialogue answered through standard input, and the final results
// block of the report is read back.
#pragma once

#include <string>

#include "fault_generator.hpp"

namespace e2e {

struct Run {
  int status = -1;      // exit status of the program
  std::string report;   // whole report file ("" when none was written)
  std::string console;  // standard output
  std::string errors;   // error output
};

// Runs the program on the given file contents: answers Return to the banner,
// then "run.par", "run.dat" and "report.txt" to the dialogue.
Run runQuenor(const std::string& parameters, const std::string& data);

// One axis line of a results block: SIGMA(k), DIRECTION, PENDAGE.
struct AxisLine {
  double sigma = 0, direction = 0, plunge = 0;
};

// The last results block of a report: its three axis lines and RAPPORT R.
struct Results {
  bool found = false;
  AxisLine axis[3];
  double printedR = 0;
  // R from the printed principal values: (SIGMA(2) - SIGMA(3))/(SIGMA(1) - SIGMA(3)).
  double R() const;
};
Results lastResults(const std::string& report);

// Unit vector of a printed axis.
faultgen::Vec3 axisVector(const AxisLine& a);

// Angle between two lines (sign-free), degrees in [0, 90].
double lineAngleDeg(const faultgen::Vec3& a, const faultgen::Vec3& b);

// Euler angles (PSI, TETA, PHI, radians) of the program's rotation matrix
// whose rows are the principal axes a1, a2 = a3 x a1, a3:
//   row 3 = (sin PSI sin TETA, -cos PSI sin TETA, cos TETA),
//   row 1 z = sin TETA sin PHI, row 2 z = sin TETA cos PHI.
faultgen::Angles eulerAngles(const faultgen::Stress& s, double R);

// The first line of the report that contains 'key' ("" when there is none).
std::string lineWith(const std::string& report, const std::string& key);

}  // namespace e2e
