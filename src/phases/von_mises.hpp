#pragma once
// The spread of a phase's deviations: the deviation d in [0, pi] is the size
// of a von Mises angle on the circle (the striation turned within its plane
// either way from the shear), of density
//
//   f(d; kappa) = exp(kappa cos d) / (pi I0(kappa))      on [0, pi]
//
// kappa = 0 is the uniform density 1/pi of a striation that owes nothing to
// the tensor; for a large kappa the deviations are nearly normal, of standard
// deviation 1/sqrt(kappa) radians.
namespace phases {

inline constexpr double kPi = 3.14159265358979323846;

// log(I0(k) exp(-k)) for k >= 0: series below 20, the asymptotic expansion above.
double logScaledBesselI0(double k);

// A(k) = I1(k)/I0(k): the mean of cos d under f(d; k).
double meanCosine(double k);

// The concentration whose mean cosine is 'rho' (the maximum-likelihood
// concentration of deviations of mean cosine rho): 0 for rho <= 0, at most kMax.
double concentrationOf(double rho, double kMax);

// log f(d; k) from c = cos d.
double logDensity(double c, double k);

}  // namespace phases
