#pragma once
// Input editing of the data codes used for reading: Iw and Aw / A.
#include <cstdint>

#include "layout/record.hpp"

namespace layout {

// Iw: w characters from the current column; a comma among them ends the field
// and reading continues after it. Blanks and tabs are removed; nothing left
// reads as 0; otherwise an optional sign and at least one decimal digit.
// Returns false on any other text (or a value beyond 32 bits). first and last
// receive the 1-based columns of the field as taken.
bool readInteger(InputRecord& r, int w, std::int32_t& v, int& first, int& last);

// Aw into an item of length L: w >= L takes the rightmost L characters of the
// field; w < L takes the w characters followed by blanks. A reads L columns.
void readCharacter(InputRecord& r, int w, char* item, int L);

}  // namespace layout
