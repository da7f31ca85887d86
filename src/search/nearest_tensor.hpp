#pragma once
#include "shared/vectors.hpp"

struct RunState;

namespace search {
// Inverse of the parameter metric, in place.
void MB01B(Mat4& GM);
// Nearest tensor explaining the striation STRIA of one datum.
void RECHER(const RunState& run, const Vec3& STRIA, const Vec3& SP, const Mat3x4& DSP, const Mat4& GI, Vec4& DX,
            float& ST, float& DX2, Vec3& DPEN, Vec3& DDIRE, Vec3& DSIG);

}  // namespace search
