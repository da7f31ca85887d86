#pragma once
#include "shared/vectors.hpp"
// Least-squares refinement of P = (PSI, TETA, PHI, R) on the N best data.
void CMQ(Vec4& P, int NIT, int N, int IMP);
// Predicted unit slip direction on the plane of normal VN and its derivatives
// (MEC.T and MECD.DT of the latest CHANGD).
void STRIED(const Vec3& VN, Vec3& SP, Mat3x4& DSP);

// The tensor routine CMQ calls for each trial, (R, PSI, TETA, PHI): CHANGD,
// unless a test puts another in its place. It must fill MEC and MECD.
using TensorRoutine = void (*)(float R, float PSI, float TETA, float PHI);
extern TensorRoutine CMQ_TENSOR;
