// Ranking in the exchange sort's order, in O(N log N).
//
// Pass i of the exchange sort holds a champion at i, first the value at i;
// every later value strictly below the champion is exchanged with it. The
// champions are the strict running minima of positions i..N, and each one
// leaves for the place of the next: pass i rotates that chain and ends with
// the first occurrence of the least value at i.
//
// NaN. No comparison with a NaN is true: a NaN never leaves its place and no
// pass stops at it, so the other values are sorted among the other places as
// if the NaN were not there.
//
// Equal values. Take one group E of equal values; L are the values below
// them, H those above. Exchanges inside L or inside H move no E, so the order
// the group ends in depends only on the L/E/H pattern. Pass i, while an L is
// left at i or beyond (the first nBelow passes, nBelow = #L; the later passes
// move no E past another E), does this to the pattern of positions i..N:
//   the first non-H symbol f is an L: that L comes to i;
//   it is an E: the E goes to the first L after f, and that L comes to i
//   (an H at i goes to f on the way).
// The H never decide anything, so drop them: on the sequence of E and L in
// position order, pass after pass,
//   L x      ->  x                          (the L leaves)
//   E1..Ek L x  ->  E2..Ek E1 x             (one E steps past the others)
// Reading the L one by one, the E met so far form a queue that turns by one
// for every L, and every E joins the queue at its end when it is reached:
//   for each E_j of the group, in position order:
//     turn the queue by d_j = #L between E_(j-1) and E_j;  append E_j
//   turn the queue by the #L after the last E.
// The queue is a ring with a front: turning moves the front forward by d
// (mod its size), appending inserts just before the front. The slots of
// those insertions are known before the ring's contents are, so the ring is
// laid out afterwards, from the last insertion back, each E taking the
// (slot+1)-th free place. The d_j come from a count of the lower values
// placed before each E (a binary indexed tree over positions, filled group
// by group in ascending order).
#include "model/ranking.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace model {
namespace {

// Bits of a float turned into an unsigned integer of the same order,
// negatives reversed below the positives; -0 taken as +0 so that equal
// values have equal keys. Not for NaN.
std::uint32_t orderKey(float v) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(v + 0.0f);
  return (b & 0x80000000u) != 0 ? ~b : (b | 0x80000000u);
}

// Binary indexed tree of counts over the places 1..n.
class CountTree {
 public:
  // Every place empty, or every place holding one.
  CountTree(int n, bool full) : n_(n) {
    for (int i = 1; i <= n; ++i) c_[i] = full ? (i & -i) : 0;
  }
  void add(int i, int by) {
    for (; i <= n_; i += i & -i) c_[i] += by;
  }
  // Sum over the places 1..i.
  int upTo(int i) const {
    int s = 0;
    for (; i > 0; i -= i & -i) s += c_[i];
    return s;
  }
  // Least place p with upTo(p) >= k, for 1 <= k <= upTo(n).
  int find(int k) const {
    int p = 0;
    for (int step = std::bit_floor(static_cast<unsigned>(n_)); step > 0; step >>= 1) {
      if (p + step <= n_ && c_[p + step] < k) {
        p += step;
        k -= c_[p];
      }
    }
    return p + 1;
  }

 private:
  int n_;
  int c_[RANK_CAPACITY + 1];
};

// One group of equal values. member[0..count) are the places (0-based, in
// the sequence without NaN) of the group in ascending order; lower holds the
// places of every lower value. On return member[] is in the order the
// exchange sort leaves the group.
void orderGroup(std::int32_t* member, int count, int nBelow, const CountTree& lower) {
  std::int32_t slot[RANK_CAPACITY];
  int front = 0;
  int seen = 0;  // lower values before the current member
  for (int j = 0; j < count; ++j) {
    const int before = lower.upTo(member[j]);  // places 1..member[j]: 0-based 0..member[j]-1
    if (j > 0) front = (front + (before - seen)) % j;
    seen = before;
    slot[j] = front;
    if (j > 0) ++front;
  }
  front = (front + (nBelow - seen)) % count;

  std::int32_t ring[RANK_CAPACITY];
  CountTree vacant(count, true);
  for (int j = count - 1; j >= 0; --j) {
    const int p = vacant.find(slot[j] + 1);
    vacant.add(p, -1);
    ring[p - 1] = member[j];
  }
  for (int r = 0; r < count; ++r) member[r] = ring[(front + r) % count];
}

}  // namespace

void rankLikeExchangeSort(float* VALUES, std::int32_t* PERM, int N) {
  // The values other than NaN, in position order.
  std::int32_t place[RANK_CAPACITY];
  int M = 0;
  for (int i = 0; i < N; ++i) {
    PERM[i] = i + 1;
    if (VALUES[i] == VALUES[i]) place[M++] = i;
  }

  // Ascending by value, equal values in position order.
  std::uint64_t keys[RANK_CAPACITY];
  for (int m = 0; m < M; ++m) {
    keys[m] = (std::uint64_t{orderKey(VALUES[place[m]])} << 32) | static_cast<std::uint32_t>(m);
  }
  std::sort(keys, keys + M);
  std::int32_t order[RANK_CAPACITY];
  for (int r = 0; r < M; ++r) order[r] = static_cast<std::int32_t>(keys[r] & 0xFFFFFFFFu);

  // Groups of equal values, each ordered once the lower values are counted.
  const auto value = [&](int r) { return keys[r] >> 32; };
  int lastTie = -1;  // end of the last group of two or more
  for (int r = M - 1; r > 0; --r) {
    if (value(r) == value(r - 1)) {
      lastTie = r + 1;
      break;
    }
  }
  if (lastTie > 0) {
    CountTree lower(M, false);
    for (int lo = 0; lo < lastTie;) {
      int hi = lo + 1;
      while (hi < M && value(hi) == value(lo)) ++hi;
      if (hi - lo > 1) orderGroup(order + lo, hi - lo, lo, lower);
      for (int r = lo; r < hi; ++r) lower.add(order[r] + 1, 1);
      lo = hi;
    }
  }

  float sorted[RANK_CAPACITY];
  for (int r = 0; r < M; ++r) sorted[r] = VALUES[place[order[r]]];
  for (int r = 0; r < M; ++r) {
    VALUES[place[r]] = sorted[r];
    PERM[place[r]] = place[order[r]] + 1;
  }
}

}  // namespace model
