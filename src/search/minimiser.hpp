#pragma once
#include "shared/vectors.hpp"
// Rotating-axes minimiser of DIF from X; budget and size in IOP.
void OPTIMI(Vec4& X, Vec4& XMIN, Vec4& XMAX, IVec4& IBOUND, Vec4& Y, float& F, int IMP);

// The function OPTIMI lowers: DIF, unless a test puts another in its place.
using Objective = void (*)(Vec4& X, float& F);
extern Objective OPTIMI_OBJECTIVE;

// Turns the NPAR search directions (columns of V) so that the first points
// along the accumulated move P(·,1) = Σj D(j)·V(·,j); P(·,k) = Σj≥k D(j)·V(·,j)
// orthonormalised in turn. ALFA1 = |P(·,1)| and ALF23 = |P(·,2)|/|P(·,3)|
// (0 when P(·,3) is null or absent) are the trace diagnostics. When one of
// the new directions would have zero length, V keeps its previous directions
// and the call returns false.
bool ROTATE(int NPAR, const Vec4& D, Mat4& V, float& ALFA1, float& ALF23);
