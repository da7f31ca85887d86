#pragma once
// Items of a record: a type-erased view of a value or an array of values,
// in storage order. A write takes items by value or reference; a read
// writes through them.
#include <cstdint>
#include <string_view>

#include "shared/farray.hpp"
#include "shared/text.hpp"

namespace layout {

struct Item {
  enum class Kind : unsigned char { Integer, Real, Logical, Character };
  Kind kind;
  void* data;  // first element (const for output items; never written then)
  int count;   // number of elements
  int len;     // length of one character element
};

inline Item item(const std::int32_t& v) {
  return {Item::Kind::Integer, const_cast<std::int32_t*>(&v), 1, 0};
}
inline Item item(const float& v) { return {Item::Kind::Real, const_cast<float*>(&v), 1, 0}; }
inline Item item(const bool& v) { return {Item::Kind::Logical, const_cast<bool*>(&v), 1, 0}; }
inline Item item(std::string_view s) {
  return {Item::Kind::Character, const_cast<char*>(s.data()), 1, static_cast<int>(s.size())};
}
inline Item item(const char* s) { return item(std::string_view(s)); }
template <int N>
Item item(const Text<N>& t) {
  return {Item::Kind::Character, const_cast<char*>(t.c), 1, N};
}
template <int N1, int N2, int N3>
Item item(const FArray<std::int32_t, N1, N2, N3>& a) {
  return {Item::Kind::Integer, const_cast<std::int32_t*>(a.data()), a.size(), 0};
}
template <int N1, int N2, int N3>
Item item(const FArray<float, N1, N2, N3>& a) {
  return {Item::Kind::Real, const_cast<float*>(a.data()), a.size(), 0};
}
template <int N1, int N2, int N3>
Item item(const FArray<bool, N1, N2, N3>& a) {
  return {Item::Kind::Logical, const_cast<bool*>(a.data()), a.size(), 0};
}
// An array of one-character texts, as in "59A1" of a title's characters.
template <int N>
Item item(const FArray<char, N>& a) {
  return {Item::Kind::Character, const_cast<char*>(a.data()), N, 1};
}

// A slice of consecutive elements, for "characters 1 to 59 of TITRE" or
// "the first N values of an array".
inline Item integers(const std::int32_t* first, int count) {
  return {Item::Kind::Integer, const_cast<std::int32_t*>(first), count, 0};
}
inline Item reals(const float* first, int count) {
  return {Item::Kind::Real, const_cast<float*>(first), count, 0};
}
inline Item characters(const char* first, int count, int len = 1) {
  return {Item::Kind::Character, const_cast<char*>(first), count, len};
}
inline Item item(const Item& i) { return i; }

}  // namespace layout
