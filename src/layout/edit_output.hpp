#pragma once
// Output editing: each data code turns one item element into its field. The
// F and E editors take their digits from digits.hpp and only count, check the
// width and emit; a value that does not fit gives w asterisks.
#include <cstdint>
#include <string_view>

#include "layout/parse.hpp"
#include "layout/record.hpp"

namespace layout {

void editInteger(OutputRecord& r, int w, std::int32_t v);       // Iw
void editHex(OutputRecord& r, int w, std::int32_t v);           // Zw
void editLogical(OutputRecord& r, int w, bool v);               // Lw
void editCharacter(OutputRecord& r, int w, std::string_view v); // Aw, A (w < 0)
void editFixed(OutputRecord& r, int w, int d, float v);         // Fw.d
void editExponent(OutputRecord& r, int w, int d, float v);      // Ew.d

}  // namespace layout
