#pragma once
#include "shared/vectors.hpp"
// Histogram of the deviations ECART(1..N) ranked by IORD.
void HISTO(const DataInts& IORD, const DataReals& ECART, int N, int NCLASS);
