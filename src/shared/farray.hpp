#pragma once
// Fixed-size arrays with 1-based indices, first index varying fastest, so that
// every formula can be written with the indices of its mathematics:
// STRIE(K,J), DA(I,J,P). Bounds are checked when QUENOR_CHECK_BOUNDS is set
// (debug and sanitizer builds); release builds index directly.
#include <cstddef>

#ifdef QUENOR_CHECK_BOUNDS
#include <cstdio>
#include <cstdlib>
#define QUENOR_BOUNDS(cond)                                                   \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "array index out of bounds: %s (%s:%d)\n", #cond, \
                   __FILE__, __LINE__);                                       \
      std::abort();                                                           \
    }                                                                         \
  } while (0)
#else
#define QUENOR_BOUNDS(cond) ((void)0)
#endif

template <class T, int N1, int N2 = 1, int N3 = 1>
struct FArray {
  static_assert(N1 > 0 && N2 > 0 && N3 > 0);
  static constexpr int SIZE = N1 * N2 * N3;

  T v[SIZE];

  constexpr T& operator()(int i) {
    QUENOR_BOUNDS(i >= 1 && i <= SIZE);
    return v[i - 1];
  }
  constexpr const T& operator()(int i) const {
    QUENOR_BOUNDS(i >= 1 && i <= SIZE);
    return v[i - 1];
  }
  constexpr T& operator()(int i, int j) {
    QUENOR_BOUNDS(i >= 1 && i <= N1 && j >= 1 && j <= N2 * N3);
    return v[(i - 1) + N1 * (j - 1)];
  }
  constexpr const T& operator()(int i, int j) const {
    QUENOR_BOUNDS(i >= 1 && i <= N1 && j >= 1 && j <= N2 * N3);
    return v[(i - 1) + N1 * (j - 1)];
  }
  constexpr T& operator()(int i, int j, int k) {
    QUENOR_BOUNDS(i >= 1 && i <= N1 && j >= 1 && j <= N2 && k >= 1 && k <= N3);
    return v[(i - 1) + N1 * ((j - 1) + N2 * (k - 1))];
  }
  constexpr const T& operator()(int i, int j, int k) const {
    QUENOR_BOUNDS(i >= 1 && i <= N1 && j >= 1 && j <= N2 && k >= 1 && k <= N3);
    return v[(i - 1) + N1 * ((j - 1) + N2 * (k - 1))];
  }

  // Storage order, so that a whole array is one item of a record.
  constexpr T* begin() { return v; }
  constexpr T* end() { return v + SIZE; }
  constexpr const T* begin() const { return v; }
  constexpr const T* end() const { return v + SIZE; }
  constexpr T* data() { return v; }
  constexpr const T* data() const { return v; }
  static constexpr int size() { return SIZE; }
};
