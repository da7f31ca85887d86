#pragma once
#include <cstdint>

#include "shared/vectors.hpp"
// The chosen-parameters box of the report, the run-control read (INDX, POURC,
// NTIR, ISEED, IMP), the generator skip of ISEED values and IND; run-control
// values that cannot give a run end it with a message.
void chosenParameters(std::int32_t& POURC, std::int32_t& NTIR, std::int32_t& IMP);
// INDX = 6: the imposed vector read from the parameters file and its box line.
void imposedTensor(Vec4& X);
