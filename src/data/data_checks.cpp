#include "data/data_checks.hpp"

#include <cstdint>
#include <map>
#include <string>

#include "data/data_record.hpp"
#include "layout/integer_scan.hpp"
#include "layout/io.hpp"

namespace data {

namespace {

using Field = RecordField;

// The character at a 1-based column; a blank past the end of the line.
char at(std::string_view line, int col) {
  return col >= 1 && col <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col - 1)] : ' ';
}

std::string columns(std::string_view line, const Field& f) {
  std::string s;
  for (int c = f.first; c <= f.last(); ++c) s += at(line, c);
  return s;
}

bool isBlank(std::string_view s) {
  for (const char c : s) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Letters read as their upper case.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text of a numeric field as the reader scans it: its columns up to a comma.
std::string numericText(std::string_view line, const Field& f) {
  std::string s = columns(line, f);
  const std::size_t comma = s.find(',');
  if (comma != std::string::npos) s.resize(comma);
  return s;
}

// An azimuth brought into 0..359.
int azimuth360(std::int32_t a) { return static_cast<int>((a % 360 + 360) % 360); }

// Three digits, as azimuths are written: 5 -> "005".
std::string az3(int a) {
  std::string s = std::to_string(a);
  while (s.size() < 3) s.insert(s.begin(), '0');
  return s;
}

std::string quoted(char c) {
  if (c >= ' ' && c <= '~') return std::string("'") + c + "'";
  return "character code " + std::to_string(static_cast<unsigned char>(c));
}

std::string columnsText(const Field& f) {
  return f.width == 1 ? "column " + std::to_string(f.first)
                      : "columns " + std::to_string(f.first) + "-" + std::to_string(f.last());
}

// How the program reads the quadrant letters. With D = strike rem 180 (as it
// computes it: negative for a negative strike), the plane dips toward
//   D <= 90: D + 90 for S or E, D + 270 for any other letter;
//   D > 90:  D + 90 for S or W, D - 90 for any other letter;
// and the pitch is measured from the strike end
//   D <= 90: D for N or E, D + 180 for any other letter;
//   D > 90:  D for S or E, D + 180 for any other letter.
int dipDirection(std::int32_t DIR, char Q) {
  const std::int32_t D = DIR % 180;
  return azimuth360(dipsTowardStrikePlus90(D, Q) ? D + 90 : D + 270);
}

int pitchEnd(std::int32_t DIR, char Q) {
  const std::int32_t D = DIR % 180;
  return azimuth360(pitchFromStrikeEndD(D, Q) ? D : D + 180);
}

// Azimuth of a compass letter.
int compassAzimuth(char Q) { return Q == 'N' ? 0 : Q == 'E' ? 90 : Q == 'S' ? 180 : 270; }

// Angle in 0..90 between a compass letter and the strike line.
int angleToStrikeLine(char Q, std::int32_t DIR) {
  const int d = (compassAzimuth(Q) - azimuth360(DIR) % 180 + 360) % 180;
  return d <= 90 ? d : 180 - d;
}

std::string dipToward(std::int32_t DIR, char Q) {
  return "the program takes the plane to dip toward " + az3(dipDirection(DIR, Q));
}

std::string pitchFrom(std::int32_t DIR, char Q) {
  return "the program measures the pitch from the strike end " + az3(pitchEnd(DIR, Q));
}

bool isQuadrant(char Q) { return Q == 'N' || Q == 'S' || Q == 'E' || Q == 'W'; }

std::string strikeLine(std::int32_t DIR) {
  const int s = azimuth360(DIR) % 180;
  return az3(s) + "-" + az3(s + 180);
}

class Checker {
 public:
  explicit Checker(std::string_view fileName) : file_(fileName) {}

  // Checks one record the reader can read, the end record apart.
  void record(std::string_view line, int n);
  // The end record on line n, and the records after it, which are not read.
  void endRecord(int n, std::int32_t DIR, int recordsAfter);

  std::vector<RunWarning> warnings;

 private:
  void warn(int n, const char* code, std::string message) {
    warnings.push_back({file_, n, std::move(message), code, {}});
  }
  void shifted(std::string_view line, int n, const Field& f, std::int32_t value);
  void strike(int n, std::int32_t DIR);
  void dip(int n, std::int32_t PEND);
  void pitch(int n, std::int32_t PITCH);
  void azimuth(std::string_view line, int n, std::int32_t AZST);
  void dipQuadrant(std::string_view line, int n, const DataRecord& REC);
  void pitchQuadrant(std::string_view line, int n, const DataRecord& REC);
  void sense(std::string_view line, int n, char S);
  void number(std::string_view line, int n, std::int32_t NUM);
  std::string letterNotRead(std::string_view line, const Field& f, std::string_view valid) const;

  std::string file_;
  std::map<std::int32_t, int> numberLines_;  // datum number -> first line
};

void Checker::record(std::string_view line, int n) {
  DataRecord REC;
  readDataColumns(line, REC);
  if (isBlank(line)) {
    warn(n, "blank_line", "the line is blank: the program reads it as a datum with every number 0 and every letter blank");
    return;
  }
  // Every record is checked, those the selection list leaves out too: the
  // file is then right whatever list is given.
  const bool pitchForm = REC.AZST == 0;
  shifted(line, n, column::STRIKE, REC.DIR);
  strike(n, REC.DIR);
  shifted(line, n, column::DIP, REC.PEND);
  dip(n, REC.PEND);
  // On a vertical plane of a pitch record the program puts N in place of the letter.
  if (!(pitchForm && REC.PEND == 90)) dipQuadrant(line, n, REC);
  if (pitchForm) {
    shifted(line, n, column::PITCH, REC.PITCH);
    pitch(n, REC.PITCH);
    // A pitch of 90 is the dip line, the same from either end of the strike.
    if (REC.PITCH != 90) pitchQuadrant(line, n, REC);
  }
  shifted(line, n, column::AZIMUTH, REC.AZST);
  azimuth(line, n, REC.AZST);
  sense(line, n, REC.SENS(1));
  shifted(line, n, column::NUMBER, REC.NUM);
  number(line, n, REC.NUM);
}

void Checker::endRecord(int n, std::int32_t DIR, int recordsAfter) {
  if (recordsAfter == 0) return;
  warn(n, "data_end", "strike " + std::to_string(DIR) + " is above 400 and ends the data: " +
              (recordsAfter == 1 ? std::string("the record after it is not read")
                                 : "the " + std::to_string(recordsAfter) + " records after it are not read"));
}

// A digit in the unread column just right of a numeric field, or a digit or
// sign just left of it: the field was written one column late or early.
void Checker::shifted(std::string_view line, int n, const Field& f, std::int32_t value) {
  const std::string reads = "the program reads the " + std::string(f.name) + " from " + columnsText(f) +
                            " alone, as " + std::to_string(value);
  const char left = at(line, f.first - 1);
  if (isDigit(left) || left == '-' || left == '+') {
    warn(n, "stray_characters", quoted(left) + " in column " + std::to_string(f.first - 1) + ", just left of the " + f.name +
                "'s " + columnsText(f) + ", is not read: " + reads + "; the field starts one column early");
  }
  const char right = at(line, f.last() + 1);
  if (isDigit(right)) {
    warn(n, "stray_characters", quoted(right) + " in column " + std::to_string(f.last() + 1) + ", just right of the " + f.name +
                "'s " + columnsText(f) + ", is not read: " + reads + "; the field ends one column late");
  }
}

void Checker::strike(int n, std::int32_t DIR) {
  const std::string head = "strike " + std::to_string(DIR) + " is outside 0 to 360: ";
  if (DIR > 360) warn(n, "strike_over_360", head + "the program takes it as " + az3(azimuth360(DIR)));
  if (DIR < 0) {
    warn(n, "strike_quadrant_rule", head + "the program reads its quadrant letters by the rule for a strike of 0 to 90, which may set "
                   "the plane or the pitch on the other side; write " + az3(azimuth360(DIR)));
  }
}

void Checker::dip(int n, std::int32_t PEND) {
  const std::string head = "dip " + std::to_string(PEND) + " is outside 0 to 90: the program computes with " +
                           std::to_string(PEND) + " as written, ";
  if (PEND > 90) warn(n, "dip_out_of_range", head + "a plane turned past the vertical");
  if (PEND < 0) warn(n, "dip_out_of_range", head + "a plane dipping away from its dip quadrant");
}

void Checker::pitch(int n, std::int32_t PITCH) {
  const std::string head = "pitch " + std::to_string(PITCH) + " is outside 0 to 90: the program computes with " +
                           std::to_string(PITCH) + " as written, ";
  if (PITCH > 90) warn(n, "pitch_out_of_range", head + "a striation measured past the dip line");
  if (PITCH < 0) warn(n, "pitch_out_of_range", head + "a striation pointing up the plane");
}

// A striation azimuth of 0 means "no azimuth": the pitch gives the striation.
// One the program reduces to 1..360 works as that azimuth.
void Checker::azimuth(std::string_view line, int n, std::int32_t AZST) {
  const std::string text = numericText(line, column::AZIMUTH);
  if (AZST == 0 && !isBlank(text)) {
    std::string written = text;
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t')) written.erase(0, 1);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t')) written.pop_back();
    warn(n, "azimuth_zero", "striation azimuth written as '" + written +
                "' reads as 0, which means no azimuth: the program takes the striation from the pitch "
                "columns instead; write 360 for a north-trending striation");
  }
  if (AZST < 0 || AZST > 360) {
    const int a = azimuth360(AZST);
    warn(n, "azimuth_out_of_range", "striation azimuth " + std::to_string(AZST) + " is outside 0 to 360: the program takes it as " +
                az3(a == 0 ? 360 : a));
  }
}

// For a letter field holding no valid letter: a valid letter in the column
// just beside it, which the reader does not see.
std::string Checker::letterNotRead(std::string_view line, const Field& f, std::string_view valid) const {
  for (const int col : {f.first - 1, f.first + 1}) {
    const char c = upper(at(line, col));
    if (c != ' ' && valid.find(c) != std::string_view::npos) {
      return "; the " + quoted(at(line, col)) + " in column " + std::to_string(col) + " is not read, " +
             (col < f.first ? "one column early" : "one column late");
    }
  }
  return "";
}

std::string letterHead(const Field& f, char c, std::string_view list) {
  if (c == ' ') return std::string(f.name) + " is blank";
  return std::string(f.name) + " " + quoted(c) + " is not " + std::string(list);
}

void Checker::dipQuadrant(std::string_view line, int n, const DataRecord& REC) {
  const char Q = upper(REC.QPEND(1));
  const std::int32_t D = REC.DIR % 180;
  if (!isQuadrant(Q)) {
    warn(n, "dip_quadrant_letter", letterHead(column::DIP_QUADRANT, REC.QPEND(1), "N, S, E or W") + ": " + dipToward(REC.DIR, Q) +
                (D <= 90 ? " (as for N or W)" : " (as for N or E)") +
                letterNotRead(line, column::DIP_QUADRANT, "NSEW"));
    return;
  }
  std::string near = dipQuadrantNearStrike(REC.DIR, REC.QPEND(1));
  if (!near.empty()) warn(n, "dip_quadrant_near_strike", std::move(near));
}

void Checker::pitchQuadrant(std::string_view line, int n, const DataRecord& REC) {
  const char Q = upper(REC.QPITCH(1));
  const std::int32_t D = REC.DIR % 180;
  if (!isQuadrant(Q)) {
    warn(n, "pitch_quadrant_letter", letterHead(column::PITCH_QUADRANT, REC.QPITCH(1), "N, S, E or W") + ": " + pitchFrom(REC.DIR, Q) +
                (D <= 90 ? " (as for S or W)" : " (as for N or W)") +
                letterNotRead(line, column::PITCH_QUADRANT, "NSEW"));
    return;
  }
  std::string near = pitchQuadrantNearSquare(REC.DIR, REC.QPITCH(1));
  if (!near.empty()) warn(n, "pitch_quadrant_near_strike", std::move(near));
}

// N normal, I reverse, D dextral, S sinistral; the program treats any other
// letter as N.
void Checker::sense(std::string_view line, int n, char S) {
  const char U = upper(S);
  if (U == 'N' || U == 'I' || U == 'D' || U == 'S') return;
  warn(n, "sense_letter", letterHead(column::SENSE, S, "N, I, D or S") + ": the program takes the slip as normal (as for N)" +
              letterNotRead(line, column::SENSE, "NIDS"));
}

void Checker::number(std::string_view line, int n, std::int32_t NUM) {
  if (isBlank(numericText(line, column::NUMBER))) {
    warn(n, "number_blank", "datum number is blank (" + columnsText(column::NUMBER) +
                "): the program numbers the datum 0, and a selection list cannot name it apart");
    return;
  }
  const auto [it, first] = numberLines_.emplace(NUM, n);
  if (!first) {
    warn(n, "number_repeated", "datum number " + std::to_string(NUM) + " is also on line " + std::to_string(it->second) +
                ": a selection list keeps or leaves out both, and the report cannot tell them apart");
  }
}

}  // namespace

// The record as the run's own reader takes it: the layout made from the
// columns (DATA_RECORD_LAYOUT), on the line alone.
bool readDataColumns(std::string_view line, DataRecord& REC) {
  REC = DataRecord{};
  return layout::readInternal(line, DATA_RECORD_LAYOUT, REC.DIR, REC.PEND, REC.QPEND, REC.PITCH, REC.QPITCH, REC.AZST,
                              REC.SENS, REC.NUM, REC.CODE) == layout::Outcome::Done;
}

bool fitsDataColumns(std::string_view line) {
  for (const Field& f : column::ALL) {
    if (f.first == column::LABEL.first) continue;  // free text
    const std::string text = columns(line, f);
    for (const char c : text) {
      const bool fits = c == ' ' || (f.letters ? (upper(c) >= 'A' && upper(c) <= 'Z')
                                               : isDigit(c) || c == '+' || c == '-');
      if (!fits) return false;
    }
    std::int32_t v = 0;
    if (!f.letters && layout::scanInteger(text, true, v) != layout::IntegerScan::Value) return false;
  }
  return true;
}

std::string dipQuadrantNearStrike(std::int32_t DIR, char written) {
  const char Q = upper(written);
  if (!isQuadrant(Q)) return "";
  const int angle = angleToStrikeLine(Q, DIR);
  if (angle > AMBIGUITY_DEG) return "";
  const std::string where = angle == 0 ? "lies along the strike line " + strikeLine(DIR)
                                       : "is " + std::to_string(angle) + " degrees from the strike line " +
                                             strikeLine(DIR);
  return "dip quadrant " + quoted(written) + " " + where +
         ", too near to tell the two dip directions apart: " + dipToward(DIR, Q) + "; write " +
         (Q == 'N' || Q == 'S' ? "E or W" : "N or S");
}

std::string pitchQuadrantNearSquare(std::int32_t DIR, char written) {
  const char Q = upper(written);
  if (!isQuadrant(Q)) return "";
  const int angle = 90 - angleToStrikeLine(Q, DIR);
  if (angle > AMBIGUITY_DEG) return "";
  const std::string where = angle == 0 ? "lies square to the strike line " + strikeLine(DIR)
                                       : "is " + std::to_string(angle) +
                                             " degrees from square to the strike line " + strikeLine(DIR);
  return "pitch quadrant " + quoted(written) + " " + where +
         ", too near to tell the two ends of the strike apart: " + pitchFrom(DIR, Q) + "; write " +
         (Q == 'E' || Q == 'W' ? "N or S" : "E or W");
}

// Records end at a line feed; a carriage return just before it belongs to
// the line end, as the reader takes it. Line 1 is the title.
std::vector<RunWarning> checkDataFile(std::string_view text, std::string_view fileName) {
  Checker checker(fileName);
  std::size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    const std::size_t end = text.find('\n', pos);
    line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  };
  std::string_view line;
  for (int n = 1; nextLine(line); ++n) {
    if (n == 1) continue;
    DataRecord REC;
    if (!readDataColumns(line, REC)) break;
    if (REC.DIR > 400) {
      // What follows is not read; lines written as records with a strike
      // were most likely meant as data.
      int after = 0;
      while (nextLine(line)) {
        DataRecord next;
        after += fitsDataColumns(line) && !isBlank(columns(line, column::STRIKE)) &&
                 readDataColumns(line, next) && next.DIR <= 400;
      }
      checker.endRecord(n, REC.DIR, after);
      break;
    }
    checker.record(line, n);
  }
  return std::move(checker.warnings);
}

}  // namespace data
