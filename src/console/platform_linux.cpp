// The platform queries on Linux: uname for the kernel and the architecture,
// cpufreq or /proc/cpuinfo for the clock, localtime for the clock of the day.
#include <sys/utsname.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "console/platform.hpp"

namespace console {

namespace {

// Reads at most SIZE - 1 bytes of a small system file; false when unreadable.
bool readSmallFile(const char* PATH, char* BUF, std::size_t SIZE, std::size_t& LEN) {
  std::FILE* f = std::fopen(PATH, "r");
  if (!f) return false;
  LEN = std::fread(BUF, 1, SIZE - 1, f);
  std::fclose(f);
  BUF[LEN] = '\0';
  return LEN > 0;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Hertz from a decimal count of UNIT hertz with an optional fraction: "2995.200".
bool decimalHertz(std::string_view TEXT, std::int64_t UNIT, std::int64_t& HERTZ) {
  std::size_t k = 0;
  while (k < TEXT.size() && (TEXT[k] == ' ' || TEXT[k] == '\t')) ++k;
  if (k == TEXT.size() || !isDigit(TEXT[k])) return false;
  std::int64_t whole = 0;
  for (; k < TEXT.size() && isDigit(TEXT[k]) && whole < 1000000000; ++k)
    whole = whole * 10 + (TEXT[k] - '0');
  std::int64_t hz = whole * UNIT;
  if (k < TEXT.size() && TEXT[k] == '.') {
    std::int64_t scale = UNIT;
    for (++k; k < TEXT.size() && isDigit(TEXT[k]) && scale >= 10; ++k) {
      scale /= 10;
      hz += (TEXT[k] - '0') * scale;
    }
  }
  if (hz <= 0) return false;
  HERTZ = hz;
  return true;
}

bool linuxSystem(Text<5>& NAME, std::int32_t& VERSION) {
  struct utsname u{};
  if (uname(&u) != 0) return false;
  if (!releaseVersion(u.release, VERSION)) return false;
  NAME = u.sysname;
  return true;
}

bool linuxProcessor(Text<8>& NAME) {
  struct utsname u{};
  if (uname(&u) != 0 || u.machine[0] == '\0') return false;
  NAME = u.machine;
  return true;
}

bool linuxClock(std::int64_t& HERTZ) {
  std::vector<char> buf(1 << 16);  // each call its own: runs may show banners at once
  std::size_t len = 0;
  if (readSmallFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", buf.data(),
                    buf.size(), len) &&
      cpufreqHertz(std::string_view(buf.data(), len), HERTZ))
    return true;
  return readSmallFile("/proc/cpuinfo", buf.data(), buf.size(), len) &&
         cpuinfoHertz(std::string_view(buf.data(), len), HERTZ);
}

bool linuxLocalTime(ClockReading& NOW) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &tm)) return false;
  NOW = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

}  // namespace

bool releaseVersion(std::string_view RELEASE, std::int32_t& VERSION) {
  std::int32_t v = 0;
  int ndigits = 0;
  std::size_t k = 0;
  // Leading numbers separated by dots: "6.1.0-18-amd64" gives 6, 1, 0.
  while (k < RELEASE.size() && isDigit(RELEASE[k]) && ndigits < 4) {
    for (; k < RELEASE.size() && isDigit(RELEASE[k]); ++k)
      if (ndigits < 4) {
        v = v * 16 + (RELEASE[k] - '0');
        ++ndigits;
      }
    if (k < RELEASE.size() && RELEASE[k] == '.') ++k;
  }
  if (ndigits == 0) return false;
  VERSION = v;
  return true;
}

bool cpuinfoHertz(std::string_view CPUINFO, std::int64_t& HERTZ) {
  std::size_t start = 0;
  while (start < CPUINFO.size()) {
    std::size_t end = CPUINFO.find('\n', start);
    if (end == std::string_view::npos) end = CPUINFO.size();
    const std::string_view line = CPUINFO.substr(start, end - start);
    if (line.substr(0, 7) == "cpu MHz") {
      const std::size_t colon = line.find(':');
      if (colon != std::string_view::npos)
        return decimalHertz(line.substr(colon + 1), 1000000, HERTZ);
    }
    start = end + 1;
  }
  return false;
}

bool cpufreqHertz(std::string_view KHZ, std::int64_t& HERTZ) {
  return decimalHertz(KHZ, 1000, HERTZ);
}

HostQueries nativeQueries() {
  return {linuxSystem, linuxProcessor, linuxClock, linuxLocalTime};
}

}  // namespace console
