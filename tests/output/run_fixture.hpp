// Result values filled by hand for the output tests: the final tensor of the
// strike-slip example as its report prints it, three data (one without its
// nearest tensor, one whose deviation is not a number), an unbounded error,
// two warnings (one not tied to a line), a Latin-1 title holding a comma.
#pragma once

#include <cmath>
#include <limits>

#include "shared/run_result.hpp"
#include "analysis/regime.hpp"
#include "analysis/shmax.hpp"
#include "verify/findings.hpp"

namespace output_test {

constexpr double kPi = 3.14159265358979323846;

// Fills the block's axes, vectors and tensor T = SUM_k SIGMA(k) a_k a_k^T
// from (azimuth, plunge) of each axis.
inline void setAxes(TensorBlock& b, const float (&az)[3], const float (&pl)[3],
                    const float (&value)[3]) {
  for (int k = 0; k < 3; ++k) {
    b.sigma[k] = {value[k], az[k], pl[k]};
    const double a = static_cast<double>(az[k]) * kPi / 180.0;
    const double p = static_cast<double>(pl[k]) * kPi / 180.0;
    b.axes[k][0] = static_cast<float>(std::cos(p) * std::sin(a));
    b.axes[k][1] = static_cast<float>(std::cos(p) * std::cos(a));
    b.axes[k][2] = static_cast<float>(-std::sin(p));
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum = sum + b.sigma[k].value * b.axes[k][i] * b.axes[k][j];
      b.T[i][j] = sum;
    }
}

inline TensorBlock finalBlock() {
  TensorBlock b;
  b.PSI = 0.95976f;
  b.TETA = 1.5790f;
  b.PHI = 3.0492f;
  b.R = 0.39169f;
  setAxes(b, {35.0f, 220.0f, 125.0f}, {5.3f, 84.7f, 0.5f}, {0.53610f, -0.07221f, -0.46390f});
  b.ratio = 0.39f;
  b.misfitBest = 0.0077f;
  b.misfitAll = 0.0220f;
  return b;
}

inline DatumResult datum(std::int32_t number, const char* label, std::int32_t line,
                         float deviation, std::int32_t rank, bool kept) {
  DatumResult d;
  d.number = number;
  d.label = label;
  d.line = line;
  d.strike = 30;
  d.dip = 60;
  d.dipQuadrant = 'E';
  d.pitch = 10;
  d.pitchQuadrant = 'N';
  d.sense = 'D';
  d.normal[0] = 0.75f;
  d.normal[1] = -0.4330127f;
  d.normal[2] = -0.5f;
  d.slip[0] = 0.8528685f;
  d.slip[1] = 0.4924039f;
  d.slip[2] = -0.1736482f;
  d.deviation = deviation;
  d.rank = rank;
  d.kept = kept;
  return d;
}

// The findings of answer T, filled by hand for the writers' tests (the
// findings themselves are computed and tested in verify): each datum's fit as
// the report gives it, the report's histogram, the calibrated errors when T
// is the four-stage tensor.
inline Findings findingsOf(const RunResult& r, const TensorBlock& t, const std::string& source, double misfit,
                           double meanDeviationDeg) {
  Findings f;
  f.source = source;
  f.tensor = t;
  f.misfit = misfit;
  f.misfitAll = 2 * misfit;
  f.meanDeviationDeg = meanDeviationDeg;
  f.IND = r.inputs.IND;
  f.fourStageMisfit = source == "four-stage search" ? misfit : 2 * misfit;
  for (const DatumResult& d : r.data) f.data.push_back({d.deviation, d.rank, d.kept});
  f.histogram = r.histogram;
  const analysis::Regime regime = analysis::classifyRegime(t);
  f.regimeCode = analysis::regimeCode(regime);
  f.regimeAscii = analysis::regimeAsciiName(regime);
  f.regimeName = analysis::regimeName(regime);
  f.shmaxAzimuth = analysis::shmaxAzimuth(t);
  if (!f.shmaxAzimuth) f.shmaxUndetermined = "the horizontal principal stresses are equal";
  if (source == "four-stage search" && r.errors) f.errors = verify::calibratedErrors(*r.errors);
  return f;
}

// A whole run: draws, stage 2, stage 3, errors from 20 data.
inline RunResult completedRun() {
  const float inf = std::numeric_limits<float>::infinity();
  RunResult r;
  RunInputs& in = r.inputs;
  in.parametersFile = "site.par";
  in.dataFile = "site.dat";
  in.reportFile = "site.txt";
  in.title = "SITE \xC9T\xC9, 3 MESURES";  // Latin-1
  in.ISEL = 1;
  in.IECHO = 0;
  in.LIST = {1, 2, 7};
  in.INDX = 1;
  in.POURC = 90;
  in.NTIR = 200;
  in.ISEED = 12345;
  in.IMP = 0;
  in.IND = 2;
  r.dataRead = 4;

  r.data.push_back(datum(1, "A1 ", 2, 0.05f, 1, true));
  r.data.back().nearest = NearestTensor{0.99f, 0.0025f, {0.5f, -0.25f, 0.125f}, {1.5f, 2.5f, -3.5f},
                                        {0.001f, -0.002f, 0.001f}, {5.8f, 84.2f, 0.9f},
                                        {36.5f, 222.5f, 126.5f}};
  r.data.push_back(datum(2, "B", 3, 0.5f, 3, false));
  r.data.push_back(datum(7, "   ", 9, std::nanf(""), 2, true));

  r.stage1 = DrawStage{{0.9f, 1.5f, 3.0f, 0.4f}, 0.0123f};
  r.stage2Iterations = 6;
  r.stage2 = finalBlock();
  r.stage2->misfitBest = 0.0078f;
  r.stage3 = finalBlock();

  LeastSquaresErrors e;
  e.meanDeviationDeg = 1.23456f;
  e.azimuthDeg[0] = 2.5f;
  e.azimuthDeg[1] = inf;
  e.azimuthDeg[2] = 3.1f;
  e.plungeDeg[0] = 1.0f;
  e.plungeDeg[1] = 4.0f;
  e.plungeDeg[2] = 0.75f;
  e.R = 0.08f;
  e.SMIN = 0.0077f;
  e.N = 20;
  e.singularValues[0] = 6.8725f;
  e.singularValues[1] = 4.2592f;
  e.singularValues[2] = 3.2936f;
  e.singularValues[3] = 0.0f;
  r.errors = e;

  r.histogram.push_back({0, 6, 0.0f, 0.1f, 1, {1}});
  r.histogram.push_back({6, 11, 0.1f, 0.2f, 2, {7}});
  r.warnings.push_back({"site.dat", 4, "datum 2: dip quadrant 'X' is not N, S, E or W", "dip_quadrant_letter", {}});
  r.warnings.push_back({"site.par", 0, "INDX 1: the imposed axes are not read", "", {}});
  r.findings = findingsOf(r, *r.stage3, "four-stage search", 0.0077, 1.23456);
  return r;
}

// A run that stopped before its first stage: inputs and the error only.
inline RunResult failedRun() {
  RunResult r;
  r.inputs.parametersFile = "site.par";
  r.inputs.dataFile = "missing.dat";
  r.exitStatus = 1;
  r.error = "cannot open missing.dat: No such file or directory";
  return r;
}

// INDX 6: the tensor imposed by its angles, no draws, four data only.
inline RunResult imposedRun() {
  RunResult r = completedRun();
  r.inputs.INDX = 6;
  r.inputs.PSI = 0.9f;
  r.inputs.TETA = 1.5f;
  r.inputs.PHI = 3.0f;
  r.inputs.R = 0.4f;
  r.stage1.reset();
  r.imposed = finalBlock();
  r.errors->N = 4;
  return r;
}

}  // namespace output_test
