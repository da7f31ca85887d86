#include "data/back_tilt.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/data_checks.hpp"
#include "data/datum_vectors.hpp"
#include "data/field_faults.hpp"
#include "data/field_geometry.hpp"
#include "shared/vectors.hpp"

namespace data {

namespace {

using space::V3;

// v turned in the vertical plane of the bed's dip direction d by BETA
// degrees, the vertical toward d: (v.d, v.z) -> (v.d cos b + v.z sin b,
// -v.d sin b + v.z cos b); the part along the strike is unchanged.
V3 turn(const V3& v, double dipDirection, double beta) {
  const V3 d = space::lineVector(dipDirection, 0.0);
  const V3 z{0, 0, 1};
  const double vd = space::dot(v, d), vz = v.z;
  const V3 along = v - (vd * d) - (vz * z);
  const double c = std::cos(space::radians(beta)), s = std::sin(space::radians(beta));
  return along + ((vd * c + vz * s) * d) + ((-vd * s + vz * c) * z);
}

// The angle that brings the bed's way-up to the vertical.
double backAngle(const Bedding& b) { return b.overturned ? 180.0 - b.dip : -b.dip; }

bool number(std::string_view s, double& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A field of a record line: a whole number (blanks: 0) or a letter (upper case).
std::int32_t wholeField(std::string_view line, const RecordField& f) {
  const auto first = static_cast<std::size_t>(f.first - 1);
  if (first >= line.size()) return 0;
  std::string_view s = line.substr(first, static_cast<std::size_t>(f.width));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int32_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}
std::string letterField(std::string_view line, const RecordField& f) {
  const auto first = static_cast<std::size_t>(f.first - 1);
  if (first >= line.size()) return std::string(static_cast<std::size_t>(f.width), ' ');
  std::string s(line.substr(first, static_cast<std::size_t>(f.width)));
  s.resize(static_cast<std::size_t>(f.width), ' ');
  if (f.width == 1) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

DataRecord recordOfLine(std::string_view line) {
  DataRecord R;
  R.DIR = wholeField(line, column::STRIKE);
  R.PEND = wholeField(line, column::DIP);
  R.QPEND = letterField(line, column::DIP_QUADRANT);
  R.PITCH = wholeField(line, column::PITCH);
  R.QPITCH = letterField(line, column::PITCH_QUADRANT);
  R.AZST = wholeField(line, column::AZIMUTH);
  R.SENS = letterField(line, column::SENSE);
  R.NUM = wholeField(line, column::NUMBER);
  R.CODE = letterField(line, column::LABEL);
  return R;
}

std::optional<Bedding> parseBedding(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  Bedding b;
  if (!number(text.substr(0, slash), b.dipDirection) || !number(text.substr(slash + 1), b.dip)) return std::nullopt;
  if (!(b.dipDirection >= 0 && b.dipDirection <= 360 && b.dip >= 0 && b.dip <= 90)) return std::nullopt;
  if (b.dipDirection == 360) b.dipDirection = 0;
  return b;
}

V3 backTilt(const V3& v, const Bedding& b) { return turn(v, b.dipDirection, backAngle(b)); }
V3 tilt(const V3& v, const Bedding& b) { return turn(v, b.dipDirection, -backAngle(b)); }

WrittenRecord rotatedRecord(const DataRecord& record, const Bedding& b, bool forward) {
  Vec3 N, S;
  convertDatum(record, N, S);
  const auto rotate = [&](const V3& v) { return forward ? tilt(v, b) : backTilt(v, b); };
  V3 n = rotate({N(1), N(2), N(3)});
  V3 s = rotate({S(1), S(2), S(3)});
  // The normal kept downward: turned over, the plane's walls exchange names
  // and the hanging wall's slip changes sign with the normal.
  if (n.z > 0) {
    n = -1.0 * n;
    s = -1.0 * s;
  }
  FieldFault f;
  f.number = record.NUM;
  f.label = std::string(record.CODE.view());
  f.normal = field::unit(n);
  f.slip = field::unit(s);
  f.dip = 90.0 - field::plungeOf(f.normal);  // the downward normal plunges 90 - dip
  f.dipDirection = field::trendOf({-f.normal.x, -f.normal.y, 0.0});
  f.trendGiven = record.AZST != 0;
  WrittenRecord w = writeFaultRecord(f);
  w.record.CODE = record.CODE;
  return w;
}

namespace {

// The data file's text with its k-th record turned back by beddingOf(k)
// where that gives one.
template <class BeddingOf>
std::string backTiltRecords(std::string_view text, BeddingOf&& beddingOf) {
  std::string out;
  out.reserve(text.size());
  bool title = true, ended = false;
  std::size_t record = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view whole = end == std::string_view::npos ? text : text.substr(0, end + 1);
    text.remove_prefix(whole.size());
    std::string_view line = whole;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    std::string_view ending = whole.substr(line.size());
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      ending = whole.substr(line.size());
    }
    if (title || ended || !fitsDataColumns(line)) {
      title = false;
      out += whole;
      continue;
    }
    const DataRecord R = recordOfLine(line);
    if (R.DIR > 400) {
      ended = true;
      out += whole;
      continue;
    }
    const Bedding* b = beddingOf(record++);
    if (b == nullptr) {
      out += whole;
      continue;
    }
    out += fixedColumnsLine(rotatedRecord(R, *b).record);
    out += ending;
  }
  return out;
}

}  // namespace

std::string backTiltDataFile(std::string_view text, const Bedding& b) {
  return backTiltRecords(text, [&b](std::size_t) { return &b; });
}

std::string backTiltDataFile(std::string_view text, const std::vector<std::optional<Bedding>>& beddings) {
  return backTiltRecords(text, [&beddings](std::size_t k) -> const Bedding* {
    return k < beddings.size() && beddings[k] ? &*beddings[k] : nullptr;
  });
}

}  // namespace data
