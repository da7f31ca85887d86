#pragma once
#include "shared/vectors.hpp"
// Rotating-axes minimiser of DIF from X; budget and size in IOP.
void OPTIMI(Vec4& X, Vec4& XMIN, Vec4& XMAX, IVec4& IBOUND, Vec4& Y, float& F, int IMP);
