#include "layout/edit_input.hpp"

#include <cstring>

namespace layout {

bool readInteger(InputRecord& r, int w, std::int32_t& v, int& first, int& last) {
  char f[MAX_RECORD];
  if (w > MAX_RECORD) w = MAX_RECORD;
  r.field(w, f);
  int n = w;
  int next = r.col() + w;
  for (int k = 0; k < w; ++k) {
    if (f[k] == ',') {
      n = k;
      next = r.col() + k + 1;
      break;
    }
  }
  first = r.col() + 1;
  last = r.col() + n;
  r.setCol(next);

  bool negative = false;
  bool sign = false;
  int digits = 0;
  std::int64_t m = 0;
  for (int k = 0; k < n; ++k) {
    const char c = f[k];
    if (c == ' ' || c == '\t') continue;
    if ((c == '+' || c == '-') && !sign && digits == 0) {
      sign = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return false;
    m = m * 10 + (c - '0');
    if (m > 2147483648LL) return false;
    ++digits;
  }
  if (sign && digits == 0) return false;
  if (!negative && m > 2147483647LL) return false;
  v = static_cast<std::int32_t>(negative ? -m : m);
  return true;
}

void readCharacter(InputRecord& r, int w, char* item, int L) {
  if (w < 0) w = L;
  char f[MAX_RECORD];
  const int take = w < MAX_RECORD ? w : MAX_RECORD;
  r.field(take, f);
  if (take >= L) {
    std::memcpy(item, f + (take - L), static_cast<std::size_t>(L));
  } else {
    std::memcpy(item, f, static_cast<std::size_t>(take));
    std::memset(item + take, ' ', static_cast<std::size_t>(L - take));
  }
  r.setCol(r.col() + w);
}

}  // namespace layout
