// Misfit of a reduced stress tensor against the fault-slip data.
//
//   t = T.n,  sn = t.n,  tau = t - sn.n          (shear traction on the plane)
//   ECART = arccos( s.tau / |tau| )               in [0, PI]
//   FLOC = SUM_{r <= IND} ECART(r)^2 over the ranked deviations,
//   FTOT = the same sum over all the data.
#include <cmath>
#include <cstring>

#include "model/misfit.hpp"
#include "model/misfit_bound.hpp"
#include "model/ranked_sum.hpp"
#include "model/ranking.hpp"
#include "model/tensor.hpp"
#include "shared/run_state.hpp"

namespace model {

namespace {

// s.tau and tau.tau of every datum under the tensor of MEC (CHANG done).
// Four data at a time, each lane doing the scalar operations in the same
// order. The last group may run past N within the capacity; what it
// computes there is not used.
void shearProducts(const RunState& run, float* ST, float* TT) {
  const auto& T = run.MEC.T;
  const auto& STRIE = run.TIR.STRIE;
  const auto& NORMAL = run.TIR.NORMAL;
  const int N = run.TIR.NDATA;
  using Lanes = float __attribute__((vector_size(16)));
  static_assert(DataReals::SIZE % 4 == 0);
  const auto lanes = [](const float& first) {
    Lanes v;
    std::memcpy(&v, &first, sizeof v);
    return v;
  };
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
}

// ECART(i) = arccos(s.tau/|tau|) in [0, PI]; PI/2 for a plane without shear.
void deviations(RunState& run, const float* ST, const float* TT) {
  auto& ECART = run.TAB.ECART;
  const int N = run.TIR.NDATA;
  const float PI = run.BLOCK.PI;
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
}

}  // namespace

// Deviation of every datum from the shear direction predicted by the tensor
// (R, PSI, TETA, PHI); IRANK = 1 ranks them afresh, any other value sums the
// deviations of the data ranked best at the last ranked call.
void SOMME(RunState& run, float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI,
           int IRANK) {
  ++run.misfitCalls;
  CHANG(run, R, PSI, TETA, PHI);
  float ST[DataReals::SIZE];
  float TT[DataReals::SIZE];
  shearProducts(run, ST, TT);
  deviations(run, ST, TT);

  auto& ECART = run.TAB.ECART;
  auto& IORD = run.TAB.IORD;
  const int N = run.TIR.NDATA;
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

// The sums of a ranked SOMME, bit for bit, without the ranking: the
// deviations are summed in increasing order, and equal deviations give
// equal terms whatever their order.
void MISFIT_SUMS(RunState& run, float& FLOC, float& FTOT, float R, float PSI, float TETA,
                 float PHI, float BEST) {
  ++run.misfitCalls;
  CHANG(run, R, PSI, TETA, PHI);
  float ST[DataReals::SIZE];
  float TT[DataReals::SIZE];
  shearProducts(run, ST, TT);
  const int N = run.TIR.NDATA;
  if (BEST < 1.0E30f) {
    const float LOWER = model::misfitLowerBound(ST, TT, N, run.IND.IND, BEST);
    if (LOWER > BEST) {
      FLOC = LOWER;
      FTOT = LOWER;
      return;
    }
  }
  deviations(run, ST, TT);
  model::rankedSquareSums(run.TAB.ECART.data(), N, run.IND.IND, FLOC, FTOT);
}

// Exchange sort of VALUES(1..N), ascending, PERM(r) = former position of the
// value now at r; found in O(N log N), equal values and NaN left where the
// exchanges leave them (model/ranking.cpp). N at most the capacity.
void TRI(DataReals& VALUES, DataInts& PERM, int N) {
  model::rankLikeExchangeSort(VALUES.data(), PERM.data(), N);
}

// F = FLOC of SOMME for X = (PSI, TETA, PHI, R), ranked afresh.
// When IND is outside 1..NDATA the sum runs over the best min(IND, NDATA)
// data: 0 for no datum, FTOT when IND exceeds the data.
void DIF(RunState& run, Vec4& X, float& F) {
  ++run.misfitCalls;
  CHANG(run, X(4), X(1), X(2), X(3));
  float ST[DataReals::SIZE];
  float TT[DataReals::SIZE];
  shearProducts(run, ST, TT);
  deviations(run, ST, TT);
  F = model::smallestSquareSum(run.TAB.ECART.data(), run.TIR.NDATA, run.IND.IND);
}

}  // namespace model
