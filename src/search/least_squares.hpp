#pragma once
// Least-squares refinement of the reduced stress tensor on the best data.
#include "shared/vectors.hpp"

struct RunState;

namespace search {

// What the least squares shows of its course when asked to (IMP 1).
class LeastSquaresTrace {
 public:
  virtual ~LeastSquaresTrace() = default;
  // The sum of squared deviations FQ before iteration IT.
  virtual void quadraticForm(float FQ, int IT) = 0;
  // The singular values WS and right singular vectors VS of a kept trial.
  virtual void decomposition(const Vec4& WS, const Mat4& VS) = 0;
  // The number of singular values kept for the step.
  virtual void kept(int NK) = 0;
  // Parameter p of the next trial.
  virtual void parameter(int p, float value) = 0;
};

// What the refinement ends with. Errors in degrees (R's without unit); an
// error the data leave unbounded is +infinity.
struct LeastSquaresOutcome {
  Vec4 PTRY{};      // the last trial evaluated
  float SMIN = 0.0f;  // smallest sum of squared deviations
  float ECMOY = 0.0f;  // mean deviation, degrees
  float ERRD[3] = {};  // error of the azimuth of each axis
  float ERRP[3] = {};  // error of the plunge of each axis
  float ERRR = 0.0f;   // error of R
  Vec4 WS{};           // singular values of the last decomposition
};

// Gauss–Newton refinement of P = (PSI, TETA, PHI, R) on the N best data
// (ranked by TAB.IORD), at most NIT iterations; P becomes the best trial.
// trace may be null.
LeastSquaresOutcome CMQ(RunState& run, Vec4& P, int NIT, int N, LeastSquaresTrace* trace);

// Predicted unit slip direction on the plane of normal VN and its derivatives
// (MEC.T and MECD.DT of the latest CHANGD).
void STRIED(const RunState& run, const Vec3& VN, Vec3& SP, Mat3x4& DSP);

}  // namespace search
