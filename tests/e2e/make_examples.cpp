// Writes the bundled example data and parameters files from known tensors.
//   make_examples <examples folder>
// Each set is drawn with the first seed, counting up from a fixed start, that
// gives the mix the example is meant to show.
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "example_sites.hpp"
#include "fault_generator.hpp"

using namespace faultgen;

namespace {

// One generated example: the tensor and generator options it is drawn from, the parameters file
// written beside it, and the `wanted` test the drawn data must pass before its seed is kept.
struct Example {
  std::string name;   // file stem
  std::string title;  // data-file title record
  std::string shows;  // README line
  Tensor tensor;
  Options options;
  Parameters params;
  bool listOutliers = false;  // selection list leaves the outliers out
  bool tables = false;        // also written as field tables NAME-rake/-trend/-pitch.csv
  // Acceptance test on a drawn set; the seed search in main keeps counting until this and
  // outliersStandOut both return true.
  std::function<bool(const std::vector<FaultDatum>&)> wanted;
};

// Angle, in degrees, between a datum's striation and the slip the tensor resolves on that datum's
// plane.
double worstFit(const Tensor& t, const FaultDatum& d) {
  return angleDeg(d.slip, slipDirection(makeStress(t), d.normal));
}

// True only when every outlier misfits the tensor by at least 30 degrees, so a seed whose random
// outlier happens to fit is rejected; a set with no outliers passes.
bool outliersStandOut(const Example& e, const std::vector<FaultDatum>& data) {
  for (const FaultDatum& d : data)
    if (d.outlier && worstFit(e.tensor, d) < 30.0) return false;
  return true;
}

// Distinct sense letters in ascending character order, since std::set sorts them: N, I, D and S
// give "DINS", the string the normal example compares against.
std::string senses(const std::vector<FaultDatum>& data) {
  std::set<char> s;
  for (const FaultDatum& d : data) s.insert(d.sense);
  return std::string(s.begin(), s.end());
}

// True only when some but not all data have a nonzero azimuth, so a set of one form alone fails,
// and so does an empty set.
bool bothForms(const std::vector<FaultDatum>& data) {
  int az = 0;
  for (const FaultDatum& d : data) az += d.azimuth != 0;
  return az > 0 && az < static_cast<int>(data.size());
}

// Whole degrees, zero-padded to three and two digits: azimuth 35, plunge 6 gives "035/06".
std::string axis(const Axis& a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03.0f/%02.0f", a.azimuth, a.plunge);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_examples <examples folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<Example> examples;

  {
    Example e;
    e.name = "normal";
    e.title = NORMAL_EXAMPLE_TITLE;
    e.tensor = normalExampleTensor();
    e.options = normalExampleOptions();
    e.params.isel = 1;
    e.params.iecho = 1;
    e.params.indx = 1;
    e.params.pourc = 80;
    e.params.ntir = 200;
    e.params.iseed = 7;
    e.params.imp = 2;
    e.shows = "normal faulting, pitch and azimuth records, senses N, I, D and S, 3 outliers; "
              "random start (INDX 1), POURC 80, IMP 2";
    e.wanted = [](const std::vector<FaultDatum>& d) { return senses(d) == "DINS" && bothForms(d); };
    e.tables = true;
    examples.push_back(e);
  }
  {
    Example e;
    e.name = "strikeslip";
    e.title = "SITE B - DECROCHEMENTS CONJUGUES (EXEMPLE SYNTHETIQUE, 25 MESURES)";
    e.tensor = {{35, 6}, {125, 0}, 0.4};
    e.options.count = 25;
    e.options.noiseDeg = 1.5;
    e.options.outlierShare = 0.08;
    e.options.minDip = 55;
    e.options.maxDip = 90;
    e.options.firstNumber = 101;
    e.options.code = "SB";
    e.params.isel = 0;
    e.params.iecho = 1;
    e.params.indx = 5;
    e.params.pourc = 90;
    e.params.ntir = 100;
    e.params.iseed = 3;
    e.params.imp = 1;
    e.params.axes = PrincipalAxes{40, 0, 130, 0, 0.5};
    // The list is filled in main once the seed is found, from the outliers actually drawn.
    e.listOutliers = true;
    e.shows = "strike slip on steep conjugate planes, data numbered from 101; the selection list "
              "(ISEL 0) leaves out the 2 outliers; imposed start 040/00, 130/00, R 0.5 (INDX 5), IMP 1";
    e.wanted = [](const std::vector<FaultDatum>& d) {
      std::string s = senses(d);
      return s.find('D') != std::string::npos && s.find('S') != std::string::npos && bothForms(d);
    };
    examples.push_back(e);
  }
  {
    Example e;
    e.name = "capacity";
    e.title = "SITE C - FAILLES INVERSES, 300 MESURES (CAPACITE, EXEMPLE SYNTHETIQUE)";
    e.tensor = {{20, 15}, {200, 75}, 0.6};
    e.options.count = 300;
    e.options.noiseDeg = 3;
    e.options.outlierShare = 0.05;
    e.options.minDip = 10;
    e.options.maxDip = 70;
    e.options.code = "SC";
    e.params.isel = 1;
    e.params.iecho = 0;
    e.params.indx = 1;
    e.params.pourc = 90;
    e.params.ntir = 500;
    e.params.iseed = 0;
    e.params.imp = 0;
    e.shows = "reverse faulting, 300 data (the capacity), 3 degrees of noise, 15 outliers; for timing; "
              "no data echo, POURC 90, IMP 0";
    e.wanted = [](const std::vector<FaultDatum>& d) { return bothForms(d); };
    examples.push_back(e);
  }

  std::ostringstream readme;
  readme << "# Examples\n\n"
            "Synthetic field data drawn from known stress tensors (compression positive,\n"
            "axes as azimuth/plunge in degrees, R = (s2 - s3)/(s1 - s3)), striations given\n"
            "to the whole degree. Each example is a data file `NAME.dat` and a parameters\n"
            "file `NAME.par`; answer the program's dialogue with `examples/NAME.par`,\n"
            "`examples/NAME.dat` and a report name. Written by `make_examples` (tests/e2e).\n"
            "The faults of `normal` also come as field tables in the three forms the\n"
            "program converts (whole degrees): `normal-rake.csv` (strike, dip, rake),\n"
            "`normal-trend.csv` (dip direction, dip, trend, plunge, sense) and\n"
            "`normal-pitch.csv` (the data file's fields as columns).\n\n";
  for (Example& e : examples) {
    std::vector<FaultDatum> data;
    // Seeds count up from 1000 with no upper bound; the first one passing both tests is kept and
    // printed in the README line.
    std::uint64_t seed = 1000;
    for (;; ++seed) {
      e.options.seed = seed;
      data = generate(e.tensor, e.options);
      if (outliersStandOut(e, data) && e.wanted(data)) break;
    }
    std::vector<int> outliers;
    // Outlier numbers are collected in data order, which is the order both the parameters list and
    // the README show.
    for (const FaultDatum& d : data)
      if (d.outlier) outliers.push_back(d.number);
    if (e.listOutliers) e.params.list = outliers;

    // Short-circuit order: the .par file is not written when the .dat write fails, and files of
    // earlier examples stay on disk.
    if (!writeFile(dir + "/" + e.name + ".dat", dataFile(e.title, data)) ||
        !writeFile(dir + "/" + e.name + ".par", parametersFile(e.params))) {
      std::fprintf(stderr, "make_examples: cannot write into %s\n", dir.c_str());
      return 1;
    }
    const struct {
      TableForm form;
      const char* suffix;
      const char* columns;
    } tables[] = {
        {TableForm::Rake, "rake", "strike (right-hand rule), dip, rake (Aki-Richards)"},
        {TableForm::Trend, "trend", "dip direction, dip, trend and plunge of the striation, sense"},
        {TableForm::Pitch, "pitch", "strike, dip, dip quadrant, pitch, pitch quadrant, sense"},
    };
    if (e.tables) {
      for (const auto& t : tables) {
        // Each table starts with two '#' lines, the title and the column description, then the
        // comma-separated rows.
        const std::string text = "# " + e.title + "\n# " + t.columns + "\n" + fieldTable(data, t.form, ',', 0);
        if (!writeFile(dir + "/" + e.name + "-" + t.suffix + ".csv", text)) return 1;
      }
    }
    // sigma2 is not kept in the tensor, so it is taken from the built stress's second axis:
    // azimuth from atan2(x, y), plunge from -asin(z).
    Stress s = makeStress(e.tensor);
    double az2 = std::atan2(s.a2.x, s.a2.y) * 180.0 / 3.14159265358979323846;
    double pl2 = -std::asin(s.a2.z) * 180.0 / 3.14159265358979323846;
    // A negative plunge is the upward end of the line; taking the other end keeps the same axis:
    // azimuth -30, plunge -10 becomes 150/10.
    if (pl2 < 0) {
      pl2 = -pl2;
      az2 += 180;
    }
    // Folds into [0, 360): -90 becomes 270, 380 becomes 20, and 180 + 180 becomes 0.
    if (az2 < 0) az2 += 360;
    if (az2 >= 360) az2 -= 360;
    char r[16];
    // Two decimals: R 0.4 is written "0.40".
    std::snprintf(r, sizeof r, "%.2f", e.tensor.R);
    readme << "- `" << e.name << "`: " << e.shows << ". True tensor: sigma1 " << axis(e.tensor.sigma1)
           << ", sigma2 " << axis({az2, pl2}) << ", sigma3 " << axis(e.tensor.sigma3) << ", R " << r
           << "; outliers: ";
    // Comma-separated; with no outliers, nothing is written before the seed.
    for (std::size_t i = 0; i < outliers.size(); ++i) readme << (i ? ", " : "") << outliers[i];
    readme << " (seed " << seed << ").\n";
  }
  // The README is written only after every example's files have been written.
  if (!writeFile(dir + "/README.md", readme.str())) return 1;
  return 0;
}
