#pragma once
// The reduced stress tensor of a parameter vector (R, PSI, TETA, PHI).
struct RunState;

namespace model {

// Reduced tensor from (R, PSI, TETA, PHI): writes MEC.
void CHANG(RunState& run, float R, float PSI, float TETA, float PHI);
// As CHANG, then the derivatives and the parameter metric: writes MECD.
void CHANGD(RunState& run, float R, float PSI, float TETA, float PHI);

}  // namespace model
