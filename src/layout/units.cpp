// The unit table of one run: files opened by name, console streams bound to
// their numbers, records written and read through them.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "layout/io.hpp"
#include "layout/unit_table.hpp"

namespace layout {

void programmingError(const char* fmt, ...) {
  std::fflush(stdout);
  std::fputs("quenor: internal error: ", stderr);
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::abort();
}

Units::Units() {
  units_[STDIN_UNIT] = Unit{stdin, true, false, 0, {}};
  units_[STDOUT_UNIT] = Unit{stdout, false, false, 0, {}};
  units_[ERROR_UNIT] = Unit{stderr, false, false, 0, {}};
}

Units::~Units() {
  for (Unit& u : units_) {
    if (u.f != nullptr && u.owned) closeUnit(u);
  }
}

const Units::Unit& Units::at(int unit) const {
  if (unit < 0 || unit >= MAX_UNITS) programmingError("unit %d out of range", unit);
  return units_[unit];
}

Units::Unit& Units::at(int unit) {
  if (unit < 0 || unit >= MAX_UNITS) programmingError("unit %d out of range", unit);
  return units_[unit];
}

Units::Unit& Units::forUse(int unit, bool forInput) {
  Unit& u = at(unit);
  if (u.f == nullptr) programmingError("unit %d is not open", unit);
  if (u.forInput != forInput) {
    programmingError("unit %d is open for %s, not for %s", unit, u.forInput ? "input" : "output",
                     forInput ? "input" : "output");
  }
  return u;
}

void Units::closeUnit(Unit& u) {
  if (u.f == nullptr) return;
  if (u.owned) {
    std::fclose(u.f);
  } else if (!u.forInput) {
    std::fflush(u.f);
  }
  u.f = nullptr;
  u.name.clear();
  u.lines = 0;
}

bool Units::open(int unit, std::string_view name, Status status) {
  close(unit);
  const std::string path(name);
  if (path.find('\0') != std::string::npos) return false;
  const bool forInput = status == Status::Old;
  std::FILE* f = std::fopen(path.c_str(), forInput ? "r" : "w");
  if (f == nullptr) return false;
  units_[unit] = Unit{f, forInput, true, 0, path};
  return true;
}

bool Units::isOpen(int unit) const { return at(unit).f != nullptr; }

std::string_view Units::unitName(int unit) const { return at(unit).name; }

std::string_view Units::displayName(int unit) const {
  const std::string_view n = unitName(unit);
  if (!n.empty()) return n;
  if (unit == STDIN_UNIT) return "standard input";
  if (unit == STDOUT_UNIT) return "standard output";
  if (unit == ERROR_UNIT) return "standard error";
  return "unnamed unit";
}

int Units::linesRead(int unit) const { return at(unit).lines; }

void Units::close(int unit) { closeUnit(at(unit)); }

void Units::closeAll() {
  for (Unit& u : units_) {
    if (u.f != nullptr && u.owned) closeUnit(u);
  }
  for (Unit& u : units_) {
    if (u.f != nullptr && !u.forInput) std::fflush(u.f);
  }
}

void Units::bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned) {
  Unit& u = at(unit);
  closeUnit(u);
  u = Unit{stream, forInput, owned, 0, std::string(name)};
}

void Units::endRun(std::string_view message) {
  closeAll();
  throw RunEnded{std::string(message)};
}

void Units::writeRecord(int unit, const char* text, int len) {
  Unit& u = forUse(unit, false);
  const bool ok = std::fwrite(text, 1, static_cast<std::size_t>(len), u.f) ==
                      static_cast<std::size_t>(len) &&
                  std::fputc('\n', u.f) != EOF;
  if (!ok) {
    const std::string msg = "quenor: output error on " + std::string(displayName(unit)) +
                            " (unit " + std::to_string(unit) + ")";
    if (u.owned) std::fclose(u.f);  // not flushed again: it failed
    u.f = nullptr;
    endRun(msg);
  }
}

bool Units::readRecord(int unit, char* buf, int cap, int& len) {
  Unit& u = forUse(unit, true);
  if (unit == STDIN_UNIT && units_[STDOUT_UNIT].f != nullptr) std::fflush(units_[STDOUT_UNIT].f);
  len = 0;
  int c = std::getc(u.f);
  if (c == EOF) return false;
  int count = 0;  // characters of the line, kept or not
  int last = EOF;
  while (c != EOF && c != '\n') {
    if (len < cap) buf[len++] = static_cast<char>(c);
    ++count;
    last = c;
    c = std::getc(u.f);
  }
  // A file written with CR-LF line ends: the carriage return belongs to the
  // line end, not to the record. On the console a lone CR is an answer of its
  // own (it selects the default), so only a CR after other characters goes.
  if (last == '\r' && count <= cap && (unit != STDIN_UNIT || count > 1)) --len;
  ++u.lines;
  return true;
}

}  // namespace layout
