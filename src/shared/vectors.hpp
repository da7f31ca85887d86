#pragma once
// Small vectors and matrices passed between the routines of a run.
#include <cstdint>

#include "constants.hpp"
#include "farray.hpp"

using Vec3 = FArray<float, 3>;
using Vec4 = FArray<float, 4>;          // parameter vector X = (PSI, TETA, PHI, R)
using Mat3x4 = FArray<float, 3, 4>;     // derivatives of a 3-vector by the 4 parameters
using Mat4 = FArray<float, 4, 4>;
using IVec4 = FArray<std::int32_t, 4>;
using DataReals = FArray<float, capacity::DATA>;   // one real per datum
using DataInts = FArray<std::int32_t, capacity::DATA>;
using AxisTable = FArray<float, 3, capacity::DATA>;  // (axis L, datum K)
