// The unit table of one run: files opened by name, console streams bound to
// their numbers, records written and read through them.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "layout/io.hpp"
#include "layout/message_text.hpp"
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
  bind(STDIN_UNIT, stdin, "", true);
  bind(STDOUT_UNIT, stdout, "", false);
  bind(ERROR_UNIT, stderr, "", false);
}

// A file still being written is kept as NAME.failed.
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

// Closes a unit without writing its file into place: a file being written is
// kept as NAME.failed.
void Units::closeUnit(Unit& u) {
  if (u.f == nullptr) return;
  if (u.out) {
    u.out.reset();
  } else if (u.owned) {
    std::fclose(u.f);
  } else if (!u.forInput && !u.lost) {
    std::fflush(u.f);
  }
  u.f = nullptr;
  u.owned = false;
  u.lost = false;
  u.name.clear();
  u.lines = 0;
}

namespace {

bool statPath(const std::string& path, struct stat& st) { return stat(path.c_str(), &st) == 0; }

}  // namespace

bool Units::open(int unit, std::string_view name, Status status, std::string* why) {
  close(unit);
  const std::string path(name);
  std::string reason;
  const bool forInput = status == Status::Old;
  std::FILE* f = nullptr;
  std::unique_ptr<AtomicFile> out;
  struct stat st{};
  if (path.find('\0') != std::string::npos) {
    reason = "the name holds a NUL byte";
  } else if (forInput) {
    const bool known = statPath(path, st);
    if (known && S_ISDIR(st.st_mode)) {
      reason = "Is a directory";
    } else if (known && S_ISFIFO(st.st_mode)) {
      // A named pipe is opened without waiting for its writer; reading it
      // waits a bounded time (readRest).
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 || (f = fdopen(fd, "r")) == nullptr) {
        reason = systemReason();
        if (fd >= 0) ::close(fd);
      }
    } else if ((f = std::fopen(path.c_str(), "r")) == nullptr) {
      reason = systemReason();
    }
  } else {
    // Never a file this run has open: writing it would replace its own input.
    if (statPath(path, st)) {
      for (int other = 0; other < MAX_UNITS && reason.empty(); ++other) {
        struct stat os{};
        const Unit& o = units_[other];
        if (o.f != nullptr && !o.name.empty() && statPath(o.name, os) && os.st_dev == st.st_dev &&
            os.st_ino == st.st_ino && !S_ISCHR(st.st_mode))
          reason = "it is the file open on unit " + std::to_string(other);
      }
    }
    if (reason.empty()) out = AtomicFile::create(path, reason);
    if (out) f = out->stream();
  }
  if (f == nullptr) {
    if (why != nullptr) *why = reason;
    return false;
  }
  Unit& u = at(unit);
  u.f = f;
  u.forInput = forInput;
  u.owned = true;
  u.lines = 0;
  u.name = path;
  u.out = std::move(out);
  u.lost = false;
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

void Units::close(int unit) {
  Unit& u = at(unit);
  if (!u.out) {
    closeUnit(u);
    return;
  }
  std::unique_ptr<AtomicFile> out = std::move(u.out);
  const std::string name = u.name;
  u.f = nullptr;  // the file's own stream, closed by commit
  u.owned = false;
  u.name.clear();
  u.lines = 0;
  std::string why;
  if (!out->commit(why)) {
    const std::string failed = out->keepFailed();
    if (!failed.empty()) kept_.push_back(failed);
    endRun("quenor: cannot write " + name + ": " + why);
  }
}

void Units::closeAll() {
  for (int unit = 0; unit < MAX_UNITS; ++unit) {
    if (units_[unit].f != nullptr && units_[unit].owned) close(unit);
  }
  for (int unit = 0; unit < MAX_UNITS; ++unit) {
    Unit& u = units_[unit];
    if (u.f == nullptr || u.forInput || u.lost || std::fflush(u.f) == 0) continue;
    if (unit == STDOUT_UNIT || unit == ERROR_UNIT) {
      consoleFailed(unit, u);
    } else {
      endRun("quenor: cannot write " + std::string(displayName(unit)) + ": " + systemReason());
    }
  }
}

void Units::bind(int unit, std::FILE* stream, std::string_view name, bool forInput, bool owned) {
  Unit& u = at(unit);
  closeUnit(u);
  u.f = stream;
  u.forInput = forInput;
  u.owned = owned;
  u.lines = 0;
  u.name = std::string(name);
}

void Units::endRun(std::string_view message) {
  std::vector<std::string> kept = std::move(kept_);
  kept_.clear();
  for (Unit& u : units_) {
    if (u.out) {
      const std::string failed = u.out->keepFailed();
      if (!failed.empty()) kept.push_back(failed);
    }
    if (u.f != nullptr && u.owned) {
      closeUnit(u);
    } else if (u.f != nullptr && !u.forInput && !u.lost) {
      std::fflush(u.f);
    }
  }
  std::string text(message);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    text += k == 0 ? " (what was written is kept in " : ", ";
    text += kept[k];
    if (k + 1 == kept.size()) text += ")";
  }
  throw RunEnded{messageLines(text), std::move(kept)};
}

// A console that cannot be written (a closed pipe, a full disk) does not end
// the run: its reader is gone, the report is not.
void Units::consoleFailed(int unit, Unit& u) {
  const std::string why = systemReason();
  u.lost = true;
  if (unit == ERROR_UNIT) return;
  std::fprintf(stderr, "quenor: warning: cannot write the console (%s): %s; the run goes on\n",
               std::string(displayName(unit)).c_str(), why.c_str());
}

void Units::writeRecord(int unit, const char* text, int len) {
  Unit& u = forUse(unit, false);
  if (u.lost) return;
  const bool ok = std::fwrite(text, 1, static_cast<std::size_t>(len), u.f) ==
                      static_cast<std::size_t>(len) &&
                  std::fputc('\n', u.f) != EOF;
  if (ok) return;
  if (!u.out && (unit == STDOUT_UNIT || unit == ERROR_UNIT)) {
    consoleFailed(unit, u);
    return;
  }
  const std::string msg = "quenor: cannot write " + std::string(displayName(unit)) + ": " + systemReason();
  if (!u.out) u.f = nullptr;  // do not flush a failing stream again
  endRun(msg);
}

bool Units::readRest(int unit, std::string& text, std::size_t limit, std::string* why, int quietMs) {
  Unit& u = forUse(unit, true);
  text.clear();
  char buf[65536];
  struct stat st{};
  const int fd = fileno(u.f);
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    // A pipe or a named pipe: read as its bytes come, never waiting more
    // than quietMs for the next ones.
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, quietMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        if (why != nullptr) *why = "nothing arrived for " + std::to_string(quietMs / 1000) + " s: the pipe's writer is not writing";
        return false;
      }
      const ssize_t got = ::read(fd, buf, sizeof buf);
      if (got == 0) return true;
      if (got < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        if (why != nullptr) *why = systemReason();
        return false;
      }
      if (text.size() + static_cast<std::size_t>(got) > limit) {
        if (why != nullptr) *why = "it holds more than " + std::to_string(limit) + " bytes, the most an input may hold";
        return false;
      }
      text.append(buf, static_cast<std::size_t>(got));
    }
  }
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, u.f)) > 0) {
    if (text.size() + n > limit) {
      if (why != nullptr) *why = "it holds more than " + std::to_string(limit) + " bytes, the most an input may hold";
      return false;
    }
    text.append(buf, n);
  }
  if (std::ferror(u.f)) {
    if (why != nullptr) *why = systemReason();
    return false;
  }
  return true;
}

bool Units::readRecord(int unit, char* buf, int cap, int& len) {
  Unit& u = forUse(unit, true);
  Unit& console = units_[STDOUT_UNIT];
  if (unit == STDIN_UNIT && console.f != nullptr && !console.lost && std::fflush(console.f) != 0)
    consoleFailed(STDOUT_UNIT, console);
  len = 0;
  int c = std::getc(u.f);
  if (c == EOF) return false;
  long count = 0;  // characters of the line, kept or not
  int last = EOF;
  while (c != EOF && c != '\n') {
    if (len < cap) buf[len++] = static_cast<char>(c);
    ++count;
    last = c;
    c = std::getc(u.f);
  }
  ++u.lines;
  // A file written with CR-LF line ends: the carriage return belongs to the
  // line end, not to the record. On the console a lone CR is an answer of its
  // own (it selects the default), so only a CR after other characters goes.
  const bool crlf = last == '\r' && (unit != STDIN_UNIT || count > 1);
  if (crlf) {
    if (len == count) --len;  // the carriage return was kept
    --count;
  }
  if (count > cap) {
    endRun("quenor: input error in " + std::string(displayName(unit)) + ", line " +
           std::to_string(u.lines) + ": the line has " + std::to_string(count) +
           " characters, more than the " + std::to_string(cap) + " a line may hold");
  }
  return true;
}

}  // namespace layout
