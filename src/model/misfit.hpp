#pragma once
#include <cstdint>

#include "shared/vectors.hpp"

// Misfit evaluations (SOMME calls) since the process started; read by the
// benchmark, never by a run.
inline std::uint64_t SOMME_CALLS = 0;

// Misfit of (R, PSI, TETA, PHI): FLOC over the IND best data, FTOT over all.
// Writes TAB (ECART, and IORD when IRANK = 1).
void SOMME(float& FLOC, float& FTOT, float R, float PSI, float TETA, float PHI, int IPRINT,
           int IRANK);
// Exchange sort of VALUES(1..N) into ascending order; PERM(r) = former position.
void TRI(DataReals& VALUES, DataInts& PERM, int N);
// Objective of the minimiser: F = FLOC of X = (PSI, TETA, PHI, R).
void DIF(Vec4& X, float& F);
