#pragma once
// Fixed-length character values, blank-padded on the right. Assigning a longer
// text cuts it on the right; a shorter one is padded with blanks.
#include <cstring>
#include <string_view>

template <int N>
struct Text {
  static_assert(N > 0);
  static constexpr int LEN = N;
  char c[N];

  constexpr Text() { fill(); }
  constexpr Text(std::string_view s) { assign(s); }  // NOLINT: texts convert freely

  constexpr void fill() {
    for (int i = 0; i < N; ++i) c[i] = ' ';
  }
  constexpr Text& assign(std::string_view s) {
    int i = 0;
    for (; i < N && i < static_cast<int>(s.size()); ++i) c[i] = s[static_cast<std::size_t>(i)];
    for (; i < N; ++i) c[i] = ' ';
    return *this;
  }
  constexpr Text& operator=(std::string_view s) { return assign(s); }

  // The whole value, trailing blanks included.
  constexpr std::string_view view() const { return {c, static_cast<std::size_t>(N)}; }
  // The value without its trailing blanks.
  constexpr std::string_view trimmed() const {
    int n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return {c, static_cast<std::size_t>(n)};
  }
  constexpr char& operator()(int i) { return c[i - 1]; }  // 1-based character
  constexpr const char& operator()(int i) const { return c[i - 1]; }
  static constexpr int size() { return N; }
};
