#pragma once
#include "shared/vectors.hpp"
// Least-squares refinement of P = (PSI, TETA, PHI, R) on the N best data.
void CMQ(Vec4& P, int NIT, int N, int IMP);
// Predicted unit slip direction on the plane of normal VN and its derivatives
// (MEC.T and MECD.DT of the latest CHANGD).
void STRIED(const Vec3& VN, Vec3& SP, Mat3x4& DSP);
