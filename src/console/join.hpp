#pragma once
// Joins texts into a fixed-length text, cut or blank-padded on the right.
#include <initializer_list>
#include <string_view>

#include "shared/text.hpp"

namespace console {

template <int N>
void join(Text<N>& T, std::initializer_list<std::string_view> PARTS) {
  int k = 0;
  for (std::string_view p : PARTS)
    for (char ch : p)
      if (k < N) T.c[k++] = ch;
  for (; k < N; ++k) T.c[k] = ' ';
}

}  // namespace console
