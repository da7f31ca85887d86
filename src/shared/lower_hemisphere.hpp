#pragma once
// A line given by azimuth and plunge (degrees) as a line of the lower
// hemisphere: a plunge above the horizontal or beyond the vertical is the
// same line seen from its other end; the azimuth brought into [0, 360), 0
// for a vertical line. In the precision of its arguments (the JSON writes
// the search's single-precision angles, the pictures work in double); a
// value that is not finite is left as it is.
#include <cmath>

template <class Real>
void toLowerHemisphere(Real& azimuth, Real& plunge) {
  if (!std::isfinite(azimuth) || !std::isfinite(plunge)) return;
  if (plunge < Real(0)) {
    plunge = -plunge;
    azimuth += Real(180);
  }
  if (plunge > Real(90)) {
    plunge = Real(180) - plunge;
    azimuth += Real(180);
  }
  if (azimuth < Real(0) || azimuth >= Real(360)) {
    azimuth = std::fmod(azimuth, Real(360));
    if (azimuth < Real(0)) azimuth += Real(360);
    if (azimuth >= Real(360)) azimuth = Real(0);
  }
  if (plunge == Real(90)) azimuth = Real(0);
}
