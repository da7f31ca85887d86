#include "data/fixed_columns_writer.hpp"

#include <cmath>

#include "data/datum_vectors.hpp"

namespace data {

using namespace field;

namespace {

// Float noise of the reader's single precision, degrees: a form must lose
// more than this to lose to the other.
constexpr double READER_NOISE_DEG = 1e-3;

int wrapWhole(long a) { return static_cast<int>(((a % 360) + 360) % 360); }

// Nearest cardinal letter of an azimuth in whole degrees; on a tie (45, 135,
// ...) the earlier letter of N, E, S, W, either being on the same side.
char cardinal(int azimuth) {
  constexpr char LETTERS[4] = {'N', 'E', 'S', 'W'};
  return LETTERS[((wrapWhole(azimuth) + 44) / 90) % 4];
}

// At most n bytes of a UTF-8 text, not cutting a character.
std::string_view utf8Prefix(std::string_view s, std::size_t n) {
  if (s.size() <= n) return s;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// The normal and slip the program's reader makes of a record, against the
// fault's own: the largest of the two angles, the pair (N, S) being the same
// fault as (-N, -S) (a vertical plane seen from its other side).
double readerLoss(const DataRecord& REC, const FieldFault& f) {
  Vec3 N{}, S{};
  convertDatum(REC, N, S);
  Dir3 n{N(1), N(2), N(3)};
  Dir3 s{S(1), S(2), S(3)};
  if (dot(n, f.normal) < 0) {
    n = -1.0 * n;
    s = -1.0 * s;
  }
  return std::max(angleDeg(n, f.normal), angleDeg(s, f.slip));
}

// The fault's own sense letter where the rounded record still decides by it
// (a pitch of 5 or more for N and I, of 85 or less for D and S, and the same
// direction); else N or I from a pitch of 45, D or S below.
char senseLetter(char given, const Dir3& slip, int dipDirection, int pitch) {
  const bool dipSlip = given == 'N' || given == 'I';
  const bool strikeSlip = given == 'D' || given == 'S';
  Dir3 oriented;
  if (((dipSlip && pitch >= 5) || (strikeSlip && pitch <= 85)) &&
      orientSlip(slip, dipDirection, given, oriented) && dot(oriented, slip) > 0)
    return given;
  if (pitch >= 45) return slip.z < 0 ? 'N' : 'I';
  return dot(slip, horizontal(dipDirection + 90.0)) > 0 ? 'D' : 'S';
}

// A whole number right-aligned in its field ('*' when it does not fit, as the
// layout engine writes it), letters from the field's first column.
void put(std::string& line, const RecordField& f, int value) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > f.width) digits.assign(static_cast<std::size_t>(f.width), '*');
  line.replace(static_cast<std::size_t>(f.last()) - digits.size(), digits.size(), digits);
}

void put(std::string& line, const RecordField& f, std::string_view text) {
  line.replace(static_cast<std::size_t>(f.first - 1), text.size(), text);
}

}  // namespace

// Rounded plane: dip direction DD and dip to whole degrees, strike DD - 90.
// A vertical plane is read in the pitch form as dipping toward
// (strike rem 180) + 270: the fault is turned to be seen from that side.
// The striation on the rounded plane is the slip projected onto it; its
// plunging end P gives the pitch from the strike end it leans toward, and
// the trend of P the azimuth.
WrittenRecord writeFaultRecord(const FieldFault& f) {
  int dip = static_cast<int>(std::lround(f.dip));
  int dd = wrapWhole(std::lround(f.dipDirection));
  Dir3 slip = f.slip;
  if (dip == 90) {
    const int readerSide = ((dd + 270) % 360 % 180 + 270) % 360;
    if (readerSide != dd) {
      dd = readerSide;
      slip = -1.0 * slip;
    }
  }
  const int strike = (dd + 270) % 360;
  const Dir3 n = downwardNormal(dd, dip);
  const Dir3 onPlane = unit(slip - dot(slip, n) * n);
  const Dir3 P = onPlane.z <= 0 ? onPlane : -1.0 * onPlane;
  const int endAz = dot(P, horizontal(dd + 90.0)) >= 0 ? (dd + 90) % 360 : (dd + 270) % 360;
  const int pitch = static_cast<int>(std::lround(angleDeg(P, horizontal(endAz))));

  WrittenRecord best;
  DataRecord& R = best.record;
  R.DIR = strike;
  R.PEND = dip;
  R.QPEND = std::string(1, cardinal(dd));
  R.PITCH = pitch;
  R.QPITCH = std::string(1, cardinal(endAz));
  R.AZST = 0;
  R.SENS = std::string(1, senseLetter(f.sense, onPlane, dd, pitch));
  R.NUM = f.number;
  R.CODE = utf8Prefix(f.label, 3);
  best.lossDeg = readerLoss(R, f);

  if (f.trendGiven && dip < 90) {
    WrittenRecord az = best;
    const int azimuth = static_cast<int>(std::lround(trendOf(P)));
    az.record.PITCH = 0;
    az.record.QPITCH = " ";
    az.record.AZST = azimuth % 360 == 0 ? 360 : azimuth;
    az.lossDeg = readerLoss(az.record, f);
    if (az.lossDeg <= best.lossDeg + READER_NOISE_DEG) best = az;
  }
  // A row of the data file's azimuth form is its own record, where it reads
  // back the fault as well.
  if (f.record) {
    WrittenRecord own;
    own.record = *f.record;
    own.record.NUM = f.number;
    own.record.CODE = utf8Prefix(f.label, 3);
    own.lossDeg = readerLoss(own.record, f);
    if (own.lossDeg <= best.lossDeg + READER_NOISE_DEG) best = own;
  }
  return best;
}

std::string fixedColumnsLine(const DataRecord& REC) {
  std::string line(static_cast<std::size_t>(column::LABEL.last()), ' ');
  put(line, column::STRIKE, REC.DIR);
  put(line, column::DIP, REC.PEND);
  put(line, column::DIP_QUADRANT, REC.QPEND.view());
  if (REC.AZST == 0) {
    put(line, column::PITCH, REC.PITCH);
    put(line, column::PITCH_QUADRANT, REC.QPITCH.view());
  } else {
    put(line, column::AZIMUTH, REC.AZST);
  }
  put(line, column::SENSE, REC.SENS.view());
  put(line, column::NUMBER, REC.NUM);
  put(line, column::LABEL, REC.CODE.view());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string fixedColumnsFile(std::string_view title, const std::vector<DataRecord>& records) {
  std::string head(utf8Prefix(title, 80));
  for (char& c : head)
    if (c == '\n' || c == '\r') c = ' ';
  std::string text = head + "\n";
  for (const DataRecord& R : records) text += fixedColumnsLine(R) + "\n";
  text += "  999\n";
  return text;
}

}  // namespace data
