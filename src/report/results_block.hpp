#pragma once
#include "shared/vectors.hpp"
// Results block of (R, PSI, TETA, PHI), normalised in place; PEN and DIRE receive
// the plunge and azimuth of the three axes.
void SORTIE(int IFLAG, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN, Vec3& DIRE);
