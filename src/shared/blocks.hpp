#pragma once
// The shared state blocks of a run: plain structs, one instance each in the
// run's context (run_context.hpp), that exist for the whole run. Members are
// in their historical order; arrays are 1-based with the first index varying
// fastest.
#include <cstdint>

#include "constants.hpp"
#include "farray.hpp"
#include "text.hpp"

// Constants of the run; read by every angle conversion. PI is one unit in
// the last place above the float nearest to pi: the analysis reads this
// value, never a library constant.
struct ConstantsBlock {
  float RADDEG = angles::RADDEG;
  float PI = angles::PI;
};

// Written by the run driver from the parameters file; read by the starting
// tensors (INDX) and the generator skip (ISEED).
struct TirazBlock {
  std::int32_t ISEED = 0;
  std::int32_t INDX = 0;
};

// Written by the run driver: the number of best-fitting data in the misfit.
struct IndBlock {
  std::int32_t IND = 0;
};

// Written by the selection reader: selection mode and data echo switch.
struct EeetcBlock {
  std::int32_t ISEL = 0;
  std::int32_t IECHO = 0;
};

// Written by the selection reader: the selection list.
struct EeetBlock {
  std::int32_t NLIST = 0;
  FArray<std::int32_t, capacity::SELECTION> LIST{};
};

// Written by the data-file reader: slip vectors, downward plane normals and
// the number of kept data.
struct TirBlock {
  FArray<float, capacity::DATA, 3> STRIE{};
  FArray<float, capacity::DATA, 3> NORMAL{};
  std::int32_t NDATA = 0;
};

// Written by the data-file reader: datum numbers as given in the data file.
struct Modi1Block {
  FArray<std::int32_t, capacity::DATA> NUM{};
};

// Written by the data-file reader: the title of the data file.
struct Modi2Block {
  Text<80> TITRE;
};

// Written by the tensor routines: reduced tensor, principal axes (row k is
// the axis of SIGMA(k)) and principal values.
struct MecBlock {
  FArray<float, 3, 3> T{};
  FArray<float, 3, 3> A{};
  FArray<float, 3> SIGMA{};
};

// Written by the tensor derivatives (the run driver edits G in the last
// stage): axis derivatives, parameter metric, value derivatives, tensor
// derivatives.
struct MecdBlock {
  FArray<float, 3, 3, 3> DA{};
  FArray<float, 4, 4> G{};
  FArray<float, 3> DSIGMA{};
  FArray<float, 3, 3, 4> DT{};
};

// Written by the misfit: deviation of every datum and their ranking.
struct TabBlock {
  FArray<float, capacity::DATA> ECART{};
  FArray<std::int32_t, capacity::DATA> IORD{};
};

// Written by the run driver (KMAX, NPAR) and the minimiser (K).
struct IopBlock {
  std::int32_t K = 0;
  std::int32_t KMAX = 0;
  std::int32_t NPAR = 0;
};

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

// The generator's state: X = i1*4096^2 + i2*4096 + i3, starting at the
// multiplier (generator.cpp).
struct RandomBlock {
  std::int32_t i1 = 3823;
  std::int32_t i2 = 4006;
  std::int32_t i3 = 2903;
};

// Written by the parameters reader from the principal-axes record (INDX 2 to
// 5); read by every draw of the starting tensor.
struct ChosenAxesBlock {
  std::int32_t DIR1 = 0;
  std::int32_t PEND1 = 0;
  std::int32_t DIR3 = 0;
  std::int32_t PEND3 = 0;
};

// Every real of the analysis is evaluated in single precision.
#include <cfloat>
static_assert(FLT_EVAL_METHOD == 0, "float expressions must not be widened");
