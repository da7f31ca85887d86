// The significant (non-blank) part of a text.
#include "console/console.hpp"

namespace console {

// IFIRST = 1, ILAST = len; move IFIRST right past blanks and ILAST left past
// blanks while IFIRST < ILAST. Only ' ' counts as a blank.
void textlen(std::int32_t& IFIRST, std::int32_t& ILAST, std::string_view TEXT) {
  IFIRST = 1;
  ILAST = static_cast<std::int32_t>(TEXT.size());
  while (IFIRST < ILAST && TEXT[static_cast<std::size_t>(IFIRST - 1)] == ' ') ++IFIRST;
  while (IFIRST < ILAST && TEXT[static_cast<std::size_t>(ILAST - 1)] == ' ') --ILAST;
}

std::string_view significant(std::string_view TEXT) {
  std::int32_t first = 0, last = 0;
  textlen(first, last, TEXT);
  return TEXT.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

// Shown at full length: at least 30 columns, more when the name is longer.
std::string_view shownName(const FileName& NAME) {
  std::size_t n = NAME.trimmed().size();
  if (n < 30) n = 30;
  return NAME.view().substr(0, n);
}

}  // namespace console
