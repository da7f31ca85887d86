#pragma once
// The angle constants of the analysis and the report. Several values of pi and
// of the degree are in use, each where the program has always used it; the
// report's digits depend on which one a formula takes, so each is named here
// once with the places that read it.

namespace angles {

// Pi of the run (ConstantsBlock PI): the misfit (deviation of a plane without
// shear, opposed slip), the least squares (a plane without shear), the
// starting tensors, the relabelling of axes, the Mohr plot's circles. One
// unit in the last place above the float nearest to pi.
inline constexpr float PI = 3.1415929f;
// Twice PI, as the relabelling of axes writes it.
inline constexpr float TWO_PI = 6.283186f;
// Degrees per radian of the run (ConstantsBlock RADDEG).
inline constexpr float RADDEG = 57.29578f;
// Pi of the results block's plunge and azimuth: the same value as PI.
inline constexpr float PI_RESULTS = 3.1415929f;
// Pi of the histogram's class bounds in degrees.
inline constexpr float PI_HISTOGRAM = 3.1415925f;
// Pi of the degrees printed by the least squares (mean deviation, errors)
// and by the nearest tensors (changes of plunge and azimuth).
inline constexpr float PI_DEGREES = 3.14f;
// Radians per degree of the data angles and of the imposed axes.
inline constexpr float DEGRAD = 0.017453294f;
// Radians per degree of the Schmidt-net plot (3.1415/180).
inline constexpr float DEGRAD_PLOT = 0.017452778f;

}  // namespace angles

// What one run holds: the data of a site (the report's fixed columns number
// them on three digits) and the numbers of the parameters file's selection
// list.
namespace capacity {
inline constexpr int DATA = 300;
inline constexpr int SELECTION = 200;
// The largest input file read (64 MiB): a site's data take a few kilobytes;
// a file past this is not field data (a device such as /dev/zero, a wrong
// file), and is refused before it fills the memory.
inline constexpr unsigned long INPUT_BYTES = 64ul << 20;
}  // namespace capacity
