#pragma once
// Rotating-axes minimiser of the misfit (no derivatives).
#include "shared/vectors.hpp"

struct RunState;

namespace search {

// What the minimiser shows of its course when asked to (the trace of IMP 1).
class MinimiserTrace {
 public:
  virtual ~MinimiserTrace() = default;
  // The starting value F0 after evaluation K.
  virtual void start(int K, float F0) = 0;
  // A new cycle over the directions, with the steps E(1..NPAR).
  virtual void steps(int NPAR, const Vec4& E) = 0;
  // The trial point X(1..NPAR) about to be evaluated.
  virtual void point(int NPAR, const Vec4& X) = 0;
  // Trial K lowered the value to F, or did not (F is the trial's value).
  virtual void success(int K, float F) = 0;
  virtual void failure(int K, float F) = 0;
  // The directions were turned: the diagnostics and the new directions V.
  virtual void rotation(int NPAR, float ALFA1, float ALF23, const Mat4& V) = 0;
};

// Lowers the misfit DIF (or run.objective) from X, KMAX trials over NPAR
// parameters (run.IOP). On return Y is the best point found, X the last
// point and F the value at X. trace may be null.
void OPTIMI(RunState& run, Vec4& X, Vec4& Y, float& F, MinimiserTrace* trace);

// Turns the NPAR search directions (columns of V) so that the first points
// along the accumulated move P(·,1) = Σj D(j)·V(·,j); P(·,k) = Σj≥k D(j)·V(·,j)
// orthonormalised in turn. ALFA1 = |P(·,1)| and ALF23 = |P(·,2)|/|P(·,3)|
// (0 when P(·,3) is null or absent) are the trace diagnostics. When one of
// the new directions would have zero length, V keeps its previous directions
// and the call returns false.
bool ROTATE(int NPAR, const Vec4& D, Mat4& V, float& ALFA1, float& ALF23);

}  // namespace search
