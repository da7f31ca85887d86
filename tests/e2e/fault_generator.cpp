#include "fault_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace faultgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

Vec3 operator*(double k, const Vec3& a) { return {k * a.x, k * a.y, k * a.z}; }
Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Horizontal unit vector toward an azimuth.
Vec3 horizontal(double azimuth) {
  return {std::sin(azimuth * kDeg), std::cos(azimuth * kDeg), 0.0};
}

// Azimuth of a vector's horizontal part, degrees in [0, 360).
double trend(const Vec3& v) {
  double a = std::atan2(v.x, v.y) / kDeg;
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

int wrap360(int a) { return ((a % 360) + 360) % 360; }

// Rotation of v about the unit axis k by angle a (degrees), v perpendicular to k:
//   v' = cos a v + sin a (k x v)
Vec3 rotateAbout(const Vec3& v, const Vec3& k, double a) {
  return std::cos(a * kDeg) * v + std::sin(a * kDeg) * cross(k, v);
}

// Line in the plane of normal n whose horizontal part points toward the
// azimuth az: intersection with the vertical plane through az.
Vec3 lineAlongAzimuth(const Vec3& n, double az) {
  Vec3 u = horizontal(az);
  Vec3 m = cross(u, Vec3{0, 0, 1});
  Vec3 l = unit(cross(n, m));
  if (dot(l, u) < 0) l = -1.0 * l;
  return l;
}

void put(std::string& rec, int firstColumn, int width, int value) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width)
    throw std::invalid_argument("value does not fit its columns: " + digits);
  rec.replace(static_cast<std::size_t>(firstColumn - 1 + width) - digits.size(), digits.size(), digits);
}

void putChar(std::string& rec, int column, char c) { rec[static_cast<std::size_t>(column - 1)] = c; }

}  // namespace

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 unit(const Vec3& a) {
  double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

double angleDeg(const Vec3& a, const Vec3& b) {
  double c = dot(unit(a), unit(b));
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

Vec3 lineVector(double azimuth, double plunge) {
  double a = azimuth * kDeg, p = plunge * kDeg;
  return {std::sin(a) * std::cos(p), std::cos(a) * std::cos(p), -std::sin(p)};
}

Stress makeStress(const Tensor& t) {
  Stress s{};
  s.a1 = lineVector(t.sigma1.azimuth, t.sigma1.plunge);
  Vec3 a3 = lineVector(t.sigma3.azimuth, t.sigma3.plunge);
  s.a3 = unit(a3 - dot(a3, s.a1) * s.a1);
  s.a2 = cross(s.a3, s.a1);
  const double* a1 = &s.a1.x;
  const double* a2 = &s.a2.x;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.s[i][j] = a1[i] * a1[j] + t.R * a2[i] * a2[j];
  return s;
}

Vec3 slipDirection(const Stress& s, const Vec3& n, double* ratio) {
  const double* nv = &n.x;
  double t[3];
  for (int i = 0; i < 3; ++i) t[i] = s.s[i][0] * nv[0] + s.s[i][1] * nv[1] + s.s[i][2] * nv[2];
  Vec3 traction{t[0], t[1], t[2]};
  Vec3 tau = traction - dot(traction, n) * n;
  double m = std::sqrt(dot(tau, tau));
  if (ratio) *ratio = m;  // sigma1 - sigma3 = 1
  return m > 0 ? (1.0 / m) * tau : Vec3{};
}

// Upward normal of a plane dipping delta toward azimuth a:
//   (sin a sin delta, cos a sin delta, cos delta); the downward one is its opposite.
Vec3 downwardNormal(double dipDirection, double dip) {
  double a = dipDirection * kDeg, d = dip * kDeg;
  return {-std::sin(a) * std::sin(d), -std::cos(a) * std::sin(d), -std::cos(d)};
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double Random::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

int Random::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

double Random::gaussian() {
  double u1 = 1.0 - uniform();  // (0, 1]
  double u2 = uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

char cardinal(double azimuth, bool second) {
  static const char letters[4] = {'N', 'E', 'S', 'W'};
  double a = std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0);
  double q = a / 90.0;
  int lower = static_cast<int>(std::floor(q));
  double frac = q - lower;
  int k;
  if (std::fabs(frac - 0.5) < 1e-9)
    k = second ? lower + 1 : lower;
  else
    k = frac < 0.5 ? lower : lower + 1;
  return letters[k % 4];
}

std::vector<FaultDatum> generate(const Tensor& t, const Options& o) {
  if (o.count < 0 || o.minDip < 1 || o.maxDip > 90 || o.minDip > o.maxDip)
    throw std::invalid_argument("bad generator options");
  Random rng(o.seed);
  const Stress S = makeStress(t);

  // Which data are outliers: a shuffled mask with the requested share.
  std::vector<bool> isOutlier(static_cast<std::size_t>(o.count), false);
  int outliers = static_cast<int>(std::lround(o.outlierShare * o.count));
  for (int i = 0; i < outliers && i < o.count; ++i) isOutlier[static_cast<std::size_t>(i)] = true;
  for (int i = o.count - 1; i > 0; --i) {
    int j = rng.below(i + 1);
    std::vector<bool>::swap(isOutlier[static_cast<std::size_t>(i)], isOutlier[static_cast<std::size_t>(j)]);
  }

  std::vector<FaultDatum> out;
  out.reserve(static_cast<std::size_t>(o.count));
  while (static_cast<int>(out.size()) < o.count) {
    FaultDatum d;
    d.outlier = isOutlier[out.size()];
    d.dipDirection = rng.below(360);
    d.dip = o.minDip + rng.below(o.maxDip - o.minDip + 1);
    d.normal = downwardNormal(d.dipDirection, d.dip);
    Vec3 dipDir = horizontal(d.dipDirection);
    // Down-dip line: (cos delta sin a, cos delta cos a, -sin delta).
    Vec3 downDip = lineVector(d.dipDirection, d.dip);
    Vec3 alongStrike = horizontal(d.dipDirection + 90.0);

    Vec3 s;
    if (d.outlier) {
      double theta = 360.0 * rng.uniform();
      s = unit(std::cos(theta * kDeg) * alongStrike + std::sin(theta * kDeg) * downDip);
    } else {
      double ratio = 0;
      s = slipDirection(S, d.normal, &ratio);
      if (ratio < o.minShear) continue;
      if (o.noiseDeg > 0) s = unit(rotateAbout(s, d.normal, o.noiseDeg * rng.gaussian()));
    }
    d.slip = s;

    // The striation as a line: its plunging (or horizontal) direction P, and
    // the end of the strike line P leans toward; the pitch is the angle
    // between them within the plane.
    Vec3 P = s.z <= 0 ? s : -1.0 * s;
    int endAz = d.dipDirection + 90;
    if (dot(P, horizontal(endAz)) < 0) endAz = d.dipDirection + 270;
    double pitch = std::acos(std::clamp(dot(P, horizontal(endAz)), -1.0, 1.0)) / kDeg;
    if (d.dip == 90 && pitch > 75.0) continue;  // block sense ill-defined on a vertical plane

    // Strike written as either end; letters by the nearest cardinal point
    // (either letter of a tie).
    d.strike = wrap360(d.dipDirection + (rng.below(2) ? 90 : 270));
    d.dipQuadrant = cardinal(d.dipDirection, rng.below(2) == 1);
    d.pitch = static_cast<int>(std::lround(pitch));
    d.pitchEnd = cardinal(endAz, rng.below(2) == 1);

    // Sense: the vertical component of the hanging-wall motion (normal,
    // reverse) or its horizontal one seen across the fault from the footwall
    // (dextral when the hanging wall moves to the right of the dip direction).
    char vertical = s.z < 0 ? 'N' : 'I';
    char lateral = dot(s, cross(dipDir, Vec3{0, 0, 1})) > 0 ? 'D' : 'S';
    bool useLateral;
    if (d.dip == 90 || pitch < 30.0)
      useLateral = true;
    else if (pitch > 60.0)
      useLateral = false;
    else
      useLateral = rng.below(2) == 1;
    d.sense = useLateral ? lateral : vertical;

    // Azimuth form where the rounded azimuth still gives the striation within
    // half a degree, on a non-vertical plane, not along the dip direction.
    d.form = Form::Pitch;
    if (rng.uniform() < o.azimuthShare && d.dip < 90) {
      int az = static_cast<int>(std::lround(trend(P)));
      if (az == 0) az = 360;
      bool alongDip = ((az - d.dipDirection) % 180) == 0;
      if (!alongDip && angleDeg(lineAlongAzimuth(d.normal, az), P) <= 0.5) {
        d.form = Form::Azimuth;
        d.azimuth = az;
      }
    }
    if (d.form == Form::Pitch) d.azimuth = 0;
    else {
      d.pitch = 0;
      d.pitchEnd = ' ';
    }
    d.number = o.firstNumber + static_cast<int>(out.size());
    d.code = o.code;
    out.push_back(d);
  }
  return out;
}

std::string dataRecord(const FaultDatum& d) {
  std::string rec(76, ' ');
  put(rec, 3, 3, d.strike);
  put(rec, 10, 2, d.dip);
  putChar(rec, 17, d.dipQuadrant);
  if (d.form == Form::Pitch) {
    put(rec, 21, 2, d.pitch);
    putChar(rec, 26, d.pitchEnd);
  } else {
    put(rec, 29, 3, d.azimuth);
  }
  putChar(rec, 35, d.sense);
  put(rec, 70, 3, d.number);
  for (std::size_t i = 0; i < 3 && i < d.code.size(); ++i) rec[73 + i] = d.code[i];
  while (!rec.empty() && rec.back() == ' ') rec.pop_back();
  return rec;
}

std::string endRecord() { return "  999"; }

std::string dataFile(const std::string& title, const std::vector<FaultDatum>& data) {
  std::string text = title.substr(0, 80) + "\n";
  for (const FaultDatum& d : data) text += dataRecord(d) + "\n";
  text += endRecord() + "\n";
  return text;
}

namespace {

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string t = buf;
  if (t == "-0" || t.rfind("-0.", 0) == 0) {  // no negative zero in a table
    bool zero = t.find_first_not_of("-0.") == std::string::npos;
    if (zero) t.erase(0, 1);
  }
  return t;
}

// Angle of the line P from the horizontal line H within their plane,
// degrees in [0, 180]: acos(P . H) for unit vectors.
double angleFrom(const Vec3& P, const Vec3& H) { return std::acos(std::clamp(dot(P, H), -1.0, 1.0)) / kDeg; }

}  // namespace

std::string fieldTable(const std::vector<FaultDatum>& data, TableForm form, char delimiter, int decimals) {
  const std::string sep(1, delimiter);
  std::string text;
  switch (form) {
    case TableForm::Rake: text = "strike" + sep + "dip" + sep + "rake"; break;
    case TableForm::Trend: text = "dip_direction" + sep + "dip" + sep + "trend" + sep + "plunge" + sep + "sense"; break;
    case TableForm::Pitch:
      text = "strike" + sep + "dip" + sep + "dip_quadrant" + sep + "pitch" + sep + "pitch_quadrant" + sep + "sense";
      break;
  }
  text += sep + "number" + sep + "label\n";
  for (const FaultDatum& d : data) {
    const Vec3& s = d.slip;
    const Vec3 P = s.z <= 0 ? s : -1.0 * s;  // plunging end of the striation
    std::string row;
    switch (form) {
      case TableForm::Rake: {
        // Rake: the angle from the strike direction to the slip, counted
        // toward up-dip: atan2(-(s . downDip), s . strikeDirection).
        const double strike = std::fmod(d.dipDirection + 270.0, 360.0);
        const Vec3 downDip = lineVector(d.dipDirection, d.dip);
        const double rake = std::atan2(-dot(s, downDip), dot(s, horizontal(strike))) / kDeg;
        row = fixed(strike, decimals) + sep + fixed(d.dip, decimals) + sep + fixed(rake, decimals);
        break;
      }
      case TableForm::Trend:
        row = fixed(d.dipDirection, decimals) + sep + fixed(d.dip, decimals) + sep + fixed(trend(P), decimals) +
              sep + fixed(std::asin(std::clamp(-P.z, -1.0, 1.0)) / kDeg, decimals) + sep + d.sense;
        break;
      case TableForm::Pitch: {
        const double endAz = dot(P, horizontal(d.dipDirection + 90.0)) >= 0 ? d.dipDirection + 90.0
                                                                           : d.dipDirection + 270.0;
        row = fixed(d.strike, decimals) + sep + fixed(d.dip, decimals) + sep + d.dipQuadrant + sep +
              fixed(angleFrom(P, horizontal(endAz)), decimals) + sep + cardinal(endAz) + sep + d.sense;
        break;
      }
    }
    text += row + sep + std::to_string(d.number) + sep + d.code + "\n";
  }
  return text;
}

std::string parametersFile(const Parameters& p) {
  std::ostringstream out;
  out << p.isel << ' ' << p.iecho << '\n';
  if (p.isel != 1) {
    // At most ten numbers a line; 999 closes the list.
    std::size_t onLine = 0;
    for (int v : p.list) {
      out << (onLine ? " " : "") << v;
      if (++onLine == 10) {
        out << '\n';
        onLine = 0;
      }
    }
    out << (onLine ? " " : "") << 999 << '\n';
  }
  out << p.indx << ' ' << p.pourc << ' ' << p.ntir << ' ' << p.iseed << ' ' << p.imp << '\n';
  if (p.axes) {
    out << p.axes->dir1 << ' ' << p.axes->pend1 << ' ' << p.axes->dir3 << ' ' << p.axes->pend3 << ' '
        << p.axes->R << '\n';
  } else if (p.angles) {
    out << p.angles->psi << ' ' << p.angles->teta << ' ' << p.angles->phi << ' ' << p.angles->R << '\n';
  }
  return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace faultgen
