#pragma once
// Reduced stress tensor from (R, PSI, TETA, PHI): writes MEC.
void CHANG(float R, float PSI, float TETA, float PHI);
// As CHANG, then the derivatives and the parameter metric: writes MECD.
void CHANGD(float R, float PSI, float TETA, float PHI);
// Brings R into [0, 1] by relabelling the axes; MEC.A must hold this vector's axes.
void RECTIF(float& PSI, float& TETA, float& PHI, float& R);
// Starting tensor of draw KDRAW (random, partly imposed or imposed by INDX).
void EULAZ(int KDRAW, float& PSI, float& TETA, float& PHI, float& R);
