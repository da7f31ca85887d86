// List-directed records: written without a layout, read value by value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layout/io.hpp"
#include "layout/record.hpp"
#include "layout/integer_scan.hpp"
#include "layout/unit_table.hpp"

namespace layout {

// A record that starts with one blank and holds the character items one after
// the other, trailing blanks included, never split.
void listWriteItems(Units& io, int unit, const Item* items, int n) {
  OutputRecord rec(io, unit);
  rec.place(' ', 1);
  for (int i = 0; i < n; ++i) {
    const Item& it = items[i];
    if (it.kind != Item::Kind::Character) {
      programmingError("list-directed write of a non-character item on unit %d", unit);
    }
    for (int e = 0; e < it.count; ++e) {
      rec.place(std::string_view(static_cast<const char*>(it.data) + e * it.len,
                                 static_cast<std::size_t>(it.len)));
    }
  }
  rec.end();
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool ends(char c) { return blank(c) || c == ',' || c == '/'; }

// The values of a list-directed read: separated by commas, blanks or tabs, or
// record ends (blanks around a comma belong to it). Empty and blank records
// are skipped. "r*v" is r copies of v, "r*" r null values; a comma with
// nothing before it gives a null value; "/" ends the statement.
class ValueScanner {
 public:
  ValueScanner(Units& io, int unit) : io_(io), unit_(unit) {}

  enum class Kind { Value, Null, Slash, EndOfFile };

  // The next value: its text in tok/tokLen for Kind::Value.
  Kind next() {
    if (repeatLeft_ > 0) {
      --repeatLeft_;
      return repeatNull_ ? Kind::Null : Kind::Value;
    }
    for (;;) {
      while (col_ < len_ && blank(buf_[col_])) ++col_;
      if (col_ < len_) {
        // A comma after the record end that closed a value is that value's
        // separator, not a null value.
        if (!separatorOpen_ || buf_[col_] != ',') break;
        separatorOpen_ = false;
        ++col_;
        continue;
      }
      if (!io_.readRecord(unit_, buf_, MAX_RECORD, len_)) return Kind::EndOfFile;
      col_ = 0;
      line_ = io_.linesRead(unit_);
    }
    separatorOpen_ = false;
    const char c = buf_[col_];
    if (c == '/') return Kind::Slash;
    if (c == ',') {
      ++col_;
      return Kind::Null;
    }
    const int start = col_;
    while (col_ < len_ && !ends(buf_[col_])) ++col_;
    tok_ = buf_ + start;
    tokLen_ = col_ - start;
    afterValue();
    // r*v or r*
    const char* star = static_cast<const char*>(std::memchr(tok_, '*', static_cast<std::size_t>(tokLen_)));
    if (star != nullptr) {
      int r = 0;
      bool ok = star > tok_;
      for (const char* p = tok_; p < star && ok; ++p) {
        if (*p < '0' || *p > '9') ok = false;
        else if (r < 100000) r = r * 10 + (*p - '0');
      }
      if (ok && r > 0) {
        const int rest = tokLen_ - static_cast<int>(star + 1 - tok_);
        repeatNull_ = rest == 0;
        tok_ = star + 1;
        tokLen_ = rest;
        repeatLeft_ = r - 1;
        return repeatNull_ ? Kind::Null : Kind::Value;
      }
    }
    return Kind::Value;
  }

  std::string_view token() const { return {tok_, static_cast<std::size_t>(tokLen_)}; }
  int line() const { return line_; }

 private:
  // Skips the separator after a value: blanks, and one comma with its blanks.
  // When no comma follows on the record, a comma met before the next value
  // still belongs to this separator.
  void afterValue() {
    while (col_ < len_ && blank(buf_[col_])) ++col_;
    if (col_ < len_ && buf_[col_] == ',') {
      ++col_;
    } else {
      separatorOpen_ = true;
    }
  }

  Units& io_;
  int unit_;
  int len_ = 0;
  int col_ = 0;
  int line_ = 0;
  const char* tok_ = nullptr;
  int tokLen_ = 0;
  int repeatLeft_ = 0;
  bool repeatNull_ = false;
  bool separatorOpen_ = false;  // a value ended without its comma
  char buf_[MAX_RECORD];
};

// An optional sign and decimal digits, within 32 bits.
bool toInteger(std::string_view t, std::int32_t& v) {
  return scanInteger(t, false, v) == IntegerScan::Value;
}

// An optional sign, digits with an optional decimal point (at least one
// digit), an optional exponent "E" or "D" with an optional sign and digits;
// converted to the nearest single-precision value. A value beyond the
// largest float is not a number the run can use: an error, like a bad token.
bool toReal(std::string_view t, float& v) {
  char buf[128];
  if (t.size() >= sizeof buf) return false;
  std::size_t i = 0;
  int n = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) buf[n++] = t[i++];
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    buf[n++] = c;
  }
  if (digits == 0) return false;
  if (i < t.size()) {
    const char e = t[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    buf[n++] = 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) buf[n++] = t[i++];
    int expDigits = 0;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      buf[n++] = t[i];
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  buf[n] = '\0';
  const float value = std::strtof(buf, nullptr);
  if (std::isinf(value)) return false;
  v = value;
  return true;
}

}  // namespace

Outcome listReadItems(Units& io, int unit, const Item* items, int n, bool handled) {
  ValueScanner scan(io, unit);
  ValueScanner* scanner = &scan;
  int total = 0;
  for (int i = 0; i < n; ++i) total += items[i].count;
  int done = 0;
  for (int i = 0; i < n; ++i) {
    const Item& it = items[i];
    if (it.kind != Item::Kind::Integer && it.kind != Item::Kind::Real) {
      programmingError("list-directed read of a %s item on unit %d",
                       it.kind == Item::Kind::Logical ? "logical" : "character", unit);
    }
    for (int e = 0; e < it.count; ++e, ++done) {
      const ValueScanner::Kind k = scanner->next();
      if (k == ValueScanner::Kind::Slash) return Outcome::Done;
      if (k == ValueScanner::Kind::Null) continue;
      if (k == ValueScanner::Kind::EndOfFile) {
        if (handled) return Outcome::EndOfFile;
        char msg[2048];
        const std::string_view name = io.displayName(unit);
        std::snprintf(msg, sizeof msg,
                      "quenor: input error: end of file in %.*s after line %d: expected %s "
                      "(value %d of %d)",
                      static_cast<int>(name.size()), name.data(), io.linesRead(unit),
                      it.kind == Item::Kind::Integer ? "an integer" : "a real", done + 1, total);
        io.endRun(msg);
      }
      const std::string_view t = scanner->token();
      const bool ok = it.kind == Item::Kind::Integer
                          ? toInteger(t, static_cast<std::int32_t*>(it.data)[e])
                          : toReal(t, static_cast<float*>(it.data)[e]);
      if (!ok) {
        if (handled) return Outcome::Error;
        char msg[2048];
        const std::string_view name = io.displayName(unit);
        std::snprintf(msg, sizeof msg,
                      "quenor: input error in %.*s, line %d: expected %s (value %d of %d), "
                      "found \"",
                      static_cast<int>(name.size()), name.data(), scanner->line(),
                      it.kind == Item::Kind::Integer ? "an integer" : "a real", done + 1, total);
        io.endRun(std::string(msg) + std::string(t) + "\"");
      }
    }
  }
  return Outcome::Done;
}

}  // namespace layout
