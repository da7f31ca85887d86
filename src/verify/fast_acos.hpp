#pragma once
// arccos in a few multiplications and one division, the same expression for
// a double and for a vector of lanes (verify/lanes.hpp), so that a lane and a
// scalar give the same bits. Relative error a few units in the last place
// (below 1e-14) on [-1, 1]; the argument must lie in [-1, 1].
//
// asin(s) = s + s z P(z)/Q(z), z = s^2, a rational approximation good for
// z <= 1/4. For |x| <= 1/2, acos(|x|) = pi/2 - asin(|x|); for |x| > 1/2,
// acos(|x|) = 2 asin(sqrt(z)), z = (1 - |x|)/2 <= 1/4 (1 - |x| is exact
// there, so acos keeps its full relative accuracy next to 1); and
// acos(x) = pi - acos(|x|) for x < 0.
#include "verify/lanes.hpp"

namespace verify {

template <class T>
inline T fastAcos(T x) {
  constexpr double pS0 = 1.66666666666666657415e-01, pS1 = -3.25565818622400915405e-01,
                   pS2 = 2.01212532134862925881e-01, pS3 = -4.00555345006794114027e-02,
                   pS4 = 7.91534994289814532176e-04, pS5 = 3.47933107596021167570e-05;
  constexpr double qS1 = -2.40339491173441421878e+00, qS2 = 2.02094576023350569471e+00,
                   qS3 = -6.88283971605453293030e-01, qS4 = 7.70381505559019352791e-02;
  constexpr double halfPi = 1.57079632679489661923, pi = 3.14159265358979323846;
  const T a = absOf(x);
  const auto outer = a > 0.5;
  const T z = select(outer, (1.0 - a) * 0.5, a * a);
  const T s = select(outer, sqrtOf(z), a);
  const T p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
  const T q = 1.0 + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
  const T t = s + s * (p / q);  // asin(s)
  const T ofAbs = select(outer, 2.0 * t, halfPi - t);
  return select(x < 0.0, pi - ofAbs, ofAbs);
}

// arccos to within 7e-5 radians, for the screen of the global sample:
// acos(|x|) = sqrt(1 - |x|) (a0 + a1 |x| + a2 |x|^2 + a3 |x|^3) (Abramowitz
// and Stegun 4.4.45), acos(x) = pi - acos(|x|) for x < 0.
inline FloatLanes screenAcos(FloatLanes x) {
  constexpr float a0 = 1.5707288f, a1 = -0.2121144f, a2 = 0.0742610f, a3 = -0.0187293f, pi = 3.14159265f;
  const FloatLanes a = absOf(x);
  const FloatLanes ofAbs = sqrtOf(1.0f - a) * (a0 + a * (a1 + a * (a2 + a * a3)));
  return select(x < 0.0f, pi - ofAbs, ofAbs);
}

}  // namespace verify
