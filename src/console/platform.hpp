#pragma once
// The platform queries behind the banner: host description and local clock.
// Each query answers false when the platform cannot tell; the banner then
// shows the failure text of its field. A run uses nativeQueries() unless its
// context names others (tests).
#include <cstdint>

#include "shared/text.hpp"

namespace console {

struct ClockReading {
  int year, month, day, hour, minute, second;
};

struct HostQueries {
  // System name ("Linux") and version written as hexadecimal digits, one per
  // decimal digit of the release (6.1.0 is 0x0610, 10.4.8 is 0x1048).
  bool (*system)(Text<5>& NAME, std::int32_t& VERSION);
  // Processor name, at most 8 characters.
  bool (*processor)(Text<8>& NAME);
  // Processor clock rate in hertz.
  bool (*clock)(std::int64_t& HERTZ);
  // Local date and time of day.
  bool (*localTime)(ClockReading& NOW);
};

// The queries of this machine (kernel name and release, architecture,
// reported CPU frequency, local clock).
HostQueries nativeQueries();

// Processor name for a processor type code of the classic desktop table:
// 0 "M68000" ... 273 "PPC7455", 'i586' "i86"; any other code "CPU????".
std::string_view processorName(std::int32_t CODE);

// Version digits of a kernel release such as "6.1.0-18-amd64": the decimal
// digits of its leading numbers in order, at most four, as hexadecimal digits
// (0x0610); false when the release starts with no number.
bool releaseVersion(std::string_view RELEASE, std::int32_t& VERSION);
// Clock rate from "cpu MHz : 2995.200" text of /proc/cpuinfo (first such
// line) or from a kHz count of cpufreq; false when none is found.
bool cpuinfoHertz(std::string_view CPUINFO, std::int64_t& HERTZ);
bool cpufreqHertz(std::string_view KHZ, std::int64_t& HERTZ);

}  // namespace console
