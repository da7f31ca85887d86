/*
 * Reads Iw and Aw input fields: each takes w columns from the record's current column and advances
 * it; Iw passes the text to scanInteger as a field.
 */
#include "layout/edit_input.hpp"

#include <cstring>

#include "layout/integer_scan.hpp"

namespace layout {

bool readInteger(InputRecord& r, int w, std::int32_t& v, int& first, int& last) {
  char f[MAX_RECORD];
  if (w > MAX_RECORD) w = MAX_RECORD;
  r.field(w, f);
  int n = w;
  int next = r.col() + w;
  for (int k = 0; k < w; ++k) {
    // With w = 5, "12,34" reads 12 and resumes at the 3, just after the comma.
    if (f[k] == ',') {
      n = k;
      next = r.col() + k + 1;
      break;
    }
  }
  first = r.col() + 1;
  last = r.col() + n;
  r.setCol(next);

  return scanInteger(std::string_view(f, static_cast<std::size_t>(n)), true, v) == IntegerScan::Value;
}

void readCharacter(InputRecord& r, int w, char* item, int L) {
  if (w < 0) w = L;
  char f[MAX_RECORD];
  const int take = w < MAX_RECORD ? w : MAX_RECORD;
  r.field(take, f);
  // A field wider than the item keeps its rightmost L characters.
  if (take >= L) {
    std::memcpy(item, f + (take - L), static_cast<std::size_t>(L));
  } else {
    std::memcpy(item, f, static_cast<std::size_t>(take));
    std::memset(item + take, ' ', static_cast<std::size_t>(L - take));
  }
  r.setCol(r.col() + w);
}

}  // namespace layout
