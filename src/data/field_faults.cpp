#include "data/field_faults.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/csv_table.hpp"
#include "data/data_checks.hpp"
#include "data/data_record.hpp"
#include "shared/constants.hpp"

namespace data {

using namespace field;

namespace {

// clang-format off
enum Col { STRIKE, DIP, RAKE, DIP_DIRECTION, TREND, PLUNGE, SENSE, DIP_QUADRANT, PITCH, PITCH_QUADRANT,
           NUMBER, LABEL, STATION, LATITUDE, LONGITUDE, EAST, NORTH, WEIGHT, QUALITY,
           BEDDING_DIP_DIRECTION, BEDDING_DIP, OVERTURNED, NCOL };

// Header keys (see headerKey) naming each column, its canonical name first.
const std::vector<std::string_view> NAMES[NCOL] = {
    {"strike", "strike_azimuth", "direction", "direction_plan", "direction_faille"},
    {"dip", "dip_angle", "pendage", "angle_pendage"},
    {"rake"},
    {"dip_direction", "dipdirection", "dipdir", "dip_dir", "dip_azimuth", "dipazimuth", "dip_azi",
     "direction_pendage", "azimut_pendage"},
    {"trend", "striation_trend", "lineation_trend", "plunge_direction", "striation_azimuth", "lineation_azimuth",
     "azimut_strie", "azimut_stries", "azimut_lineation", "direction_strie", "direction_stries"},
    {"plunge", "striation_plunge", "lineation_plunge", "plongement", "plongement_strie", "plongement_stries",
     "plongement_lineation"},
    {"sense", "sense_slip", "slip_sense", "shear_sense", "movement", "jeu", "sens", "sens_jeu", "mouvement",
     "sens_mouvement"},
    {"dip_quadrant", "dipquadrant", "dip_quad", "quadrant", "quadrant_pendage"},
    {"pitch"},
    {"pitch_quadrant", "pitchquadrant", "pitch_quad", "quadrant_pitch"},
    {"number", "num", "no", "nr", "id", "numero", "n\xC2\xB0"},
    {"label", "code", "name", "nom", "etiquette"},
    {"station", "site", "station_name", "station_id", "site_name", "nom_station", "affleurement", "localite"},
    {"latitude", "lat"},
    {"longitude", "lon", "long", "lng"},
    {"x", "easting"},
    {"y", "northing"},
    {"weight", "poids"},
    {"quality", "qualite", "quality_rank"},
    {"bedding_dip_direction", "bedding_dipdirection", "bedding_dipdir", "bedding_dip_dir", "bedding_dip_azimuth",
     "bedding_azimuth", "s0_dip_direction", "s0_dipdir", "so_dip_direction", "so_dipdir",
     "direction_pendage_stratification", "azimut_pendage_stratification", "direction_pendage_s0",
     "direction_pendage_so"},
    {"bedding_dip", "bedding_dip_angle", "s0_dip", "so_dip", "pendage_stratification", "pendage_s0",
     "pendage_so"},
    {"overturned", "bedding_overturned", "s0_overturned", "so_overturned", "renverse", "renversee",
     "stratification_renversee", "polarite_inverse"},
};
// clang-format on

// Words a name may hold that do not tell columns apart.
constexpr std::string_view SMALL_WORDS[] = {"of", "the", "de", "du", "des", "la", "le", "les"};

// A header name as NAMES holds it: its columnKey without the small words
// ("Direction de pendage" and "direction_du_pendage" give
// "direction_pendage", "Sense of slip" "sense_slip").
std::string headerKey(std::string_view name) {
  const std::string key = columnKey(name);
  std::string out;
  std::size_t from = 0;
  while (from <= key.size()) {
    std::size_t end = key.find('_', from);
    if (end == std::string::npos) end = key.size();
    const std::string_view word = std::string_view(key).substr(from, end - from);
    bool small = word.empty();
    for (std::string_view w : SMALL_WORDS) small = small || word == w;
    if (!small) out += (out.empty() ? "" : "_") + std::string(word);
    from = end + 1;
  }
  return out;
}

std::string_view canonical(Col c) { return NAMES[c][0]; }

// The column a header key names, NCOL for none.
Col columnOf(std::string_view key) {
  for (int c = 0; c < NCOL; ++c)
    for (std::string_view k : NAMES[c])
      if (k == key) return static_cast<Col>(c);
  return NCOL;
}

// The columns each form needs, in the order they are listed to the user.
struct FormColumns {
  FieldForm form;
  std::string_view title;  // "strike, dip, rake"
  std::vector<Col> needed;
};

const FormColumns FORMS[] = {
    {FieldForm::Rake, "strike, dip, rake", {STRIKE, DIP, RAKE}},
    {FieldForm::Trend,
     "dip_direction, dip, trend, plunge, sense",
     {DIP_DIRECTION, DIP, TREND, PLUNGE, SENSE}},
    {FieldForm::Pitch,
     "strike, dip, dip_quadrant, pitch, pitch_quadrant, sense",
     {STRIKE, DIP, DIP_QUADRANT, PITCH, PITCH_QUADRANT, SENSE}},
    {FieldForm::Azimuth, "strike, dip, dip_quadrant, trend, sense", {STRIKE, DIP, DIP_QUADRANT, TREND, SENSE}},
};

const FormColumns& formOf(FieldForm f) {
  for (const FormColumns& c : FORMS)
    if (c.form == f) return c;
  return FORMS[0];
}

std::string expectedForms() {
  return "expected the columns strike, dip, rake; or dip_direction, dip, trend, plunge, sense; "
         "or strike, dip, dip_quadrant, pitch, pitch_quadrant, sense; or strike, dip, dip_quadrant, trend, sense";
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Degrees with one decimal, trailing ".0" dropped ("5.2", "12").
std::string degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// Smallest angle between two azimuths, degrees in [0, 180].
double azimuthGap(double a, double b) {
  const double d = wrap360(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

double letterAzimuth(char q) { return q == 'N' ? 0.0 : q == 'E' ? 90.0 : q == 'S' ? 180.0 : 270.0; }

// Of the two azimuths a and a + 180, the one within 90 degrees of the
// quadrant letter q; false when q is square to both.
bool sideOf(double a, char q, double& side) {
  constexpr double SQUARE = 1e-9;
  const double qa = letterAzimuth(q);
  if (azimuthGap(a, qa) < 90.0 - SQUARE) {
    side = wrap360(a);
    return true;
  }
  if (azimuthGap(a + 180.0, qa) < 90.0 - SQUARE) {
    side = wrap360(a + 180.0);
    return true;
  }
  return false;
}

// The two letters of the quadrants on the side of azimuth a ("E or S").
std::string lettersToward(double a) {
  std::string out;
  for (char q : {'N', 'E', 'S', 'W'})
    if (azimuthGap(a, letterAzimuth(q)) < 90.0 - 1e-9)
      out += out.empty() ? std::string(1, q) : std::string(" or ") + q;
  return out;
}

// A number with the table's decimal mark (a point or a comma):
// [+-]digits[mark digits][e[+-]digits]. The other mark is refused.
bool parseNumber(std::string_view s, char decimal, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  std::string t(s);
  for (char& c : t) {
    if (c == decimal) {
      c = '.';
    } else if (!((c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E')) {
      return false;
    }
  }
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// The words of each sense, English and French, as columnKey gives them.
struct SenseWords {
  char letter;
  std::vector<std::string_view> words;
};
const SenseWords SENSE_WORDS[] = {
    {'N', {"n", "normal", "normale"}},
    {'I', {"i", "r", "reverse", "inverse", "thrust", "chevauchante", "chevauchant"}},
    {'D', {"d", "dextral", "dextre", "right", "right_lateral"}},
    {'S', {"s", "sinistral", "senestre", "sinistre", "left", "left_lateral"}},
};

bool parseSense(std::string_view s, char& sense) {
  const std::string k = columnKey(s);
  for (const SenseWords& w : SENSE_WORDS) {
    for (std::string_view word : w.words) {
      if (k == word) {
        sense = w.letter;
        return true;
      }
    }
  }
  return false;
}

constexpr std::string_view SENSES =
    "N (normal, normale), I or R (reverse, inverse, thrust, chevauchante), D (dextral, dextre, right-lateral) "
    "or S (sinistral, senestre, left-lateral); U, X, ? or blank when it is not known";

// The line ends a field holds (LF, CR-LF or a lone CR each one).
int lineEnds(std::string_view field) {
  int n = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n') ++i;
    n += field[i] == '\n' || field[i] == '\r';
  }
  return n;
}

// What keeps a field out of a record of the data file, starting "holds ...",
// "" when nothing does: a line break (a quoted field running over lines;
// firstLine is the line the field starts on), else a control character,
// codes 0 to 31 and 127, or U+0080 to U+009F written in UTF-8. A header's
// names may hold a tab, which they read as a blank (columnKey).
std::string unfitCharacter(std::string_view field, int firstLine, bool tabAllowed = false) {
  if (const int ends = lineEnds(field); ends > 0) {
    return "holds a line break (the quoted field runs on to line " + std::to_string(firstLine + ends) +
           "): a record of the data file is one line; write the field on one line";
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    unsigned code = 0x100;
    if ((c < 0x20 || c == 0x7F) && !(tabAllowed && c == '\t')) code = c;
    if (c == 0xC2 && i + 1 < field.size() && (static_cast<unsigned char>(field[i + 1]) & 0xE0) == 0x80)
      code = static_cast<unsigned char>(field[i + 1]);
    if (code == 0x100) continue;
    char buf[8];
    std::snprintf(buf, sizeof buf, "U+%04X", code);
    return std::string("holds the control character ") + buf +
           ", which a record of the data file cannot hold; remove it";
  }
  return "";
}

// One row being read: its fields by column, and the diagnostics it gives.
struct RowReader {
  const std::string& file;
  const CsvRow& row;
  const std::vector<std::string>& names;
  const int (&at)[NCOL];
  std::vector<FieldDiagnostic>& out;
  char decimal = '.';  // the table's decimal mark
  bool failed = false;

  // NCOL stands for the whole row.
  bool has(Col c) const { return c != NCOL && at[c] >= 0; }
  std::string_view name(Col c) const {
    if (c == NCOL) return {};
    return has(c) ? std::string_view(names[static_cast<std::size_t>(at[c])]) : canonical(c);
  }
  std::string_view text(Col c) const {
    if (!has(c) || static_cast<std::size_t>(at[c]) >= row.fields.size()) return {};
    return row.fields[static_cast<std::size_t>(at[c])];
  }
  void report(Col c, std::string message, bool error) {
    out.push_back({file, row.line, std::string(name(c)), std::move(message), error});
    failed = failed || error;
  }
  void error(Col c, std::string message) { report(c, std::move(message), true); }
  // An error on the row's field i (0-based), named by its header ("field 7"
  // past the header's columns); 'what' follows the name.
  void fieldError(std::size_t i, const std::string& what) {
    const bool named = i < names.size();
    const std::string n = named ? names[i] : "field " + std::to_string(i + 1);
    out.push_back({file, row.line, named ? names[i] : std::string(), n + " " + what, true});
    failed = true;
  }
  void warning(Col c, std::string message) { report(c, std::move(message), false); }

  // An angle in [lo, hi]; a blank is an error unless 'optional'.
  bool angle(Col c, double lo, double hi, double& v, bool optional = false) {
    const std::string_view t = text(c);
    const std::string n(name(c));
    if (t.empty()) {
      if (!optional) error(c, n + " is missing");
      return false;
    }
    if (!parseNumber(t, decimal, v) || !std::isfinite(v)) {
      error(c, n + " '" + std::string(t) + "' is not a number" + otherMark(t));
      return false;
    }
    if (v < lo || v > hi) {
      error(c, n + " " + std::string(t) + " is out of range (" + degrees(lo) + " to " + degrees(hi) + ")");
      return false;
    }
    return true;
  }

  // Where a number holds the decimal mark the table does not use, what to do.
  std::string otherMark(std::string_view t) const {
    if (t.find(decimal == ',' ? '.' : ',') == std::string_view::npos) return "";
    return decimal == ',' ? " (the table's decimals take a comma; --decimal . reads points)"
                          : " (the table's decimals take a point; --decimal , reads commas)";
  }

  // The dip of a plane: 0 to 90, and at least half a degree, for a plane
  // horizontal in whole degrees has no dip direction and no sense of slip.
  bool planeDip(double& dip) {
    if (!angle(DIP, 0, 90, dip)) return false;
    if (dip < 0.5) {
      error(DIP,
            std::string(name(DIP)) + " " + std::string(text(DIP)) +
                " is horizontal to the whole degree: the plane has no dip direction and no sense of slip");
      return false;
    }
    return true;
  }

  // A quadrant letter N, S, E or W in either case.
  bool quadrant(Col c, char& q, bool optional = false) {
    const std::string_view t = text(c);
    const std::string n(name(c));
    if (t.empty()) {
      if (!optional) error(c, n + " is missing (N, S, E or W)");
      return false;
    }
    const std::string k = lower(t);
    if (k.size() != 1 || std::string_view("nsew").find(k[0]) == std::string_view::npos) {
      error(c, n + " '" + std::string(t) + "' is not a quadrant (N, S, E or W)");
      return false;
    }
    q = static_cast<char>(k[0] - 'a' + 'A');
    return true;
  }

  // A sense that says it is not known (U, ?, X, unknown, inconnu), or one
  // left blank where BLANK_UNKNOWN: true, with 'unknown' set.
  bool unknownSense(bool blankUnknown) const {
    const std::string k = columnKey(text(SENSE));
    if (text(SENSE).empty()) return blankUnknown;
    return text(SENSE) == "?" || k == "u" || k == "x" || k == "unknown" || k == "inconnu" || k == "indetermine";
  }

  bool sense(char& s, bool optional) {
    const std::string_view t = text(SENSE);
    const std::string n(name(SENSE));
    if (t.empty()) {
      if (!optional) error(SENSE, n + " is missing: " + std::string(SENSES));
      return false;
    }
    if (!parseSense(t, s)) {
      error(SENSE, n + " '" + std::string(t) + "' is unknown: " + std::string(SENSES));
      return false;
    }
    return true;
  }

  // The hanging wall's slip along 'line' by the sense, or an error naming why
  // the sense cannot decide it.
  bool orient(const Dir3& line, double dipDirection, char s, Dir3& slip) {
    // Unknown sense: the line either way; taken down the dip, or along the
    // strike when it is horizontal (the record's letter then fits it).
    if (s == ' ') return orientSlip(line, dipDirection, 'N', slip) || orientSlip(line, dipDirection, 'D', slip);
    if (orientSlip(line, dipDirection, s, slip)) return true;
    const bool vertical = s == 'N' || s == 'I';
    error(SENSE, std::string(name(SENSE)) + " " + s +
                     " cannot tell the direction of slip: the striation is " +
                     (vertical ? "horizontal (give D or S)" : "along the dip (give N or I)"));
    return false;
  }
};

// The overturned flag: blank or no, n, 0, false, non; yes, y, 1, true, x,
// oui, o, overturned, renverse for an overturned bed.
bool overturnedFlag(RowReader& r, bool& overturned) {
  const std::string k = columnKey(r.text(OVERTURNED));
  for (std::string_view no : {"", "no", "n", "0", "false", "non", "f"}) {
    if (k == no) {
      overturned = false;
      return true;
    }
  }
  for (std::string_view yes : {"yes", "y", "1", "true", "x", "oui", "o", "t", "overturned", "renverse", "renversee"}) {
    if (k == yes) {
      overturned = true;
      return true;
    }
  }
  r.error(OVERTURNED, std::string(r.name(OVERTURNED)) + " '" + std::string(r.text(OVERTURNED)) +
                          "' is not a flag (yes, y, 1, true or x for an overturned bed; no, n, 0, false or blank)");
  return false;
}

// A datum's bedding: dip direction 0 to 360 and dip 0 to 90, both given or
// both blank (the datum then kept as measured, and not overturned).
void readBedding(RowReader& r, FieldFault& f) {
  bool overturned = false;
  const bool flag = overturnedFlag(r, overturned);
  const bool direction = !r.text(BEDDING_DIP_DIRECTION).empty(), dip = !r.text(BEDDING_DIP).empty();
  if (!direction && !dip) {
    if (flag && overturned) {
      r.error(BEDDING_DIP, std::string(r.name(BEDDING_DIP)) + " is missing: an overturned bed needs its bedding");
    }
    return;
  }
  if (direction != dip) {
    const Col blank = direction ? BEDDING_DIP : BEDDING_DIP_DIRECTION;
    const Col given = direction ? BEDDING_DIP_DIRECTION : BEDDING_DIP;
    r.error(blank, std::string(r.name(blank)) + " is missing (the row gives " + std::string(r.name(given)) +
                       ": a bedding is its dip direction and its dip)");
    return;
  }
  Bedding b;
  const bool dd = r.angle(BEDDING_DIP_DIRECTION, 0, 360, b.dipDirection);
  if (!r.angle(BEDDING_DIP, 0, 90, b.dip) || !dd || !flag) return;
  if (b.dipDirection == 360) b.dipDirection = 0;
  b.overturned = overturned;
  f.bedding = b;
}

// Rake form: right-hand rule, Aki-Richards rake; the sense column and a dip
// quadrant column, when present, are checked against them.
void readRake(RowReader& r, FieldFault& f) {
  double strike = 0, dip = 0, rake = 0;
  bool ok = r.angle(STRIKE, 0, 360, strike);
  ok = r.planeDip(dip) && ok;
  ok = r.angle(RAKE, -180, 180, rake) && ok;
  char s = ' ';
  const bool unknown = r.has(SENSE) && !r.text(SENSE).empty() && r.unknownSense(false);
  const bool senseGiven = !unknown && r.sense(s, true);
  f.senseKnown = !unknown;
  char q = ' ';
  if (r.has(DIP_QUADRANT) && r.quadrant(DIP_QUADRANT, q, true) && ok &&
      azimuthGap(strike + 90.0, letterAzimuth(q)) >= 90.0 - 1e-9) {
    r.error(DIP_QUADRANT, std::string(r.name(DIP_QUADRANT)) + " " + q +
                              " contradicts the right-hand rule: strike " + std::string(r.text(STRIKE)) +
                              " dips toward " + degrees(wrap360(strike + 90.0)) + " (" +
                              lettersToward(strike + 90.0) + ")");
  }
  if (!ok) return;
  f.dipDirection = wrap360(strike + 90.0);
  f.dip = dip;
  f.slip = rakeSlip(strike, dip, rake);
  if (senseGiven) {
    f.sense = s;
    const bool agrees = s == 'N'   ? rake < 0 && rake > -180
                        : s == 'I' ? rake > 0 && rake < 180
                        : s == 'D' ? std::fabs(rake) > 90
                                   : std::fabs(rake) < 90;
    if (!agrees) {
      const char* meaning = s == 'N'   ? "normal, a rake below 0"
                            : s == 'I' ? "reverse, a rake above 0"
                            : s == 'D' ? "dextral, a rake beyond +-90"
                                       : "sinistral, a rake within +-90";
      r.error(SENSE, std::string(r.name(SENSE)) + " " + std::string(r.text(SENSE)) + " (" + meaning +
                         ") contradicts rake " + std::string(r.text(RAKE)));
    }
  }
}

// Trend form: the striation as a line; off its plane by more than 10
// degrees it is an error, by 3 to 10 a warning; it is projected onto the
// plane: L' = L - (L . n) n, normalised.
void readTrend(RowReader& r, FieldFault& f) {
  double dd = 0, dip = 0, trend = 0, plunge = 0;
  bool ok = r.angle(DIP_DIRECTION, 0, 360, dd);
  ok = r.planeDip(dip) && ok;
  ok = r.angle(TREND, 0, 360, trend) && ok;
  ok = r.angle(PLUNGE, 0, 90, plunge) && ok;
  char s = ' ';
  f.senseKnown = !r.unknownSense(true);
  ok = (!f.senseKnown || r.sense(s, false)) && ok;
  if (!ok) return;
  f.dipDirection = wrap360(dd);
  f.dip = dip;
  f.trendGiven = true;
  f.sense = s;
  const Dir3 n = downwardNormal(dd, dip);
  const Dir3 L = lineVector(trend, plunge);
  const double off = 90.0 - angleDeg(L, dot(L, n) > 0 ? n : -1.0 * n);
  const std::string what = "the striation " + std::string(r.text(TREND)) + "/" + std::string(r.text(PLUNGE)) +
                           " lies " + degrees(off) + " degrees off its plane " +
                           std::string(r.text(DIP_DIRECTION)) + "/" + std::string(r.text(DIP));
  if (off > 10.0) {
    r.error(PLUNGE, what + " (more than 10)");
    return;
  }
  if (off >= 3.0) r.warning(PLUNGE, what + "; projected onto the plane");
  r.orient(unit(L - dot(L, n) * n), f.dipDirection, s, f.slip);
}

// The dip direction the dip quadrant picks of strike +-90. A letter within
// AMBIGUITY_DEG of the strike line (along it too) is read as the data
// file's reader reads it, on the strike to the whole degree, with the data
// file's warning; 'warned' then says so. The table and the data file it is
// written to then mean the same fault.
double quadrantDipDirection(RowReader& r, double strike, char qd, bool& warned) {
  // The reader's D = strike rem 180, on the whole degree; Dd the same line
  // at the table's own strike. The message quotes the letter as written.
  const auto DIR = static_cast<std::int32_t>(std::lround(strike));
  const std::int32_t D = DIR % 180;
  const double Dd = D + (strike - DIR);
  warned = false;
  if (std::string near = dipQuadrantNearStrike(DIR, r.text(DIP_QUADRANT).front()); !near.empty()) {
    r.warning(DIP_QUADRANT, std::move(near));
    warned = true;
    return wrap360(Dd + (dipsTowardStrikePlus90(D, qd) ? 90.0 : 270.0));
  }
  double dd = 0;
  sideOf(strike + 90.0, qd, dd);  // the letter is well off the strike line
  return dd;
}

// Pitch form: the dip direction is the one of strike +-90 on the side of the
// dip quadrant; the pitch runs from the strike end on the side of the pitch
// quadrant (either end for a pitch of 0 or 90). A letter within
// AMBIGUITY_DEG of the line it has to tell the sides of is read and warned
// about as in the data file (quadrantDipDirection).
void readPitch(RowReader& r, FieldFault& f) {
  double strike = 0, dip = 0, pitch = 0;
  char qd = ' ', qp = ' ', s = ' ';
  bool ok = r.angle(STRIKE, 0, 360, strike);
  ok = r.planeDip(dip) && ok;
  ok = r.quadrant(DIP_QUADRANT, qd) && ok;
  const bool pitchOk = r.angle(PITCH, 0, 90, pitch);
  ok = pitchOk && ok;
  const bool anyEnd = pitchOk && (pitch == 0 || pitch == 90);
  const bool qpGiven = r.quadrant(PITCH_QUADRANT, qp, anyEnd);
  ok = (qpGiven || anyEnd) && ok;
  f.senseKnown = !r.unknownSense(true);
  ok = (!f.senseKnown || r.sense(s, false)) && ok;
  if (!ok) return;
  bool warned = false;
  const double dd = quadrantDipDirection(r, strike, qd, warned);
  double end = strike;
  if (qpGiven && !anyEnd) {
    const auto DIR = static_cast<std::int32_t>(std::lround(strike));
    const std::int32_t D = DIR % 180;
    const double Dd = D + (strike - DIR);
    if (std::string near = pitchQuadrantNearSquare(DIR, r.text(PITCH_QUADRANT).front()); !near.empty()) {
      r.warning(PITCH_QUADRANT, std::move(near));
      end = wrap360(Dd + (pitchFromStrikeEndD(D, qp) ? 0.0 : 180.0));
    } else {
      sideOf(strike, qp, end);  // the letter is well off square to the strike
    }
  }
  f.dipDirection = dd;
  f.dip = dip;
  f.sense = s;
  r.orient(pitchLine(end, dd, dip, pitch), dd, s, f.slip);
}

// Azimuth form: the plane as in the pitch form; the striation the line of
// the plane that trends along the azimuth, C = horizontal(azimuth + 90) x n
// (as the data file's reader takes it), or on a vertical plane striking
// along the azimuth the horizontal line itself. A row in whole degrees whose
// dip quadrant was not warned about is kept as its record: the data file it
// is written to holds the row as it is.
void readAzimuth(RowReader& r, FieldFault& f) {
  double strike = 0, dip = 0, azimuth = 0;
  char qd = ' ', s = ' ';
  bool ok = r.angle(STRIKE, 0, 360, strike);
  ok = r.planeDip(dip) && ok;
  ok = r.quadrant(DIP_QUADRANT, qd) && ok;
  ok = r.angle(TREND, 0, 360, azimuth) && ok;
  f.senseKnown = !r.unknownSense(true);
  ok = (!f.senseKnown || r.sense(s, false)) && ok;
  if (!ok) return;
  bool warned = false;
  const double dd = quadrantDipDirection(r, strike, qd, warned);
  f.dipDirection = dd;
  f.dip = dip;
  f.trendGiven = true;
  f.sense = s;
  Dir3 line = cross(horizontal(azimuth + 90.0), downwardNormal(dd, dip));
  if (std::sqrt(dot(line, line)) < 1e-9) line = horizontal(azimuth);
  if (!r.orient(unit(line), dd, s, f.slip)) return;

  const auto whole = [](double v) { return v == std::floor(v); };
  if (warned || !f.senseKnown || !whole(strike) || !whole(dip) || !whole(azimuth)) return;
  DataRecord R;
  R.DIR = static_cast<std::int32_t>(strike);
  R.PEND = static_cast<std::int32_t>(dip);
  R.QPEND = r.text(DIP_QUADRANT);
  R.AZST = azimuth == 0 ? 360 : static_cast<std::int32_t>(azimuth);
  // The sense as written where it is the record's own letter.
  const std::string_view sense = r.text(SENSE);
  const bool letter = sense.size() == 1 && std::string_view("NIDSnids").find(sense[0]) != std::string_view::npos;
  R.SENS = letter ? sense : std::string_view(&s, 1);
  f.record = R;
}

}  // namespace

double qualityWeight(int rank) { return rank >= 1 && rank <= 4 ? (5 - rank) / 4.0 : 0.0; }

std::string_view formColumns(FieldForm form) {
  return form == FieldForm::Unknown ? std::string_view() : formOf(form).title;
}

std::string_view canonicalColumn(std::string_view headerName) {
  const Col c = columnOf(headerKey(headerName));
  return c == NCOL ? std::string_view() : canonical(c);
}

namespace {

// The header's columns: where each known column is (-1: absent), each
// column named twice an error through FAIL.
template <class Fail>
void mapColumns(const CsvTable& table, int (&at)[NCOL], Fail&& fail) {
  for (int& a : at) a = -1;
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    const std::string key = headerKey(table.names[i]);
    Col c = columnOf(key);
    // "Quadrant" alone after the pitch is the pitch's.
    if (key == "quadrant" && i > 0 && columnOf(headerKey(table.names[i - 1])) == PITCH) c = PITCH_QUADRANT;
    if (c == NCOL) continue;
    if (at[c] >= 0) {
      fail(table.headerLine, table.names[i],
           "column '" + table.names[i] + "' names " + std::string(canonical(c)) + " again (after '" +
               table.names[static_cast<std::size_t>(at[c])] + "')");
    } else {
      at[c] = static_cast<int>(i);
    }
  }
}

// The table's rows, every one (the input itself is bounded,
// capacity::INPUT_BYTES): a site holds any number of data.
CsvParse parseRows(std::string_view text, CsvLayout layout) { return parseCsvTable(text, -1, layout); }

// The station of each row: its station field, or where that is blank the
// station of the row above (a notebook names the station on its first row
// only); "" for blank rows before any station.
std::vector<std::string> rowStations(const CsvTable& table, int column) {
  std::vector<std::string> out;
  std::string current;
  for (const CsvRow& row : table.rows) {
    const auto c = static_cast<std::size_t>(column);
    if (c < row.fields.size() && !row.fields[c].empty()) current = row.fields[c];
    out.push_back(current);
  }
  return out;
}

// The distinct stations in the order of their first rows.
std::vector<std::string> distinctStations(const std::vector<std::string>& stations) {
  std::vector<std::string> out;
  for (const std::string& s : stations) {
    bool seen = s.empty();
    for (const std::string& o : out) seen = seen || o == s;
    if (!seen) out.push_back(s);
  }
  return out;
}

std::string stationListText(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A station's position: the first of its rows giving each coordinate; a
// later row giving another value is warned of once.
struct Position {
  Col column;
  double lo, hi;
  std::optional<double>* into;
  int line = 0;  // the row the value came from
  bool warned = false;
};

// The largest datum number a table gives (the data file's record holds up
// to 999: a larger one is written there as 0, and kept in the run's result).
constexpr double kLargestNumber = 999'999'999;

// Ids: whole numbers from -99 to kLargestNumber are the data's numbers; any other text
// is kept as the datum's id, the datum then numbered by its row.
bool numericId(std::string_view t, char decimal, int& number) {
  double v = 0;
  if (!parseNumber(t, decimal, v) || v != std::floor(v) || v < -99 || v > kLargestNumber) return false;
  number = static_cast<int>(v);
  return true;
}

}  // namespace

// Header: each column named once; the form is the one whose distinctive
// column (rake; plunge, or trend with a dip direction; pitch or
// pitch_quadrant; trend with a strike or a dip quadrant) appears, and it
// must have all its columns. Rows: those of the station read, each checked,
// its plane and slip built.
FieldTable readFieldFaults(std::string_view text, std::string_view fileName, CsvLayout layout,
                           std::string_view station) {
  FieldTable out;
  const std::string file(fileName);
  auto fail = [&](int line, std::string column, std::string message) {
    out.diagnostics.push_back({file, line, std::move(column), std::move(message), true});
  };

  const CsvParse parse = parseRows(text, layout);
  for (const CsvProblem& p : parse.problems) fail(p.line, "", p.message);
  const CsvTable& table = parse.table;
  if (table.headerLine == 0) {
    fail(0, "", "no header row: " + expectedForms());
    return out;
  }
  {
    int line = table.headerLine;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      const std::string unfit = unfitCharacter(table.names[i], line, true);
      if (!unfit.empty()) fail(table.headerLine, "", "the header's column " + std::to_string(i + 1) + " " + unfit);
      line += lineEnds(table.names[i]);
    }
    if (!out.diagnostics.empty()) return out;
  }

  int at[NCOL];
  mapColumns(table, at, fail);

  // The trend names the striation of two forms: with a plunge or a dip
  // direction it is the trend form's, with a strike or a dip quadrant (and
  // neither of those) the azimuth form's.
  const auto has = [&](Col c) { return at[c] >= 0; };
  const bool azimuthForm =
      has(TREND) && !has(PLUNGE) && !has(DIP_DIRECTION) && (has(STRIKE) || has(DIP_QUADRANT));
  std::vector<FieldForm> present;
  if (has(RAKE)) present.push_back(FieldForm::Rake);
  if (has(PLUNGE) || (has(TREND) && !azimuthForm)) present.push_back(FieldForm::Trend);
  if (has(PITCH) || has(PITCH_QUADRANT)) present.push_back(FieldForm::Pitch);
  if (azimuthForm) present.push_back(FieldForm::Azimuth);
  std::string found;
  for (const std::string& n : table.names) found += (found.empty() ? "" : ", ") + n;
  if (present.empty()) {
    fail(table.headerLine, "",
         "the header names no form of fault-slip data (found: " + found + "); " + expectedForms());
    return out;
  }
  if (present.size() > 1) {
    std::string forms;
    for (FieldForm f : present) forms += (forms.empty() ? "" : "; ") + std::string(formOf(f).title);
    fail(table.headerLine, "",
         "the header mixes the columns of several forms (" + forms + "); keep one form");
    return out;
  }
  const FormColumns& form = formOf(present[0]);
  std::string missing;
  for (Col c : form.needed)
    if (at[c] < 0) missing += (missing.empty() ? "" : ", ") + std::string(canonical(c));
  if (!missing.empty()) {
    fail(table.headerLine, "",
         "the header lacks " + missing + " (found: " + found + "); expected the columns " +
             std::string(form.title));
    return out;
  }
  if (!out.diagnostics.empty()) return out;  // a column named twice
  // Each datum's bedding: its dip direction and dip together, the overturned
  // flag only with them.
  if (has(BEDDING_DIP_DIRECTION) != has(BEDDING_DIP) || (has(OVERTURNED) && !has(BEDDING_DIP))) {
    fail(table.headerLine, "",
         "the header gives a datum's bedding by bedding_dip_direction and bedding_dip together (and "
         "overturned with them); found: " + found);
    return out;
  }
  out.bedded = has(BEDDING_DIP);

  // The rows of the station read: the one named, or the table's only one.
  std::vector<std::string> stations;
  if (has(STATION)) {
    stations = rowStations(table, at[STATION]);
    const std::vector<std::string> names = distinctStations(stations);
    if (station.empty() && names.size() > 1) {
      fail(table.headerLine, table.names[static_cast<std::size_t>(at[STATION])],
           "the table holds " + std::to_string(names.size()) + " stations (" + stationListText(names) +
               "): name one (--station NAME), or run each as a site (quenor batch)");
      return out;
    }
    out.station = station.empty() ? (names.empty() ? std::string() : names.front()) : std::string(station);
    bool known = false;
    for (const std::string& n : names) known = known || n == out.station;
    if (!station.empty() && !known) {
      fail(table.headerLine, table.names[static_cast<std::size_t>(at[STATION])],
           "the table holds no station '" + out.station + "' (its stations: " + stationListText(names) + ")");
      return out;
    }
  } else if (!station.empty()) {
    fail(table.headerLine, "",
         "the table has no station column, so station '" + std::string(station) +
             "' names none of its rows (found: " + found + ")");
    return out;
  }
  // A row before any station belongs to none: an error in every station's
  // reading.
  const auto ofStation = [&](std::size_t row) {
    return stations.empty() || stations[row].empty() || stations[row] == out.station;
  };
  out.form = form.form;

  std::vector<bool> used(table.names.size(), false);
  for (Col c : form.needed) used[static_cast<std::size_t>(at[c])] = true;
  for (Col c : {NUMBER, LABEL, STATION, LATITUDE, LONGITUDE, EAST, NORTH, BEDDING_DIP_DIRECTION, BEDDING_DIP,
                OVERTURNED})
    if (at[c] >= 0) used[static_cast<std::size_t>(at[c])] = true;
  if (form.form == FieldForm::Rake && at[SENSE] >= 0) used[static_cast<std::size_t>(at[SENSE])] = true;
  // The weights: the weight column, or under --weight-by quality the quality
  // column (which is otherwise a column like any other, kept as written).
  const Col weightColumn = layout.weightByQuality ? QUALITY : WEIGHT;
  if (layout.weightByQuality && !has(QUALITY)) {
    fail(table.headerLine, "", "--weight-by quality needs a quality column (1 best to 4; found: " + found + ")");
    return out;
  }
  if (has(weightColumn)) used[static_cast<std::size_t>(at[weightColumn])] = true;

  // The ids are the data's numbers when every one of the station's is a
  // number (each then a whole number from -99 to 999999999, the data file's
  // columns holding those up to 999); else they are text, kept, and the data numbered by their
  // rows (said once when some ids were numbers).
  bool textIds = false;
  if (has(NUMBER)) {
    std::string firstText;
    int firstTextLine = 0;
    bool someNumber = false;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      if (!ofStation(i)) continue;
      const CsvRow& row = table.rows[i];
      const auto c = static_cast<std::size_t>(at[NUMBER]);
      if (c >= row.fields.size() || row.fields[c].empty()) continue;
      double v = 0;
      if (parseNumber(row.fields[c], table.decimal, v)) {
        someNumber = true;
      } else {
        if (!textIds) {
          firstText = row.fields[c];
          firstTextLine = row.line;
        }
        textIds = true;
      }
    }
    out.textIds = textIds;
    if (textIds && someNumber && unfitCharacter(firstText, firstTextLine).empty()) {
      out.diagnostics.push_back(
          {file, firstTextLine, table.names[static_cast<std::size_t>(at[NUMBER])],
           "the ids are not all numbers ('" + firstText +
               "' here): every datum is numbered by its row, and its id kept as text",
           false});
    }
  }

  Position positions[] = {{LATITUDE, -90, 90, &out.latitude},
                          {LONGITUDE, -180, 360, &out.longitude},
                          {EAST, -1e12, 1e12, &out.x},
                          {NORTH, -1e12, 1e12, &out.y}};

  std::map<int, int> lineOfNumber;
  int rank = 0;
  for (std::size_t rowIndex = 0; rowIndex < table.rows.size(); ++rowIndex) {
    const CsvRow& row = table.rows[rowIndex];
    if (!ofStation(rowIndex)) continue;
    ++rank;
    RowReader r{file, row, table.names, at, out.diagnostics, table.decimal};
    // A field that cannot go into a record refuses the row, before any
    // message quotes it.
    int fieldLine = row.line;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
      const std::string unfit = unfitCharacter(row.fields[i], fieldLine);
      fieldLine += lineEnds(row.fields[i]);
      if (unfit.empty()) continue;
      r.fieldError(i, unfit);
    }
    if (r.failed) continue;
    if (!stations.empty() && stations[rowIndex].empty()) {
      r.error(STATION, "the station is missing, and no row above names one");
      continue;
    }
    FieldFault f;
    f.line = row.line;
    for (std::size_t i = table.names.size(); i < row.fields.size(); ++i) {
      if (!row.fields[i].empty()) {
        r.error(NCOL, "the row has " + std::to_string(row.fields.size()) + " fields, the header names " +
                          std::to_string(table.names.size()));
        break;
      }
    }
    switch (form.form) {
      case FieldForm::Rake:
        readRake(r, f);
        break;
      case FieldForm::Trend:
        readTrend(r, f);
        break;
      case FieldForm::Azimuth:
        readAzimuth(r, f);
        break;
      default:
        readPitch(r, f);
        break;
    }
    f.number = rank;
    f.id = std::string(r.text(NUMBER));
    if (!textIds && !f.id.empty()) {
      int number = 0;
      if (!numericId(f.id, r.decimal, number)) {
        r.error(NUMBER, std::string(r.name(NUMBER)) + " '" + f.id + "' is not a whole number from -99 to 999999999");
      } else {
        f.number = number;
      }
    }
    const auto [seen, fresh] = lineOfNumber.emplace(f.number, row.line);
    if (!fresh) {
      r.error(NUMBER, "number " + std::to_string(f.number) + " is already used on line " +
                          std::to_string(seen->second));
    }
    f.label = std::string(r.text(LABEL));
    if (has(weightColumn)) {
      const std::string_view t = r.text(weightColumn);
      const std::string n(r.name(weightColumn));
      double v = 0;
      if (t.empty()) {
        r.error(weightColumn, n + " is missing");
      } else if (!parseNumber(t, r.decimal, v) || !std::isfinite(v)) {
        r.error(weightColumn, n + " '" + std::string(t) + "' is not a number");
      } else if (weightColumn == QUALITY) {
        if (v != std::floor(v) || v < 1 || v > 4) {
          r.error(QUALITY, n + " '" + std::string(t) + "' is not a quality rank (1 best, 2, 3 or 4)");
        } else {
          f.weight = qualityWeight(static_cast<int>(v));
        }
      } else if (v < 0) {
        r.error(WEIGHT, n + " " + std::string(t) + " is negative (a weight is 0 or more)");
      } else {
        f.weight = v;
      }
    }
    if (out.bedded) readBedding(r, f);
    for (Position& p : positions) {
      if (r.text(p.column).empty()) continue;
      double v = 0;
      if (!r.angle(p.column, p.lo, p.hi, v)) continue;
      if (!p.into->has_value()) {
        *p.into = v;
        p.line = row.line;
      } else if (**p.into != v && !p.warned) {
        p.warned = true;
        r.warning(p.column, std::string(r.name(p.column)) + " " + std::string(r.text(p.column)) +
                                " differs from the station's on line " + std::to_string(p.line) +
                                ", which is kept");
      }
    }
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      if (!used[i])
        f.extra.emplace_back(table.names[i].empty() ? "column " + std::to_string(i + 1) : table.names[i],
                             i < row.fields.size() ? row.fields[i] : std::string());
    }
    if (r.failed) continue;
    f.normal = downwardNormal(f.dipDirection, f.dip);
    out.faults.push_back(std::move(f));
  }
  if (table.rows.empty()) fail(table.headerLine, "", "no data rows after the header");
  return out;
}

StationList tableStations(std::string_view text, CsvLayout layout) {
  StationList out;
  const CsvParse parse = parseRows(text, layout);
  if (parse.table.headerLine == 0 || !parse.problems.empty()) return out;
  int at[NCOL];
  bool twice = false;
  mapColumns(parse.table, at, [&](int, const std::string&, const std::string&) { twice = true; });
  if (twice || at[STATION] < 0) return out;
  out.column = true;
  out.names = distinctStations(rowStations(parse.table, at[STATION]));
  return out;
}

}  // namespace data
