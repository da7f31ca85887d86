// Misfit of a reduced stress tensor against the fault-slip data.
//
//   t = T.n,  sn = t.n,  tau = t - sn.n          (shear traction on the plane)
//   ECART = arccos( s.tau / |tau| )               in [0, PI]
//   FLOC = SUM_{r <= IND} ECART(r)^2 over the ranked deviations,
//   FTOT = the same sum over all the data.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/misfit.hpp"
#include "model/tensor.hpp"
#include "shared/run_context.hpp"

// Deviation of every datum from the shear direction predicted by the tensor
// (R, PSI, TETA, PHI); IRANK = 1 ranks them afresh, any other value sums the
// deviations of the data ranked best at the last ranked call.
void SOMME(RunContext& run, float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI,
           int IRANK) {
  ++run.misfitCalls;
  CHANG(run, R, PSI, TETA, PHI);
  const auto& T = run.MEC.T;
  const auto& STRIE = run.TIR.STRIE;
  const auto& NORMAL = run.TIR.NORMAL;
  auto& ECART = run.TAB.ECART;
  auto& IORD = run.TAB.IORD;
  const int N = run.TIR.NDATA;
  const float PI = run.BLOCK.PI;

  // s.tau and tau.tau, four data at a time, each lane doing the scalar
  // operations in the same order. The last group may run past N within the
  // capacity; what it computes there is not used.
  using Lanes = float __attribute__((vector_size(16)));
  static_assert(DataReals::SIZE % 4 == 0);
  const auto lanes = [](const float& first) {
    Lanes v;
    std::memcpy(&v, &first, sizeof v);
    return v;
  };
  float ST[DataReals::SIZE];
  float TT[DataReals::SIZE];
  const Lanes ZERO = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 1; i <= N; i += 4) {
    const Lanes n1 = lanes(NORMAL(i, 1)), n2 = lanes(NORMAL(i, 2)), n3 = lanes(NORMAL(i, 3));
    Lanes t[4];
    for (int j = 1; j <= 3; ++j) t[j] = ZERO + T(j, 1) * n1 + T(j, 2) * n2 + T(j, 3) * n3;
    const Lanes SN = ZERO + t[1] * n1 + t[2] * n2 + t[3] * n3;
    const Lanes tau1 = t[1] - SN * n1, tau2 = t[2] - SN * n2, tau3 = t[3] - SN * n3;
    const Lanes st = ZERO + lanes(STRIE(i, 1)) * tau1 + lanes(STRIE(i, 2)) * tau2 +
                     lanes(STRIE(i, 3)) * tau3;
    const Lanes tt = ZERO + tau1 * tau1 + tau2 * tau2 + tau3 * tau3;
    std::memcpy(&ST[i - 1], &st, sizeof st);
    std::memcpy(&TT[i - 1], &tt, sizeof tt);
  }

  for (int i = 1; i <= N; ++i) {
    const float st = ST[i - 1];
    const float tt = TT[i - 1];
    const float TAUN = std::sqrt(tt);
    float dev;
    if (TAUN == 0.0f) {
      // A principal plane carries no shear: the predicted direction is
      // undefined, and the datum counts as neither fitting nor opposed.
      dev = PI / 2.0f;
    } else {
      const float q = st / TAUN;
      if (q >= 1.0f)
        dev = 0.0f;
      else if (q <= -1.0f)
        dev = PI;
      else
        dev = std::acos(q);
    }
    ECART(i) = dev;
  }

  if (IRANK == 1) TRI(ECART, IORD, N);

  const int KEEP = run.IND.IND;
  float total = 0.0f;
  for (int r = 1; r <= N; ++r) {
    const int k = IRANK == 1 ? r : IORD(r);
    total = total + ECART(k) * ECART(k);
    if (r == KEEP) FLOC = total;
  }
  FTOT = total;
}

namespace {

// Exchange sort: for i < j, VALUES(i) > VALUES(j) exchanges both the values
// and PERM. Equal values are never exchanged, but the sort is not stable: the
// order it leaves among equal values is its own.
void exchangeSort(DataReals& VALUES, DataInts& PERM, int N) {
  for (int i = 1; i <= N; ++i) PERM(i) = i;
  for (int i = 1; i <= N; ++i) {
    for (int j = i + 1; j <= N; ++j) {
      if (VALUES(i) > VALUES(j)) {
        const float v = VALUES(i);
        VALUES(i) = VALUES(j);
        VALUES(j) = v;
        const std::int32_t p = PERM(i);
        PERM(i) = PERM(j);
        PERM(j) = p;
      }
    }
  }
}

// Bits of a float turned into an unsigned integer of the same order:
// negatives reversed below the positives.
std::uint32_t orderKey(float v) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(v);
  return (b & 0x80000000u) != 0 ? ~b : (b | 0x80000000u);
}

// Positions 1..capacity as bits.
class PositionSet {
 public:
  bool has(int p) const { return ((w_[p >> 6] >> (p & 63)) & 1u) != 0; }
  void add(int p) { w_[p >> 6] |= std::uint64_t{1} << (p & 63); }
  void remove(int p) { w_[p >> 6] &= ~(std::uint64_t{1} << (p & 63)); }
  // First position after p in the set, looking no further than the word of
  // position 'upTo'; 0 when there is none.
  int firstAfter(int p, int upTo = LAST) const {
    int k = (p + 1) >> 6;
    const int end = upTo >> 6;
    if (k > end) return 0;
    std::uint64_t w = w_[k] & (~std::uint64_t{0} << ((p + 1) & 63));
    while (w == 0) {
      if (++k > end) return 0;
      w = w_[k];
    }
    return k * 64 + std::countr_zero(w);
  }

 private:
  static constexpr int WORDS = DataReals::SIZE / 64 + 1;
  static constexpr int LAST = WORDS * 64 - 1;
  std::uint64_t w_[WORDS] = {};
};

// Order the exchange sort leaves among the equal values of one group.
//
// The exchange sort only ever compares, and exchanges on "greater", so where
// the data of a group of equal values go depends only on which data are
// below (L), equal to (E) or above (H) their value: exchanges within L or
// within H leave that pattern as it is, and E never exchanges with E. On the
// pattern, pass i carries the least class of positions i..N to i, the first
// of it in position order:
//   E at i: the first L beyond i comes to i, the E goes to its place;
//   H at i: the first E or L beyond i comes to i and the H to its place; if
//           that was an E, the first L beyond it then comes to i and the E
//           goes to the L's place.
// A few set operations per pass, instead of the N - i comparisons.
//
// below: positions of the values under the group's; group: positions of the
// group (any order). On return, order(1..count) are the group's positions in
// the order the exchange sort ranks them.
void rankEqualGroup(const std::int32_t* below, int nBelow, const std::int32_t* group, int count,
                    std::int32_t* order) {
  PositionSet L, E;
  std::int32_t from[DataReals::SIZE + 1];  // for an E: the position it started at
  for (int k = 0; k < nBelow; ++k) L.add(below[k]);
  for (int k = 0; k < count; ++k) {
    E.add(group[k]);
    from[group[k]] = group[k];
  }
  // While an L is left at or beyond i, pass i puts one at i: after the first
  // nBelow passes none is left, and the passes after that only bring the
  // first E beyond i to i, past no other E: the order is settled.
  for (int i = 1; i <= nBelow; ++i) {
    if (L.has(i)) continue;
    if (E.has(i)) {
      const int j = L.firstAfter(i);
      if (j == 0) continue;
      E.remove(i);
      E.add(j);
      from[j] = from[i];
      L.remove(j);
      L.add(i);
      continue;
    }
    const int jl = L.firstAfter(i);
    const int je = jl == 0 ? E.firstAfter(i) : E.firstAfter(i, jl);  // an E past jl is not wanted
    if (je == 0 || (jl != 0 && jl < je)) {
      if (jl == 0) continue;
      L.remove(jl);
      L.add(i);
      continue;
    }
    // The H at i goes to the E at je, which comes to i and goes on to the
    // first L beyond je, if any.
    E.remove(je);
    const int j2 = L.firstAfter(je);
    if (j2 == 0) {
      E.add(i);
      from[i] = from[je];
    } else {
      E.add(j2);
      from[j2] = from[je];
      L.remove(j2);
      L.add(i);
    }
  }
  for (int p = E.firstAfter(0), k = 0; p != 0; p = E.firstAfter(p)) order[k++] = from[p];
}

// The ascending order with positions is found by a sort of (key, position);
// the values are then distinct but for groups of equal values (-0 = +0
// included), each ordered as the exchange sort orders it. Returns false,
// VALUES and PERM untouched, when the groups are too many for that to pay.
// Values without NaN, N at most the capacity.
bool sortByKeys(DataReals& VALUES, DataInts& PERM, int N) {
  constexpr int CAP = DataReals::SIZE;
  std::uint64_t keys[CAP];
  for (int i = 1; i <= N; ++i) {
    keys[i - 1] = (std::uint64_t{orderKey(VALUES(i))} << 32) | static_cast<std::uint32_t>(i);
  }
  std::sort(keys, keys + N);
  float sorted[CAP];
  std::int32_t from[CAP];
  for (int r = 0; r < N; ++r) {
    from[r] = static_cast<std::int32_t>(keys[r] & 0xFFFFFFFFu);
    sorted[r] = VALUES(from[r]);
  }
  // Each group costs at most N passes of a few set operations; the exchange
  // sort N(N-1)/2 comparisons.
  const int MAXGROUPS = N / 16;
  int groups = 0;
  for (int r = 1; r < N; ++r) {
    if (sorted[r] == sorted[r - 1] && (r == 1 || !(sorted[r - 1] == sorted[r - 2]))) {
      if (++groups > MAXGROUPS) return false;
    }
  }
  for (int lo = 0; lo < N;) {
    int hi = lo + 1;
    while (hi < N && sorted[hi] == sorted[lo]) ++hi;
    if (hi - lo > 1) {
      std::int32_t group[CAP];
      for (int r = lo; r < hi; ++r) group[r - lo] = from[r];
      rankEqualGroup(from, lo, group, hi - lo, from + lo);
    }
    lo = hi;
  }
  for (int r = 0; r < N; ++r) {
    PERM(r + 1) = from[r];
    sorted[r] = VALUES(from[r]);
  }
  for (int r = 0; r < N; ++r) VALUES(r + 1) = sorted[r];
  return true;
}

bool hasNaN(const DataReals& VALUES, int N) {
  for (int i = 1; i <= N; ++i)
    if (VALUES(i) != VALUES(i)) return true;
  return false;
}

}  // namespace

// Exchange sort of VALUES(1..N), ascending, PERM(r) = former position of the
// value now at r. A sort by keys gives the same result, equal values ordered
// the way the exchanges order them; NaN, which no comparison orders, and
// inputs with many groups of equal values keep the exchange sort itself.
void TRI(DataReals& VALUES, DataInts& PERM, int N) {
  if (N > DataReals::SIZE || hasNaN(VALUES, N) || !sortByKeys(VALUES, PERM, N)) {
    exchangeSort(VALUES, PERM, N);
  }
}

// F = FLOC of SOMME for X = (PSI, TETA, PHI, R), ranked afresh.
// When IND is outside 1..NDATA the sum runs over the best min(IND, NDATA)
// data: 0 for no datum, FTOT when IND exceeds the data.
void DIF(RunContext& run, Vec4& X, float& F) {
  float FLOC = 0.0f;
  float FTOT = 0.0f;
  SOMME(run, FLOC, FTOT, X(4), X(1), X(2), X(3), 1);
  if (run.IND.IND > run.TIR.NDATA) FLOC = FTOT;
  F = FLOC;
}
