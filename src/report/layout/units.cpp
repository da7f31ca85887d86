/*
 * Keeps a fixed table of 100 units, each a C stream with its direction, ownership, record count
 * and name. open and bind fill a slot, and close and closeUnit empty it. Every record read or
 * write goes through unitFor, which aborts through programmingError on a bad number, a closed unit
 * or the wrong direction. The three console slots are filled lazily by ensureConsole, so entry
 * points that touch the table call it first. endRun closes owned units, flushes the others, writes
 * its message to standard error, runs the hook from setRunEnd and exits with status 1.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report/layout/io.hpp"
#include "report/layout/unit_table.hpp"

namespace layout {

namespace {

// setName cuts a longer name to this length, but open refuses any name of this length or more.
constexpr int MAX_UNITS = 100;
constexpr int MAX_NAME = 1024;

// A slot with a null f is closed. When owned is set, closeUnit closes the stream; otherwise it
// only flushes it, and only for output.
struct Unit {
  std::FILE* f;
  bool forInput;
  bool owned;
  int lines;
  char name[MAX_NAME];
  int nameLen;
};

// Static storage starts zeroed, so every slot begins closed with an empty name.
Unit units[MAX_UNITS];
bool consoleBound = false;
RunEnd runEnd = nullptr;

void checkNumber(int unit) {
  if (unit < 0 || unit >= MAX_UNITS) programmingError("unit %d out of range", unit);
}

void setName(Unit& u, std::string_view name) {
  // No terminator is stored; nameLen alone bounds the name, so unitName's view stays valid until
  // the slot is rebound.
  const std::size_t n = name.size() < MAX_NAME ? name.size() : MAX_NAME;
  std::memcpy(u.name, name.data(), n);
  u.nameLen = static_cast<int>(n);
}

// The console streams are borrowed, not owned, and have empty names, so displayName reports them
// as standard input, output or error.
void ensureConsole() {
  if (consoleBound) return;
  consoleBound = true;
  units[STDIN_UNIT] = Unit{stdin, true, false, 0, {}, 0};
  units[STDOUT_UNIT] = Unit{stdout, false, false, 0, {}, 0};
  units[ERROR_UNIT] = Unit{stderr, false, false, 0, {}, 0};
}

Unit& unitFor(int unit, bool forInput) {
  checkNumber(unit);
  ensureConsole();
  Unit& u = units[unit];
  if (u.f == nullptr) programmingError("unit %d is not open", unit);
  if (u.forInput != forInput) {
    programmingError("unit %d is open for %s, not for %s", unit, u.forInput ? "input" : "output",
                     forInput ? "input" : "output");
  }
  return u;
}

// Input streams that are not owned are left untouched. lines is reset, so linesRead on a closed
// slot gives 0.
void closeUnit(Unit& u) {
  if (u.f == nullptr) return;
  if (u.owned) {
    std::fclose(u.f);
  } else if (!u.forInput) {
    std::fflush(u.f);
  }
  u.f = nullptr;
  u.nameLen = 0;
  u.lines = 0;
}

}  // namespace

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

bool open(int unit, std::string_view name, Status status) {
  checkNumber(unit);
  ensureConsole();
  // The unit is closed before the length check, so a too-long name still leaves it closed and
  // returns false.
  close(unit);
  char path[MAX_NAME + 1];
  if (name.size() >= MAX_NAME) return false;
  std::memcpy(path, name.data(), name.size());
  path[name.size()] = '\0';
  // Status::Old opens for reading; any other status creates or truncates the file for writing.
  const bool forInput = status == Status::Old;
  std::FILE* f = std::fopen(path, forInput ? "r" : "w");
  if (f == nullptr) return false;
  Unit& u = units[unit];
  u = Unit{f, forInput, true, 0, {}, 0};
  setName(u, name);
  return true;
}

bool isOpen(int unit) {
  checkNumber(unit);
  ensureConsole();
  return units[unit].f != nullptr;
}

std::string_view unitName(int unit) {
  checkNumber(unit);
  ensureConsole();
  return {units[unit].name, static_cast<std::size_t>(units[unit].nameLen)};
}

std::string_view displayName(int unit) {
  const std::string_view n = unitName(unit);
  if (!n.empty()) return n;
  if (unit == STDIN_UNIT) return "standard input";
  if (unit == STDOUT_UNIT) return "standard output";
  if (unit == ERROR_UNIT) return "standard error";
  return "unnamed unit";
}

void close(int unit) {
  checkNumber(unit);
  ensureConsole();
  closeUnit(units[unit]);
}

// The first pass closes owned streams. The second pass therefore meets only borrowed streams and
// flushes those open for output.
void closeAll() {
  ensureConsole();
  for (Unit& u : units) {
    if (u.f != nullptr && u.owned) closeUnit(u);
  }
  for (Unit& u : units) {
    if (u.f != nullptr && !u.forInput) std::fflush(u.f);
  }
}

void bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned) {
  checkNumber(unit);
  ensureConsole();
  closeUnit(units[unit]);
  Unit& u = units[unit];
  u = Unit{stream, forInput, owned, 0, {}, 0};
  setName(u, name);
}

void bindConsole() {
  ensureConsole();
  bind(STDIN_UNIT, stdin, "", true);
  bind(STDOUT_UNIT, stdout, "", false);
}

void endRun(std::string_view message) {
  closeAll();
  std::fwrite(message.data(), 1, message.size(), stderr);
  if (message.empty() || message.back() != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
  if (runEnd != nullptr) runEnd();
  std::exit(1);
}

void setRunEnd(RunEnd hook) { runEnd = hook; }

void writeRecord(int unit, const char* text, int len) {
  Unit& u = unitFor(unit, false);
  const bool ok = std::fwrite(text, 1, static_cast<std::size_t>(len), u.f) ==
                      static_cast<std::size_t>(len) &&
                  std::fputc('\n', u.f) != EOF;
  if (!ok) {
    char msg[MAX_NAME + 64];
    const std::string_view n = displayName(unit);
    std::snprintf(msg, sizeof msg, "quenor: output error on %.*s (unit %d)",
                  static_cast<int>(n.size()), n.data(), unit);
    // Clearing f makes endRun's closeAll skip this unit, even when it is owned.
    u.f = nullptr;  // do not flush a failing stream again
    endRun(msg);
  }
}

bool readRecord(int unit, char* buf, int cap, int& len) {
  Unit& u = unitFor(unit, true);
  // Pending prompts on standard output are flushed before blocking on console input.
  if (unit == STDIN_UNIT && units[STDOUT_UNIT].f != nullptr) std::fflush(units[STDOUT_UNIT].f);
  len = 0;
  int c = std::getc(u.f);
  // Only end of file before the first character gives false; an empty line returns true with len
  // 0.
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

int linesRead(int unit) {
  checkNumber(unit);
  return units[unit].lines;
}

}  // namespace layout
