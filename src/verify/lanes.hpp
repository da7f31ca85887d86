#pragma once
// Doubles worked two at once, in the compiler's portable vector types: the
// code is written once for the baseline instruction set, every lane is an
// IEEE operation of its own (no contraction, no reassociation), and a lane
// gives the very bits that the same expression in scalar doubles gives.
//
// The same expressions are written for double and for Lanes by templates over
// the few operations below that differ between the two (select, abs, sqrt,
// min, max).
#include <cmath>
#include <cstdint>

// Lanes pass between inline functions of one program only, never across a
// library's interface: the note that their passing differs with the
// instruction set does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace verify {

// Two doubles: the width of the baseline's vector registers, where every
// operation, comparisons included, is one instruction.
typedef double Lanes __attribute__((vector_size(16)));
typedef std::int64_t LaneMask __attribute__((vector_size(16)));

inline constexpr int kLanes = 2;

inline Lanes broadcast(double x) { return Lanes{x, x}; }

// m ? a : b, lane by lane (m from a comparison: all bits set or none),
// written with the bits so that it stays in vector registers.
inline Lanes select(LaneMask m, Lanes a, Lanes b) {
  return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(a) & m) | (reinterpret_cast<LaneMask>(b) & ~m));
}
inline double select(bool m, double a, double b) { return m ? a : b; }

inline Lanes absOf(Lanes x) {
  const LaneMask magnitude = LaneMask{} + 0x7fffffffffffffffLL;
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(x) & magnitude);
}
inline double absOf(double x) { return std::fabs(x); }

// The square root, correctly rounded in every lane as in a scalar.
inline Lanes sqrtOf(Lanes x) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(x);
#else
  Lanes r;
  for (int i = 0; i < kLanes; ++i) r[i] = __builtin_sqrt(x[i]);
  return r;
#endif
}
inline double sqrtOf(double x) { return __builtin_sqrt(x); }

// a < b ? b : a and b < a ? b : a, as std::max and std::min.
inline Lanes maxOf(Lanes a, Lanes b) { return select(a < b, b, a); }
inline double maxOf(double a, double b) { return a < b ? b : a; }
inline Lanes minOf(Lanes a, Lanes b) { return select(b < a, b, a); }
inline double minOf(double a, double b) { return b < a ? b : a; }

// Sum of the lanes, always in the same order.
inline double laneSum(Lanes x) { return x[0] + x[1]; }

// Four floats: the screen of the global sample, which ranks tensors and
// refines none, works in single precision, twice the data to an operation.
typedef float FloatLanes __attribute__((vector_size(16)));
typedef std::int32_t FloatMask __attribute__((vector_size(16)));

inline constexpr int kFloatLanes = 4;

inline FloatLanes broadcast(float x) { return FloatLanes{x, x, x, x}; }

inline FloatLanes select(FloatMask m, FloatLanes a, FloatLanes b) {
  return reinterpret_cast<FloatLanes>((reinterpret_cast<FloatMask>(a) & m) | (reinterpret_cast<FloatMask>(b) & ~m));
}

inline FloatLanes absOf(FloatLanes x) {
  const FloatMask magnitude = FloatMask{} + 0x7fffffff;
  return reinterpret_cast<FloatLanes>(reinterpret_cast<FloatMask>(x) & magnitude);
}

inline FloatLanes sqrtOf(FloatLanes x) {
#if defined(__SSE__)
  return __builtin_ia32_sqrtps(x);
#else
  FloatLanes r;
  for (int i = 0; i < kFloatLanes; ++i) r[i] = __builtin_sqrtf(x[i]);
  return r;
#endif
}

// As for doubles (equal lanes, or a NaN, give a), in one instruction where
// the baseline has it.
inline FloatLanes maxOf(FloatLanes a, FloatLanes b) {
#if defined(__SSE__)
  return __builtin_ia32_maxps(b, a);
#else
  return select(a < b, b, a);
#endif
}
inline FloatLanes minOf(FloatLanes a, FloatLanes b) {
#if defined(__SSE__)
  return __builtin_ia32_minps(b, a);
#else
  return select(b < a, b, a);
#endif
}

}  // namespace verify
