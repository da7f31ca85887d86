// hostname: "<system>-<processor>-<clock>" from the platform queries.
#include "console/console.hpp"
#include "console/join.hpp"
#include "console/platform.hpp"
#include "layout/io.hpp"

namespace console {

std::string_view processorName(std::int32_t CODE) {
  switch (CODE) {
    case 0: return "M68000";
    case 2: return "M68020";
    case 3: return "M68030";
    case 4: return "M68040";
    case 257: return "PPC601";
    case 259: return "PPC603";
    case 260: return "PPC604";
    case 262: return "PPC603e";
    case 263: return "PPC603ev";
    case 264: return "PPC750";
    case 265: return "PPC604e";
    case 266: return "PPC604ev";
    case 268: return "PPC7400";
    case 272: return "PPC7450";
    case 273: return "PPC7455";
    case 0x69353836: return "i86";  // 'i586'
    default: return "CPU????";
  }
}

// System (9): name + significant part of the version in (z4), else "MacOS?".
// Processor (8): its name, else "CPU?".
// Clock (6): below 10^9 Hz, INT(hz/10^6) in (i4) + "MHz"; from 10^9 Hz on,
// hz/10^9 in (f4.1) + "GHz" (single precision); "?MHz" when unknown.
void hostname(const HostQueries& q, Text<25>& HOST) {

  Text<9> system;
  Text<5> name;
  std::int32_t version = 0;
  if (q.system(name, version)) {
    Text<4> digits;
    layout::writeInternal(digits, "(z4)", version);
    join(system, {significant(name.view()), significant(digits.view())});
  } else {
    system = "MacOS?";
  }

  Text<8> processor;
  if (!q.processor(processor)) processor = "CPU?";

  Text<6> clock;
  std::int64_t hertz = 0;
  if (!q.clock(hertz)) {
    clock = "?MHz";
  } else if (hertz < 1000000000) {
    const float MHZ = static_cast<float>(hertz) / 1000000.0f;
    const std::int32_t IMHZ = static_cast<std::int32_t>(MHZ);
    Text<4> digits;
    layout::writeInternal(digits, "(i4)", IMHZ);
    join(clock, {significant(digits.view()), "MHz"});
  } else {
    const float GHZ = static_cast<float>(hertz) / 1000000000.0f;
    Text<4> digits;
    layout::writeInternal(digits, "(f4.1)", GHZ);
    join(clock, {significant(digits.view()), "GHz"});
  }

  join(HOST, {significant(system.view()), "-", significant(processor.view()), "-",
              significant(clock.view())});
}

}  // namespace console
