#include "data/datum_vectors.hpp"
#include "shared/constants.hpp"

#include <cmath>
#include <cstdint>

namespace data {

namespace {

// Whole degrees to radians, after the integer arithmetic.
float rad(std::int32_t DEG) { return static_cast<float>(DEG) * angles::DEGRAD; }

// Downward unit normal of a plane whose normal leans toward azimuth A and
// whose dip is PEND: with T2 = (450 - A) rem 360 and T4 = 90 - PEND,
//   N = (cos T4 cos T2, cos T4 sin T2, -sin T4).
void planeNormal(std::int32_t A, std::int32_t PEND, Vec3& N) {
  const float T2 = rad((450 - A) % 360);
  const float T4 = rad(90 - PEND);
  N(1) = std::cos(T4) * std::cos(T2);
  N(2) = std::cos(T4) * std::sin(T2);
  N(3) = -std::sin(T4);
}

// Pitch form. D is the strike rem 180; A the azimuth the normal leans toward;
// SGN = -1 when the dip direction lies 90 degrees clockwise of the strike end
// D the pitch is measured from, +1 when counterclockwise. With T1 = 360 - D,
// T3 = PEND, T5 = PITCH and t = cos T3 (-sin T5) SGN:
//   P = (cos T1 t - sin T1 cos T5, cos T1 cos T5 + sin T1 t, sin T3 (-sin T5)).
void pitchForm(const DataRecord& REC, std::int32_t D, Vec3& N, Vec3& P, std::int32_t& SGN) {
  const char QPEND = REC.PEND == 90 ? 'N' : REC.QPEND(1);
  const char QPITCH = REC.QPITCH(1);
  // The normal leans away from the dip direction: toward D + 270 (D <= 90)
  // or D - 90 (D > 90) when the plane dips toward D + 90.
  std::int32_t A;
  if (dipsTowardStrikePlus90(D, QPEND)) {
    A = D <= 90 ? D + 270 : D - 90;
    SGN = -1;
  } else {
    A = D + 90;
    SGN = 1;
  }
  if (!pitchFromStrikeEndD(D, QPITCH)) {
    D = D + 180;
    SGN = -SGN;
  }
  planeNormal(A, REC.PEND, N);
  const float T1 = rad(360 - D);
  const float T3 = rad(REC.PEND);
  const float T5 = rad(REC.PITCH);
  const float t = std::cos(T3) * (-std::sin(T5)) * static_cast<float>(SGN);
  P(1) = std::cos(T1) * t - std::sin(T1) * std::cos(T5);
  P(2) = std::cos(T1) * std::cos(T5) + std::sin(T1) * t;
  P(3) = std::sin(T3) * (-std::sin(T5));
}

// SGN = -1 if N2 P1 - N1 P2 > 0, else +1.
std::int32_t sideOf(const Vec3& N, const Vec3& P) {
  return N(2) * P(1) - N(1) * P(2) > 0.0f ? -1 : 1;
}

// Azimuth form. W = (AZST + 90) rem 360, T6 = (450 - W) rem 360 and
// H = (cos T6, sin T6, 0); C = H x N, P = S C / |C| with S = -1 if C3 > 0,
// else +1, so that P lies in the plane along AZST and never points upward.
// A striation along the dip direction is the down-dip vector
//   P = (-sin T4 cos T2, -sin T4 sin T2, -cos T4),
// a pure dip slip whose side indicator is +1. On a vertical plane a striation
// along the strike makes C vanish: P is then the horizontal unit vector
// toward AZST. SGN follows from N and P in both of these last cases.
void azimuthForm(const DataRecord& REC, std::int32_t D, Vec3& N, Vec3& P, std::int32_t& SGN) {
  const char QPEND = REC.QPEND(1);
  const std::int32_t A = !dipsTowardStrikePlus90(D, QPEND) ? D + 90 : D <= 90 ? D + 270 : D - 90;
  planeNormal(A, REC.PEND, N);
  const std::int32_t W = (REC.AZST + 90) % 360;
  const float T2 = rad((450 - A) % 360);
  const float T4 = rad(90 - REC.PEND);
  const float T6 = rad((450 - W) % 360);

  if ((A - REC.AZST) % 180 == 0) {
    P(1) = -std::sin(T4) * std::cos(T2);
    P(2) = -std::sin(T4) * std::sin(T2);
    P(3) = -std::cos(T4);
    SGN = 1;
    return;
  }
  if (REC.PEND == 90 && (A - REC.AZST) % 90 == 0) {
    const float TS = rad((450 - REC.AZST) % 360);
    P(1) = std::cos(TS);
    P(2) = std::sin(TS);
    P(3) = 0.0f;
    SGN = sideOf(N, P);
    return;
  }
  const float H1 = std::cos(T6);
  const float H2 = std::sin(T6);
  const float H3 = 0.0f;
  const float C1 = H2 * N(3) - H3 * N(2);
  const float C2 = H3 * N(1) - H1 * N(3);
  const float C3 = H1 * N(2) - H2 * N(1);
  const float S = C3 > 0.0f ? -1.0f : 1.0f;
  const float CN = std::sqrt(C1 * C1 + C2 * C2 + C3 * C3);
  P(1) = S * C1 / CN;
  P(2) = S * C2 / CN;
  P(3) = S * C3 / CN;
  SGN = sideOf(N, P);
}

}  // namespace

// Sense of slip: N gives P, I gives -P; S gives -P when SGN = +1 and P when
// SGN = -1; D gives -P when SGN = -1 and P when SGN = +1; any other letter P.
// The quadrant and sense letters are read in either case.
void convertDatum(const DataRecord& RECORD, Vec3& NORMAL, Vec3& STRIE) {
  DataRecord REC = RECORD;
  for (char* L : {&REC.QPEND(1), &REC.QPITCH(1), &REC.SENS(1)})
    if (*L >= 'a' && *L <= 'z') *L = static_cast<char>(*L - 'a' + 'A');
  const std::int32_t D = REC.DIR % 180;
  Vec3 P{};
  std::int32_t SGN = 1;
  if (REC.AZST == 0) {
    pitchForm(REC, D, NORMAL, P, SGN);
  } else {
    azimuthForm(REC, D, NORMAL, P, SGN);
  }
  const char SENS = REC.SENS(1);
  const bool opposite = SENS == 'I' || (SENS == 'S' && SGN == 1) || (SENS == 'D' && SGN == -1);
  for (int J = 1; J <= 3; ++J) STRIE(J) = opposite ? -P(J) : P(J);
}

}  // namespace data
