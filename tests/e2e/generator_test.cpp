// Checks the synthetic fault-slip data against their own geometry: every
// record is read back from its written fields alone, in the field
// geologist's terms, and must give the plane and the slip the tensor asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "fault_generator.hpp"
#include "regimes.hpp"

using namespace faultgen;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

Vec3 scaled(double k, const Vec3& a) { return {k * a.x, k * a.y, k * a.z}; }
Vec3 added(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 flat(double az) { return {std::sin(az * kDeg), std::cos(az * kDeg), 0}; }

double letterAzimuth(char c) {
  switch (c) {
    case 'N': return 0;
    case 'E': return 90;
    case 'S': return 180;
    case 'W': return 270;
  }
  ADD_FAILURE() << "bad quadrant letter '" << c << "'";
  return 0;
}

// The end of a line (azimuth a or a + 180) lying in the half named by a letter.
double endToward(double a, char letter) {
  return dot(flat(a), flat(letterAzimuth(letter))) > 0 ? a : a + 180;
}

struct Read {
  Vec3 normal;  // downward
  Vec3 slip;    // hanging wall relative to footwall
};

// Reads one record back as a geologist would.
Read readBack(const FaultDatum& d) {
  double dipDir = endToward(d.strike + 90.0, d.dipQuadrant);
  // Strike line x down-dip line, turned downward.
  Vec3 downDip = lineVector(dipDir, d.dip);
  Vec3 n = unit(cross(flat(d.strike), downDip));
  if (n.z > 0) n = scaled(-1, n);

  // The striation line, plunging end.
  Vec3 L;
  if (d.azimuth == 0) {
    // Pitch: rotate the named strike end toward the dip by the pitch angle.
    Vec3 end = flat(endToward(d.strike, d.pitchEnd));
    L = added(scaled(std::cos(d.pitch * kDeg), end), scaled(std::sin(d.pitch * kDeg), downDip));
  } else {
    // Azimuth: the line of the plane above the trend, h + c z with
    // (h + c z) . n = 0.
    Vec3 h = flat(d.azimuth);
    double c = -dot(h, n) / n.z;
    L = unit(Vec3{h.x, h.y, c});
  }
  if (L.z > 0) L = scaled(-1, L);

  // Sense: N, I from the vertical motion of the hanging wall; D when, seen
  // from the footwall looking toward the dip, it moves to the right, that is
  // (dip direction x slip) points down.
  Vec3 s = L;
  switch (d.sense) {
    case 'N': break;
    case 'I': s = scaled(-1, L); break;
    case 'D':
    case 'S': {
      bool dextral = cross(flat(dipDir), L).z < 0;
      if (dextral != (d.sense == 'D')) s = scaled(-1, L);
      break;
    }
    default: ADD_FAILURE() << "bad sense letter '" << d.sense << "'";
  }
  return {n, s};
}

// Shear direction of the traction on the plane, stress built here from the
// principal values 1, R, 0 along sigma1, sigma2 = sigma1 x sigma3, sigma3:
//   tau = n x (t x n), t = S n.
Vec3 expectedSlip(const Tensor& t, const Vec3& n) {
  Vec3 a1 = lineVector(t.sigma1.azimuth, t.sigma1.plunge);
  Vec3 a2 = unit(cross(a1, lineVector(t.sigma3.azimuth, t.sigma3.plunge)));
  Vec3 tr = added(scaled(dot(a1, n), a1), scaled(t.R * dot(a2, n), a2));
  return unit(cross(n, cross(tr, n)));
}

}  // namespace

TEST(FaultRecordReading, WorkedPlanesReadAsTheFieldsMean) {
  // Plane striking north, dipping 30 east.
  struct Case {
    const char* what;
    FaultDatum d;
    Vec3 slip;
  };
  auto rec = [](int strike, char q, int pitch, char end, int az, char sense) {
    FaultDatum d;
    d.strike = strike;
    d.dip = 30;
    d.dipQuadrant = q;
    d.pitch = pitch;
    d.pitchEnd = end;
    d.azimuth = az;
    d.sense = sense;
    return d;
  };
  const Case cases[] = {
      {"pitch 90 normal", rec(0, 'E', 90, 'N', 0, 'N'), {0.8660254, 0, -0.5}},
      {"pitch 90 reverse", rec(180, 'E', 90, 'S', 0, 'I'), {-0.8660254, 0, 0.5}},
      {"pitch 0 dextral from N", rec(0, 'E', 0, 'N', 0, 'D'), {0, -1, 0}},
      {"pitch 0 dextral from S", rec(0, 'E', 0, 'S', 0, 'D'), {0, -1, 0}},
      {"pitch 0 sinistral", rec(180, 'E', 0, 'S', 0, 'S'), {0, 1, 0}},
      {"azimuth 135 dextral", rec(0, 'E', 0, ' ', 135, 'D'), {0.6546537, -0.6546537, -0.3779645}},
      {"azimuth 135 sinistral", rec(0, 'E', 0, ' ', 135, 'S'), {-0.6546537, 0.6546537, 0.3779645}},
      {"azimuth 90 normal", rec(0, 'E', 0, ' ', 90, 'N'), {0.8660254, 0, -0.5}},
  };
  for (const Case& c : cases) {
    Read r = readBack(c.d);
    EXPECT_NEAR(r.normal.x, -0.5, 1e-7) << c.what;
    EXPECT_NEAR(r.normal.z, -0.8660254, 1e-7) << c.what;
    EXPECT_NEAR(r.slip.x, c.slip.x, 1e-6) << c.what;
    EXPECT_NEAR(r.slip.y, c.slip.y, 1e-6) << c.what;
    EXPECT_NEAR(r.slip.z, c.slip.z, 1e-6) << c.what;
  }
}

TEST(FaultGenerator, NoiseFreeRecordsGiveTheResolvedShearWithinRounding) {
  for (const Regime& c : kRegimes) {
    Options o;
    o.count = 300;
    o.seed = 11;
    o.minDip = 5;
    o.maxDip = 90;
    auto data = generate(c.t, o);
    ASSERT_EQ(data.size(), 300u);
    int azimuthRecords = 0;
    for (const FaultDatum& d : data) {
      Read r = readBack(d);
      SCOPED_TRACE(std::string(c.name) + " datum " + std::to_string(d.number) + ": " + dataRecord(d));
      EXPECT_LT(angleDeg(r.normal, d.normal), 1e-4);
      EXPECT_NEAR(dot(d.slip, d.normal), 0.0, 1e-12);
      EXPECT_NEAR(dot(r.slip, r.normal), 0.0, 1e-9);
      // The written fields are whole degrees: half a degree on the striation.
      EXPECT_LE(angleDeg(r.slip, d.slip), 0.5 + 1e-9);
      Vec3 tau = expectedSlip(c.t, r.normal);
      EXPECT_LE(angleDeg(r.slip, tau), 0.5 + 1e-9);
      EXPECT_LT(angleDeg(d.slip, tau), 1e-4);
      azimuthRecords += d.azimuth != 0;
    }
    EXPECT_GT(azimuthRecords, 30) << c.name;
    EXPECT_LT(azimuthRecords, 270) << c.name;
  }
}

TEST(FaultGenerator, RegimeGivesTheExpectedSenses) {
  struct Case {
    const char* regime;
    Tensor t;
    char vertical;  // the only letter of dip-slip motion allowed
  };
  const Case cases[] = {
      {"vertical sigma1", {{0, 90}, {90, 0}, 0.5}, 'N'},
      {"vertical sigma3", {{90, 0}, {0, 90}, 0.5}, 'I'},
  };
  for (const Case& c : cases) {
    Options o;
    o.count = 200;
    o.seed = 3;
    int vertical = 0;
    for (const FaultDatum& d : generate(c.t, o)) {
      Read r = readBack(d);
      EXPECT_EQ(r.slip.z < 0, c.vertical == 'N') << c.regime << ": " << dataRecord(d);
      if (d.sense == 'N' || d.sense == 'I') {
        EXPECT_EQ(d.sense, c.vertical) << c.regime << ": " << dataRecord(d);
        ++vertical;
      }
    }
    EXPECT_GT(vertical, 100) << c.regime;
  }
  // Vertical sigma2: lateral letters on steep planes, sinistral and dextral
  // conjugates both present.
  Options o;
  o.count = 100;
  o.minDip = 70;
  std::set<char> senses;
  for (const FaultDatum& d : generate({{0, 0}, {90, 0}, 0.5}, o)) senses.insert(d.sense);
  EXPECT_TRUE(senses.count('D') && senses.count('S'));
  EXPECT_FALSE(senses.count('N') || senses.count('I'));
}

TEST(FaultGenerator, NoiseAndOutliers) {
  Tensor t{{250, 82}, {340, 0}, 0.3};
  Options o;
  o.count = 300;
  o.seed = 5;
  o.noiseDeg = 5;
  o.outlierShare = 0.1;
  auto data = generate(t, o);
  int outliers = 0;
  double sumSq = 0;
  int kept = 0;
  for (const FaultDatum& d : data) {
    double dev = angleDeg(readBack(d).slip, expectedSlip(t, d.normal));
    if (d.outlier) {
      ++outliers;
      continue;
    }
    sumSq += dev * dev;
    ++kept;
  }
  EXPECT_EQ(outliers, 30);
  double rms = std::sqrt(sumSq / kept);
  EXPECT_GT(rms, 4.0);
  EXPECT_LT(rms, 6.0);
}

TEST(FaultGenerator, SameSeedSameFileOtherSeedOtherFile) {
  Tensor t{{120, 30}, {300, 60}, 0.4};
  Options o;
  o.seed = 42;
  o.noiseDeg = 2;
  o.outlierShare = 0.1;
  std::string a = dataFile("T", generate(t, o));
  EXPECT_EQ(a, dataFile("T", generate(t, o)));
  o.seed = 43;
  EXPECT_NE(a, dataFile("T", generate(t, o)));
}

TEST(FaultFiles, RecordsKeepTheirColumns) {
  FaultDatum p;
  p.strike = 5;
  p.dip = 30;
  p.dipQuadrant = 'E';
  p.pitch = 90;
  p.pitchEnd = 'N';
  p.sense = 'N';
  p.number = 12;
  p.code = "SA1";
  FaultDatum a = p;
  a.strike = 315;
  a.pitch = 0;
  a.pitchEnd = ' ';
  a.form = Form::Azimuth;
  a.azimuth = 360;
  a.sense = 'D';
  a.number = 300;
  a.code.clear();
  const std::string pitchRec =
      "    5    30     E   90   N        N                                   12 SA1";
  const std::string azimuthRec =
      "  315    30     E           360   D                                  300";
  EXPECT_EQ(dataRecord(p), pitchRec);
  EXPECT_EQ(dataRecord(a), azimuthRec);
  EXPECT_EQ(dataFile("Site", {p, a}), "Site\n" + pitchRec + "\n" + azimuthRec + "\n  999\n");
}

TEST(FaultFiles, ParametersFileGroups) {
  Parameters p;
  p.isel = 0;
  p.iecho = 1;
  p.list = {12, 14, 27};
  p.indx = 1;
  p.pourc = 80;
  p.ntir = 500;
  p.iseed = 7;
  p.imp = 2;
  EXPECT_EQ(parametersFile(p), "0 1\n12 14 27 999\n1 80 500 7 2\n");
  p.isel = 1;
  p.indx = 5;
  p.axes = PrincipalAxes{120, 30, 300, 60, 0.4};
  EXPECT_EQ(parametersFile(p), "1 1\n5 80 500 7 2\n120 30 300 60 0.4\n");
  p.isel = 3;
  p.list = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(parametersFile(p), "3 1\n1 2 3 4 5 6 7 8 9 10\n11 999\n5 80 500 7 2\n120 30 300 60 0.4\n");
}
