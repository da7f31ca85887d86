#pragma once
// A datum of the data file turned into the unit normal of its plane and the
// unit slip vector along its striation (x east, y north, z up).
#include "data/data_record.hpp"
#include "shared/vectors.hpp"

namespace data {

void convertDatum(const DataRecord& REC, Vec3& NORMAL, Vec3& STRIE);

}  // namespace data
