// Misfit of a reduced stress tensor against the fault-slip data.
//
//   t = T.n,  sn = t.n,  tau = t - sn.n          (shear traction on the plane)
//   ECART = arccos( s.tau / |tau| )               in [0, PI]
//   FLOC = SUM_{r <= IND} ECART(r)^2 over the ranked deviations,
//   FTOT = the same sum over all the data.
#include <cmath>

#include "model/misfit.hpp"
#include "model/tensor.hpp"
#include "shared/blocks.hpp"

// Deviation of every datum from the shear direction predicted by the tensor
// (R, PSI, TETA, PHI); IRANK = 1 ranks them afresh, any other value sums the
// deviations of the data ranked best at the last ranked call. IPRINT is
// accepted for the callers' sake; nothing is printed.
void SOMME(float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI, int /*IPRINT*/,
           int IRANK) {
  ++SOMME_CALLS;
  CHANG(R, PSI, TETA, PHI);
  const auto& T = MEC.T;
  const auto& STRIE = TIR.STRIE;
  const auto& NORMAL = TIR.NORMAL;
  auto& ECART = TAB.ECART;
  auto& IORD = TAB.IORD;
  const int N = TIR.NDATA;
  const float PI = BLOCK.PI;

  for (int i = 1; i <= N; ++i) {
    float t[4];
    for (int j = 1; j <= 3; ++j) {
      float sum = 0.0f;
      for (int l = 1; l <= 3; ++l) sum = sum + T(j, l) * NORMAL(i, l);
      t[j] = sum;
    }
    float SN = 0.0f;
    for (int j = 1; j <= 3; ++j) SN = SN + t[j] * NORMAL(i, j);
    float tau[4];
    for (int j = 1; j <= 3; ++j) tau[j] = t[j] - SN * NORMAL(i, j);
    float st = 0.0f;
    float tt = 0.0f;
    for (int j = 1; j <= 3; ++j) {
      st = st + STRIE(i, j) * tau[j];
      tt = tt + tau[j] * tau[j];
    }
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

  const int KEEP = IND.IND;
  float total = 0.0f;
  for (int r = 1; r <= N; ++r) {
    const int k = IRANK == 1 ? r : IORD(r);
    total = total + ECART(k) * ECART(k);
    if (r == KEEP) FLOC = total;
  }
  FTOT = total;
}

// Exchange sort: for i < j, VALUES(i) > VALUES(j) exchanges both the values
// and PERM. Equal values are never exchanged, but the sort is not stable.
void TRI(DataReals& VALUES, DataInts& PERM, int N) {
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

// F = FLOC of SOMME for X = (PSI, TETA, PHI, R), ranked afresh.
// When IND is outside 1..NDATA the sum runs over the best min(IND, NDATA)
// data: 0 for no datum, FTOT when IND exceeds the data.
void DIF(Vec4& X, float& F) {
  float FLOC = 0.0f;
  float FTOT = 0.0f;
  SOMME(FLOC, FTOT, X(4), X(1), X(2), X(3), 0, 1);
  if (IND.IND > TIR.NDATA) FLOC = FTOT;
  F = FLOC;
}
