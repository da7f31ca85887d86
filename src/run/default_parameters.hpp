#pragma once
// A run without a parameters file: the run-control values by default, or as
// options give them, written as the parameters file that holds them; and how
// a parameters file is told from a data file by its content.
#include <cstdint>
#include <string>
#include <string_view>

namespace run {

// Every datum selected, no echo, random draws as the start, every datum in
// the misfit, 999 draws, the random sequence 0, nothing printed besides.
struct RunControl {
  std::int32_t ISEL = 1, IECHO = 0;
  std::int32_t INDX = 1, POURC = 100, NTIR = 999, ISEED = 0, IMP = 0;
};

// The parameters file of those values: "ISEL IECHO", then "INDX POURC NTIR
// ISEED IMP" (INDX 1 reads nothing more).
std::string parametersText(const RunControl& c);

// Whether TEXT reads as a parameters file: two lines at least, the first two
// holding whole numbers only (as "1 0" and "1 80 200 7 2"), every line
// numbers and blanks. A data file's title, a table's header, does not.
bool looksLikeParameters(std::string_view text);

}  // namespace run
