#pragma once
#include <cstdint>

#include "shared/vectors.hpp"

struct RunContext;

// Misfit of (R, PSI, TETA, PHI): FLOC over the IND best data, FTOT over all.
// Writes TAB (ECART, and IORD when IRANK = 1).
void SOMME(RunContext& run, float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI,
           int IRANK);
// Exchange sort of VALUES(1..N) into ascending order; PERM(r) = former position.
void TRI(DataReals& VALUES, DataInts& PERM, int N);
// Objective of the minimiser: F = FLOC of X = (PSI, TETA, PHI, R).
void DIF(RunContext& run, Vec4& X, float& F);
