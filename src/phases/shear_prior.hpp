#pragma once
// A plane slips under a stress when that stress shears it: a striated plane
// on which a tensor resolves almost no shear is an unlikely member of that
// tensor's phase, whatever the direction of its little shear. Each phase's
// density of a datum is multiplied by a factor of the shear magnitude
// s = |tau| / (sigma1 - sigma3) (0 to 1/2), near 1 for a well sheared plane
// and falling off below 'midpoint':
//
//   q(s) = 1 / (1 + exp(-(s - midpoint) / width))
//
// The outlier class has no such factor: an outlier's plane owes nothing to
// any tensor. Switched off, the separation rests on the deviations alone.
namespace phases {

struct ShearPrior {
  bool on = true;
  double midpoint = 0.1;
  double width = 0.025;
};

// log q(s); 0 when the prior is off.
double logShearFactor(double shear, const ShearPrior& p);

}  // namespace phases
