// Synthetic fault-slip data drawn from a known reduced stress tensor, written
// in the field terms of the data file (strike, dip and dip quadrant, pitch
// and pitch end or striation azimuth, sense of slip).
//
// Test-side code: double precision, and written from the geological meaning
// of the fields, never from the program's own conversion, so that data made
// here check that conversion.
//
// Frame: x = east, y = north, z = up. Azimuths in degrees clockwise from
// north, plunges in degrees below the horizontal. Stresses compression
// positive: sigma1 >= sigma2 >= sigma3, R = (sigma2 - sigma3)/(sigma1 - sigma3).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace faultgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

double dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
Vec3 unit(const Vec3& a);
// Angle between two directions, degrees in [0, 180].
double angleDeg(const Vec3& a, const Vec3& b);

// Unit vector of a line given by azimuth and plunge (degrees):
//   (sin az cos pl, cos az cos pl, -sin pl)
Vec3 lineVector(double azimuth, double plunge);

struct Axis {
  double azimuth = 0;  // degrees
  double plunge = 0;   // degrees below the horizontal
};

struct Tensor {
  Axis sigma1;
  Axis sigma3;  // made perpendicular to sigma1 (Gram-Schmidt) when used
  double R = 0.5;
};

// Stress matrix, compression positive, sigma1 = 1, sigma2 = R, sigma3 = 0:
//   S = a1 a1^T + R a2 a2^T, a2 = a3 x a1 (right-handed a1, a2, a3).
struct Stress {
  Vec3 a1, a2, a3;
  double s[3][3];
};
Stress makeStress(const Tensor& t);

// Hanging-wall slip direction on a plane of downward unit normal n (n points
// from the hanging wall into the footwall): the shear part of the traction
// S n, that is tau = S n - (n . S n) n, normalised. A vertical sigma1 makes
// it point down dip (normal faults). Returns the magnitude |tau| / (s1 - s3)
// through 'ratio' when given (0 to 0.5).
Vec3 slipDirection(const Stress& s, const Vec3& n, double* ratio = nullptr);

// Downward unit normal of a plane from its dip direction and dip (degrees).
Vec3 downwardNormal(double dipDirection, double dip);

enum class Form { Pitch, Azimuth };

// One record of the data file, as a geologist would write it, with the truth
// it was drawn from.
struct FaultDatum {
  int strike = 0;          // columns 3-5: azimuth of either end of the strike line
  int dip = 0;             // columns 10-11
  char dipQuadrant = 'N';  // column 17: quadrant the plane dips toward
  Form form = Form::Pitch;
  int pitch = 0;           // columns 21-22, pitch form only
  char pitchEnd = ' ';     // column 26: end of the strike line the pitch is measured from
  int azimuth = 0;         // columns 29-31, azimuth form only: trend of the plunging end, 1..360
  char sense = 'N';        // column 35: N normal, I reverse, D dextral, S sinistral
  int number = 0;          // columns 70-72
  std::string code;        // columns 74-76

  // Truth: dip direction (degrees), downward normal of the written plane, the
  // hanging-wall slip before its fields were rounded to whole degrees, and
  // whether the striation was drawn at random instead of from the tensor.
  int dipDirection = 0;
  Vec3 normal;
  Vec3 slip;
  bool outlier = false;
};

struct Options {
  int count = 30;
  std::uint64_t seed = 1;
  double noiseDeg = 0;        // standard deviation of a rotation of the striation within its plane
  double outlierShare = 0;    // share of data whose striation is drawn at random in the plane
  double azimuthShare = 0.4;  // share of records written in the azimuth form (where it is well conditioned)
  int minDip = 10;
  int maxDip = 89;
  double minShear = 0.2;      // smallest |tau| / (s1 - s3) accepted for a plane
  int firstNumber = 1;
  std::string code;           // label in columns 74-76
};

// Small deterministic generator (splitmix64), independent of the program's.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();               // [0, 1)
  int below(int n);               // 0 .. n-1
  double gaussian();              // standard normal (Box-Muller)
 private:
  std::uint64_t state_;
};

std::vector<FaultDatum> generate(const Tensor& t, const Options& o);

// Cardinal letter (N, E, S, W) nearest to an azimuth; on a tie (45, 135...)
// 'second' picks the later letter of the pair in N, E, S, W order.
char cardinal(double azimuth, bool second = false);

// One data record, columns as in the data file (76 characters).
std::string dataRecord(const FaultDatum& d);
// End record: 999 in columns 3-5.
std::string endRecord();
// Whole data file: title, records, end record; lines end with '\n'.
std::string dataFile(const std::string& title, const std::vector<FaultDatum>& data);

// The same data as a table in one of the field forms (a header row, then one
// row per datum, '\n' line ends), angles with 'decimals' decimals, derived
// from the truth of each datum (dip direction, dip, slip before rounding) and
// its letters and sense:
//   Rake:  strike (right-hand rule: the plane dips toward strike + 90), dip,
//          rake (Aki-Richards: from the strike direction within the plane,
//          positive when the hanging wall moves up).
//   Trend: dip_direction, dip, trend and plunge of the striation's plunging
//          end, sense.
//   Pitch: strike (the end the record writes), dip, dip_quadrant, pitch from
//          the strike end the plunging end leans toward, pitch_quadrant, sense.
// Then the number and label columns.
enum class TableForm { Rake, Trend, Pitch };
std::string fieldTable(const std::vector<FaultDatum>& data, TableForm form, char delimiter = ',',
                       int decimals = 1);

struct PrincipalAxes {  // imposed axes: sigma 1 and sigma 3, R
  int dir1 = 0, pend1 = 0, dir3 = 0, pend3 = 0;
  double R = 0.5;
};
struct Angles {  // imposed Euler angles, radians
  double psi = 0, teta = 0, phi = 0, R = 0.5;
};

struct Parameters {
  int isel = 1;
  int iecho = 1;
  std::vector<int> list;  // written when isel != 1, ended by 999
  int indx = 1, pourc = 100, ntir = 200, iseed = 0, imp = 0;
  std::optional<PrincipalAxes> axes;
  std::optional<Angles> angles;
};

std::string parametersFile(const Parameters& p);

bool writeFile(const std::string& path, const std::string& text);

}  // namespace faultgen
