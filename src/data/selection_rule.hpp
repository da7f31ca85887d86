#pragma once
// The data selection of the parameters file applied to one datum number.
#include <cstdint>

struct RunContext;

namespace data {

// FOUND = 1 when N is in LIST(1..NLIST), else 0;
// FLAG = (ISEL + FOUND) rem 2 (sign of the dividend): the datum is left out
// exactly when FLAG = 1.
void CONTRO(const RunContext& run, const std::int32_t& N, std::int32_t& FLAG);

}  // namespace data
