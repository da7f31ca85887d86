#pragma once
// The shared state blocks of a run: plain structs, one instance each, that
// exist for the whole run. Members are in their historical order; arrays are
// 1-based with the first index varying fastest.
#include <cstdint>

#include "farray.hpp"
#include "text.hpp"

// Constants set by the run driver at start-up; read by every angle conversion.
// PI is one unit in the last place above the float nearest to pi: the
// analysis reads this value, never a library constant.
struct ConstantsBlock {
  float RADDEG = 57.29578f;
  float PI = 3.1415929f;
};
inline ConstantsBlock BLOCK;

// Written by the run driver from the parameters file; read by the starting
// tensors (INDX) and the generator skip (ISEED).
struct TirazBlock {
  std::int32_t ISEED = 0;
  std::int32_t INDX = 0;
};
inline TirazBlock TIRAZ;

// Written by the run driver: the number of best-fitting data in the misfit.
struct IndBlock {
  std::int32_t IND = 0;
};
inline IndBlock IND;

// Written by the selection reader: selection mode and data echo switch.
struct EeetcBlock {
  std::int32_t ISEL = 0;
  std::int32_t IECHO = 0;
};
inline EeetcBlock EEETC;

// Written by the selection reader: the selection list.
struct EeetBlock {
  std::int32_t NLIST = 0;
  FArray<std::int32_t, 200> LIST{};
};
inline EeetBlock EEET;

// Written by the data-file reader: slip vectors, downward plane normals and
// the number of kept data.
struct TirBlock {
  FArray<float, 300, 3> STRIE{};
  FArray<float, 300, 3> NORMAL{};
  std::int32_t NDATA = 0;
};
inline TirBlock TIR;

// Written by the data-file reader: datum numbers as given in the data file.
struct Modi1Block {
  FArray<std::int32_t, 300> NUM{};
};
inline Modi1Block MODI1;

// Written by the data-file reader: the title of the data file.
struct Modi2Block {
  Text<80> TITRE;
};
inline Modi2Block MODI2;

// Written by the tensor routines: reduced tensor, principal axes (row k is
// the axis of SIGMA(k)) and principal values.
struct MecBlock {
  FArray<float, 3, 3> T{};
  FArray<float, 3, 3> A{};
  FArray<float, 3> SIGMA{};
};
inline MecBlock MEC;

// Written by the tensor derivatives (the run driver edits G in the last
// stage): axis derivatives, parameter metric, value derivatives, tensor
// derivatives.
struct MecdBlock {
  FArray<float, 3, 3, 3> DA{};
  FArray<float, 4, 4> G{};
  FArray<float, 3> DSIGMA{};
  FArray<float, 3, 3, 4> DT{};
};
inline MecdBlock MECD;

// Written by the misfit: deviation of every datum and their ranking.
struct TabBlock {
  FArray<float, 300> ECART{};
  FArray<std::int32_t, 300> IORD{};
};
inline TabBlock TAB;

// Written by the run driver (KMAX, NPAR) and the minimiser (K).
struct IopBlock {
  std::int32_t K = 0;
  std::int32_t KMAX = 0;
  std::int32_t NPAR = 0;
};
inline IopBlock IOP;

// Console units and switches, set once by initsio; read only by the console
// support library.
struct IocomBlock {
  std::int32_t iuin = 5;
  std::int32_t iuout = 6;
  std::int32_t iuerrin = 5;
  std::int32_t iuerrout = 6;
  bool lplot = false;
  bool lcmd = false;
  bool lpause = true;
  FArray<bool, 3> lwito{{true, true, false}};
};
inline IocomBlock IOCOM;

// Every real of the analysis is evaluated in single precision.
#include <cfloat>
static_assert(FLT_EVAL_METHOD == 0, "float expressions must not be widened");
