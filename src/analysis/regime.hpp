#pragma once
// Faulting regime of a stress state, from the plunges of its principal axes.
#include <string_view>

struct TensorBlock;

namespace analysis {

// NF normal, NS normal-strike-slip, SS strike-slip, TS reverse-strike-slip,
// TF reverse (thrust), U unknown.
enum class Regime { NF, NS, SS, TS, TF, U };

// The regime from the plunges (degrees below the horizontal) of sigma 1, 2, 3.
// A plunge that is not a number gives U.
Regime classifyRegime(double plunge1, double plunge2, double plunge3);
// The regime of a results block (plunges as the block holds them).
Regime classifyRegime(const TensorBlock& block);

std::string_view regimeCode(Regime regime);       // "NF", "NS", "SS", "TS", "TF", "U"
std::string_view regimeName(Regime regime);       // "normal–strike-slip" (UTF-8 en dash)
std::string_view regimeAsciiName(Regime regime);  // "normal-strike-slip": JSON and CSV

}  // namespace analysis
