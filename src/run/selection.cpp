#include "run/selection.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "report/layout/io.hpp"
#include "report/layout/unit_table.hpp"
#include "shared/blocks.hpp"

namespace {

// Room in LIST; lines of datum numbers scanned at most.
constexpr int MAXLIST = 200;
constexpr int MAXLINES = 20;

// File name and line of the selection-list line just read.
std::string where() {
  return "quenor: input error in " + std::string(layout::unitName(3)) + ", line " +
         std::to_string(layout::linesRead(3)) + ": ";
}

// A token of width w > 9 still reads as an integer field "(Iw)", but only
// when its value fits in 32 bits; the digits before a comma form the field.
bool fitsIn32Bits(std::string_view TOKEN) {
  std::int64_t VALUE = 0;
  bool NEG = false;
  std::size_t I = 0;
  if (I < TOKEN.size() && (TOKEN[I] == '+' || TOKEN[I] == '-')) NEG = TOKEN[I++] == '-';
  for (; I < TOKEN.size() && TOKEN[I] != ','; ++I) {
    const char C = TOKEN[I];
    if (C == '\t') continue;
    if (C < '0' || C > '9') return true;  // not a number: the field read reports it
    VALUE = VALUE * 10 + (C - '0');
    if (VALUE > 2147483648LL) return false;
  }
  return NEG ? VALUE <= 2147483648LL : VALUE <= 2147483647LL;
}

// The token in columns J to E converted with "(I9)" whose width digit is
// replaced by the token's length E - J + 1.
std::int32_t tokenValue(const Text<80>& LINE, int J, int E) {
  const int WIDTH = E - J + 1;
  const std::string_view TOKEN(&LINE.c[J - 1], static_cast<std::size_t>(WIDTH));
  char FMT[8] = "(I9)";
  if (WIDTH <= 9) {
    FMT[2] = static_cast<char>('0' + WIDTH);
  } else {
    if (!fitsIn32Bits(TOKEN)) {
      layout::endRun(where() + "the number '" + std::string(TOKEN) +
                     "' does not fit in a 32-bit integer");
    }
    FMT[2] = static_cast<char>('0' + WIDTH / 10);
    FMT[3] = static_cast<char>('0' + WIDTH % 10);
    FMT[4] = ')';
    FMT[5] = '\0';
  }
  std::int32_t VALUE = 0;
  if (layout::readInternal(TOKEN, FMT, VALUE) != layout::Outcome::Done) {
    layout::endRun(where() + "'" + std::string(TOKEN) + "' in the selection list is not an integer");
  }
  return VALUE;
}

}  // namespace

// Group 1: ISEL, IECHO (list-directed). Unless ISEL = 1, lines of 80
// characters follow; each blank-separated token is an integer field of its own
// width; 0 is skipped, 999 ends the list; after 20 lines without 999 the next
// line is read and dropped. The end of the file ends the list quietly.
void ENREG() {
  layout::listRead(3, EEETC.ISEL, EEETC.IECHO);
  if (EEETC.ISEL == 1) return;
  EEET.NLIST = 0;
  int NLINE = 0;
  Text<80> LINE;
  for (;;) {
    const layout::Outcome OUTCOME = layout::tryRead(3, "(A80)", LINE);
    if (OUTCOME == layout::Outcome::EndOfFile) return;
    if (OUTCOME == layout::Outcome::Error) {
      layout::endRun(where() + "the line cannot be read");
    }
    NLINE = NLINE + 1;
    if (NLINE > MAXLINES) return;
    int J = 1;
    while (J <= 80) {
      if (LINE(J) == ' ') {
        J = J + 1;
        continue;
      }
      int E = J;
      while (E < 80 && LINE(E + 1) != ' ') E = E + 1;
      const std::int32_t VALUE = tokenValue(LINE, J, E);
      if (VALUE == 999) return;
      if (VALUE != 0) {
        if (EEET.NLIST == MAXLIST) {
          layout::endRun(where() + "more than " + std::to_string(MAXLIST) +
                         " numbers in the selection list (the limit is " +
                         std::to_string(MAXLIST) + ")");
        }
        EEET.NLIST = EEET.NLIST + 1;
        EEET.LIST(EEET.NLIST) = VALUE;
      }
      J = E + 1;
    }
  }
}
