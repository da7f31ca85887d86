// Plane normals and slip vectors of single data: the worked examples, and a
// table checked against an independent geometric construction in double.
#include "data/datum_vectors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace data;

namespace {

DataRecord datum(int DIR, int PEND, char QPEND, int PITCH, char QPITCH, int AZST, char SENS) {
  DataRecord R;
  R.DIR = DIR;
  R.PEND = PEND;
  R.QPEND = std::string(1, QPEND);
  R.PITCH = PITCH;
  R.QPITCH = std::string(1, QPITCH);
  R.AZST = AZST;
  R.SENS = std::string(1, SENS);
  return R;
}

struct V3 {
  double x, y, z;
};

void expectNear(const Vec3& got, V3 want, double tol, const std::string& what) {
  EXPECT_NEAR(got(1), want.x, tol) << what;
  EXPECT_NEAR(got(2), want.y, tol) << what;
  EXPECT_NEAR(got(3), want.z, tol) << what;
}

TEST(DatumVectors, WorkedExamples) {
  const double C30 = std::sqrt(3.0) / 2.0;
  const double K = 1.0 / std::sqrt(7.0 / 6.0);  // |(1/sqrt2, -1/sqrt2, -1/sqrt6)|^-1
  struct Case {
    DataRecord rec;
    V3 normal, strie;
  } cases[] = {
      // strike 0, dip 30 toward E, pitch 90: down-dip, reversed by "I"
      {datum(0, 30, 'E', 90, 'N', 0, 'N'), {-0.5, 0, -C30}, {C30, 0, -0.5}},
      {datum(0, 30, 'E', 90, 'N', 0, 'I'), {-0.5, 0, -C30}, {-C30, 0, 0.5}},
      {datum(0, 30, 'E', 90, 'S', 0, 'N'), {-0.5, 0, -C30}, {C30, 0, -0.5}},
      // pitch 0, dextral: the reference end changes D and SGN together
      {datum(0, 30, 'E', 0, 'N', 0, 'D'), {-0.5, 0, -C30}, {0, -1, 0}},
      {datum(0, 30, 'E', 0, 'S', 0, 'D'), {-0.5, 0, -C30}, {0, -1, 0}},
      // azimuth form
      {datum(0, 30, 'E', 0, ' ', 135, 'D'), {-0.5, 0, -C30},
       {K / std::sqrt(2.0), -K / std::sqrt(2.0), -K / std::sqrt(6.0)}},
      {datum(0, 30, 'E', 0, ' ', 135, 'S'), {-0.5, 0, -C30},
       {-K / std::sqrt(2.0), K / std::sqrt(2.0), K / std::sqrt(6.0)}},
      {datum(0, 30, 'E', 0, ' ', 90, 'N'), {-0.5, 0, -C30}, {C30, 0, -0.5}},
  };
  for (const Case& c : cases) {
    Vec3 N{}, S{};
    convertDatum(c.rec, N, S);
    const std::string what = "AZST " + std::to_string(c.rec.AZST) + " pitch " +
                             std::to_string(c.rec.PITCH) + " QPITCH " + c.rec.QPITCH(1) +
                             " SENS " + c.rec.SENS(1);
    expectNear(N, c.normal, 1e-6, what);
    expectNear(S, c.strie, 1e-6, what);
  }
}

// Independent construction. The dip direction DD is the one of strike +-90
// lying in the dip quadrant (a vertical plane counts as dipping "N"); the
// downward normal leans away from DD. The pitch is measured from the strike
// end lying in the pitch quadrant. The slip vector is the hanging wall's
// motion: down-dip for "N", up-dip for "I", its horizontal part toward DD + 90
// for "D" (dextral) and toward DD - 90 for "S".
constexpr double DEG = 3.14159265358979323846 / 180.0;

V3 horizontal(double az) { return {std::sin(az * DEG), std::cos(az * DEG), 0}; }

bool inQuadrant(double az, char Q) {
  const V3 h = horizontal(az);
  switch (Q) {
    case 'N': return h.y > 1e-9;
    case 'S': return h.y < -1e-9;
    case 'E': return h.x > 1e-9;
    default: return h.x < -1e-9;
  }
}

void reference(const DataRecord& R, V3& N, V3& S) {
  const double strike = R.DIR;
  const double dip = R.PEND * DEG;
  const char QPEND = R.PEND == 90 ? 'N' : R.QPEND(1);
  const double DD = inQuadrant(strike + 90, QPEND) ? strike + 90 : strike - 90;
  const V3 d = horizontal(DD);
  const V3 down{std::cos(dip) * d.x, std::cos(dip) * d.y, -std::sin(dip)};
  N = {-std::sin(dip) * d.x, -std::sin(dip) * d.y, -std::cos(dip)};
  V3 P;
  if (R.AZST == 0) {
    const double end = inQuadrant(strike, R.QPITCH(1)) ? strike : strike + 180;
    const V3 e = horizontal(end);
    const double p = R.PITCH * DEG;
    P = {std::cos(p) * e.x + std::sin(p) * down.x, std::cos(p) * e.y + std::sin(p) * down.y,
         std::sin(p) * down.z};
  } else {
    // In the plane, horizontal part along AZST, never upward.
    const V3 h = horizontal(R.AZST);
    double z = -(N.x * h.x + N.y * h.y) / N.z;
    double sgn = z > 0 ? -1 : 1;
    const double len = std::sqrt(1 + z * z);
    P = {sgn * h.x / len, sgn * h.y / len, sgn * z / len};
  }
  double flip = 1;
  const char SENS = R.SENS(1);
  if (SENS == 'I') flip = -1;
  if (SENS == 'D' || SENS == 'S') {
    const V3 side = horizontal(SENS == 'D' ? DD + 90 : DD - 90);
    flip = P.x * side.x + P.y * side.y > 0 ? 1 : -1;
  }
  S = {flip * P.x, flip * P.y, flip * P.z};
}

TEST(DatumVectors, AgreesWithGeometryInEveryQuadrant) {
  const DataRecord cases[] = {
      // strike below 90: dip toward SE ("S", "E") or NW ("N", "W"); both strike ends
      datum(30, 40, 'E', 35, 'N', 0, 'D'), datum(30, 40, 'S', 35, 'S', 0, 'D'),
      datum(30, 40, 'N', 35, 'E', 0, 'S'), datum(30, 40, 'W', 35, 'W', 0, 'S'),
      datum(30, 40, 'E', 35, 'W', 0, 'N'), datum(30, 40, 'W', 35, 'N', 0, 'I'),
      // strike above 90: dip toward NE ("N", "E") or SW ("S", "W")
      datum(120, 65, 'N', 20, 'S', 0, 'D'), datum(120, 65, 'E', 20, 'E', 0, 'S'),
      datum(120, 65, 'S', 20, 'N', 0, 'D'), datum(120, 65, 'W', 20, 'W', 0, 'S'),
      datum(120, 65, 'N', 70, 'N', 0, 'N'), datum(120, 65, 'W', 70, 'S', 0, 'I'),
      // strike 180 reads as 0, 200 as 20; strike 90 exactly
      datum(180, 50, 'E', 30, 'N', 0, 'D'), datum(180, 50, 'W', 30, 'S', 0, 'S'),
      datum(200, 50, 'S', 30, 'W', 0, 'D'), datum(200, 50, 'N', 30, 'E', 0, 'S'),
      datum(90, 50, 'S', 30, 'E', 0, 'D'), datum(90, 50, 'N', 30, 'W', 0, 'S'),
      // vertical plane, pitch form: the dip letter does not matter
      datum(30, 90, 'E', 45, 'N', 0, 'D'), datum(30, 90, 'S', 45, 'S', 0, 'S'),
      datum(120, 90, 'W', 10, 'S', 0, 'D'),
      // azimuth form, oblique striations, every sense
      datum(30, 40, 'E', 0, ' ', 100, 'D'), datum(30, 40, 'E', 0, ' ', 280, 'S'),
      datum(120, 65, 'N', 0, ' ', 350, 'D'), datum(120, 65, 'S', 0, ' ', 170, 'S'),
      datum(200, 50, 'N', 0, ' ', 250, 'N'), datum(200, 50, 'N', 0, ' ', 250, 'I'),
  };
  for (const DataRecord& R : cases) {
    Vec3 N{}, S{};
    convertDatum(R, N, S);
    V3 wantN, wantS;
    reference(R, wantN, wantS);
    const std::string what = std::to_string(R.DIR) + " " + std::to_string(R.PEND) + R.QPEND(1) +
                             " pitch " + std::to_string(R.PITCH) + R.QPITCH(1) + " az " +
                             std::to_string(R.AZST) + " " + R.SENS(1);
    expectNear(N, wantN, 1e-6, what);
    expectNear(S, wantS, 1e-6, what);
  }
}

TEST(DatumVectors, LowercaseLettersReadAsUppercase) {
  // A lowercase dip quadrant, pitch quadrant or sense gives bit for bit the
  // vectors of its uppercase letter (a lowercase sense once read as "any
  // other letter", keeping P whatever the sense).
  const DataRecord cases[] = {
      datum(30, 40, 'E', 35, 'N', 0, 'D'),    datum(120, 65, 'W', 70, 'S', 0, 'I'),
      datum(120, 65, 'S', 20, 'N', 0, 'S'),   datum(90, 50, 'N', 30, 'W', 0, 'N'),
      datum(200, 50, 'N', 0, ' ', 250, 'I'),  datum(120, 65, 'S', 0, ' ', 170, 'S'),
      datum(0, 90, 'E', 0, ' ', 360, 'D'),
  };
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const DataRecord& R : cases) {
    DataRecord L = R;
    L.QPEND(1) = lower(R.QPEND(1));
    L.QPITCH(1) = lower(R.QPITCH(1));
    L.SENS(1) = lower(R.SENS(1));
    Vec3 N{}, S{}, NL{}, SL{};
    convertDatum(R, N, S);
    convertDatum(L, NL, SL);
    const std::string what = std::to_string(R.DIR) + " " + std::to_string(R.PEND) + L.QPEND(1) +
                             " " + L.QPITCH(1) + " " + L.SENS(1);
    for (int J = 1; J <= 3; ++J) {
      EXPECT_EQ(NL(J), N(J)) << what;
      EXPECT_EQ(SL(J), S(J)) << what;
    }
  }
}

TEST(DatumVectors, PitchEndsOfTheDipRange) {
  // Pitch 90 is down-dip whatever the pitch letter; pitch 0 runs along the
  // strike end the pitch letter names.
  const double C = std::sqrt(0.5);
  for (char Q : {'N', 'S', 'E', 'W'}) {
    Vec3 N{}, S{};
    convertDatum(datum(45, 60, 'S', 90, Q, 0, 'N'), N, S);
    expectNear(S, {0.5 * C, -0.5 * C, -std::sqrt(0.75)}, 1e-6, std::string(1, Q));
  }
  Vec3 N{}, S{};
  convertDatum(datum(45, 60, 'S', 0, 'N', 0, 'N'), N, S);
  expectNear(S, {C, C, 0}, 1e-6, "toward 45");
  convertDatum(datum(45, 60, 'S', 0, 'W', 0, 'N'), N, S);
  expectNear(S, {-C, -C, 0}, 1e-6, "toward 225");
}

TEST(DatumVectors, DipSlipStriationGivenByAzimuthHasSideIndicatorPlusOne) {
  // The striation along the dip direction is the down-dip vector; with no
  // strike slip the side indicator is +1 for every datum, so "D" keeps it
  // and "S" reverses it, whatever datum came before.
  const double C30 = std::sqrt(3.0) / 2.0;
  Vec3 N{}, S{};
  convertDatum(datum(0, 30, 'E', 0, ' ', 90, 'D'), N, S);
  expectNear(S, {C30, 0, -0.5}, 1e-6, "D, first");
  convertDatum(datum(0, 30, 'W', 0, ' ', 270, 'S'), N, S);  // a datum whose side is -1 ...
  convertDatum(datum(0, 30, 'E', 0, ' ', 270, 'D'), N, S);  // ... does not leak into this one
  expectNear(S, {C30, 0, -0.5}, 1e-6, "D, after another");
  convertDatum(datum(0, 30, 'E', 0, ' ', 90, 'S'), N, S);
  expectNear(S, {-C30, 0, 0.5}, 1e-6, "S");
}

TEST(DatumVectors, VerticalPlaneWithStriationAlongStrike) {
  // The striation is the horizontal line of the plane: dextral on a plane
  // facing east (normal toward west) moves the east side south, whichever end
  // of the striation's azimuth is given.
  struct Case {
    DataRecord rec;
    V3 strie;
  } cases[] = {
      {datum(0, 90, 'E', 0, ' ', 360, 'D'), {0, -1, 0}},
      {datum(0, 90, 'E', 0, ' ', 180, 'D'), {0, -1, 0}},
      {datum(0, 90, 'E', 0, ' ', 360, 'S'), {0, 1, 0}},
      {datum(180, 90, 'W', 0, ' ', 180, 'D'), {0, 1, 0}},
      {datum(90, 90, 'N', 0, ' ', 270, 'N'), {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 N{}, S{};
    convertDatum(c.rec, N, S);
    const std::string what = std::to_string(c.rec.DIR) + " az " + std::to_string(c.rec.AZST) +
                             " " + c.rec.SENS(1);
    expectNear(S, c.strie, 1e-6, what);
    EXPECT_NEAR(N(3), 0.0, 1e-6) << what;
  }
}

}  // namespace
