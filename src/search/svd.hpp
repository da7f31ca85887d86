#pragma once

namespace search {
// Singular value decomposition A = U·diag(WS)·VSᵀ of the MR × NC matrix held
// in AU (column-major, leading dimension NM); VS is NC × NC with leading
// dimension NV. On return WS is non-increasing, AU holds U when WITHU = 1 and
// VS holds V when WITHV = 1. EPS is the relative convergence tolerance on
// entry; it is scaled by the largest |WS(i)| + |SUPD(i)| of the bidiagonal
// form and written back. TOL is the Householder tolerance. SUPD (NC reals) is
// work space for the superdiagonal.
void SVDY(int NM, int NV, int MR, int NC, int WITHU, int WITHV, float& EPS, float TOL, float* WS,
          float* SUPD, float* AU, float* VS);

}  // namespace search
