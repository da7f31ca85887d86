// Singular value decomposition by Householder bidiagonalisation and
// implicitly shifted QR steps (Golub and Reinsch, 1970 form), in single
// precision.
//
//   A = U·diag(q)·Vᵀ,  A: MR × NC in AU,  q = WS,  e = SUPD (superdiagonal).
//
// Householder step on column i (row i likewise right of the diagonal):
//   s = Σ u(j,i)², skipped (element 0) when s < TOL; else
//   g = −√s if f = u(i,i) > 0, +√s otherwise; h = f·g − s; u(i,i) = f − g;
//   every later column gets u(·,j) += (s_j/h)·u(·,i), s_j = Σ u(k,i)·u(k,j).
// Diagonalisation for k = NC..1: split where |e(l)| ≤ EPS·x, cancel e(l)
// when |q(l−1)| ≤ EPS·x, otherwise a QR step shifted by the eigenvalue of
// the trailing 2 × 2 block nearer q(k)², until e(k) ≤ EPS·x; x is the
// largest |q(i)| + |e(i)| of the bidiagonal form.
#include "search/svd.hpp"

#include <cmath>

#include "shared/farray.hpp"

namespace search {

namespace {

// Column-major matrix seen with 1-based indices: (i, j) is row i of column j.
struct Matrix {
  float* a;
  int ld;    // leading dimension
  int cols;  // number of columns
  float& operator()(int i, int j) const {
    QUENOR_BOUNDS(i >= 1 && i <= ld && j >= 1 && j <= cols);
    return a[(i - 1) + ld * (j - 1)];
  }
};

// Vector seen with 1-based indices. The base pointer is the first element and
// the shift is made on the index, so that no pointer outside the array is
// ever formed.
struct Vector {
  float* a;
  int size;
  float& operator()(int i) const {
    QUENOR_BOUNDS(i >= 1 && i <= size);
    return a[i - 1];
  }
};

// The decomposition being formed, shared by the phases.
struct Decomposition {
  Matrix u;  // A on entry, then the Householder vectors, then U (MR × NC)
  Matrix v;  // V (NC × NC)
  Vector q;  // diagonal of the bidiagonal form, then the singular values
  Vector e;  // superdiagonal: e(i) couples q(i − 1) and q(i); e(1) = 0
  int m;     // rows of A (MR)
  int n;     // columns of A (NC)
  bool withU;
  bool withV;
};

// |v| ≤ EPS for a finite v; a value that is not a number also counts as
// small, so that a matrix holding one cannot keep the QR steps turning.
bool small(float v, float eps) { return !(std::fabs(v) > eps); }

// Rotation c = f/z, s = h/z of a QR step, z = √(f² + h²). When both f and h
// vanish (a zero diagonal element reached the position being formed) the
// rotation is the identity; the next splitting test then cancels at that
// zero instead of dividing 0 by 0.
void turn(float f, float h, float z, float& c, float& s) {
  if (z == 0.0f) {
    c = 1.0f;
    s = 0.0f;
    return;
  }
  c = f / z;
  s = h / z;
}

// Householder reduction to bidiagonal form: a reflection from the left
// clears column i below the diagonal (leaving q(i)), one from the right
// clears row i beyond the superdiagonal (leaving e(i + 1)). The vectors of
// the reflections stay in u, the left one in column i from row i down, the
// right one in row i from column i + 1 on. Returns x, the largest
// |q(i)| + |e(i)|, the scale of the convergence tolerance.
float bidiagonalise(const Decomposition& d, float TOL) {
  const Matrix& u = d.u;
  const Vector& q = d.q;
  const Vector& e = d.e;
  const int m = d.m;
  const int n = d.n;
  float f, g, h, s, y;
  float x = 0.0f;
  g = 0.0f;
  for (int i = 1; i <= n; ++i) {
    e(i) = g;
    s = 0.0f;
    const int l = i + 1;
    for (int j = i; j <= m; ++j) s = s + u(j, i) * u(j, i);
    if (i > m || s < TOL) {
      g = 0.0f;
    } else {
      f = u(i, i);
      g = f > 0.0f ? -std::sqrt(s) : std::sqrt(s);
      h = f * g - s;
      u(i, i) = f - g;
      for (int j = l; j <= n; ++j) {
        s = 0.0f;
        for (int k = i; k <= m; ++k) s = s + u(k, i) * u(k, j);
        f = s / h;
        for (int k = i; k <= m; ++k) u(k, j) = u(k, j) + f * u(k, i);
      }
    }
    q(i) = g;
    s = 0.0f;
    if (i <= m) {
      for (int j = l; j <= n; ++j) s = s + u(i, j) * u(i, j);
    }
    if (i == n || i > m || s < TOL) {
      g = 0.0f;
    } else {
      f = u(i, i + 1);
      g = f > 0.0f ? -std::sqrt(s) : std::sqrt(s);
      h = f * g - s;
      u(i, i + 1) = f - g;
      for (int j = l; j <= n; ++j) e(j) = u(i, j) / h;
      for (int j = l; j <= m; ++j) {
        s = 0.0f;
        for (int k = l; k <= n; ++k) s = s + u(j, k) * u(i, k);
        for (int k = l; k <= n; ++k) u(j, k) = u(j, k) + s * e(k);
      }
    }
    y = std::fabs(q(i)) + std::fabs(e(i));
    if (y > x) x = y;
  }
  return x;
}

// Accumulation of the right-hand transformations: V is built from the
// identity by applying the row reflections stored in u, last row first;
// g = e(i + 1) is the superdiagonal element the reflection of row i left
// (0 beyond the last column, where there is none).
void accumulateRight(const Decomposition& d) {
  const Matrix& u = d.u;
  const Matrix& v = d.v;
  const int n = d.n;
  float g = 0.0f;
  float h, s;
  int l = n + 1;
  for (int i = n; i >= 1; --i) {
    if (g != 0.0f) {
      h = u(i, i + 1) * g;
      for (int j = l; j <= n; ++j) v(j, i) = u(i, j) / h;
      for (int j = l; j <= n; ++j) {
        s = 0.0f;
        for (int k = l; k <= n; ++k) s = s + u(i, k) * v(k, j);
        for (int k = l; k <= n; ++k) v(k, j) = v(k, j) + s * v(k, i);
      }
    }
    for (int j = l; j <= n; ++j) {
      v(i, j) = 0.0f;
      v(j, i) = 0.0f;
    }
    v(i, i) = 1.0f;
    g = d.e(i);
    l = i;
  }
}

// Accumulation of the left-hand transformations: U is built in place of the
// column reflections stored in u, last column first; a column whose
// reflection was skipped (q(i) = 0) becomes a unit column. Rows below MR are
// outside the matrix and never written.
void accumulateLeft(const Decomposition& d) {
  const Matrix& u = d.u;
  const int m = d.m;
  const int n = d.n;
  float f, g, h, s;
  for (int i = n; i >= 1; --i) {
    const int l = i + 1;
    g = d.q(i);
    if (i <= m) {
      for (int j = l; j <= n; ++j) u(i, j) = 0.0f;
    }
    if (g != 0.0f) {
      h = u(i, i) * g;
      for (int j = l; j <= n; ++j) {
        s = 0.0f;
        for (int k = l; k <= m; ++k) s = s + u(k, i) * u(k, j);
        f = s / h;
        for (int k = i; k <= m; ++k) u(k, j) = u(k, j) + f * u(k, i);
      }
      for (int j = i; j <= m; ++j) u(j, i) = u(j, i) / g;
    } else {
      for (int j = i; j <= m; ++j) u(j, i) = 0.0f;
    }
    if (i <= m) u(i, i) = u(i, i) + 1.0f;
  }
}

// Where the bidiagonal block ending at row k splits.
struct Split {
  int l;        // first row of the unreduced block q(l..k)
  bool cancel;  // q(l − 1) is negligible: e(l) must be cancelled first
};

// Test for splitting: walking up from k, the block starts at the first l
// whose e(l) is negligible, or just below a negligible q(l − 1). Since e(1)
// is 0 the walk stops at l = 1 at the latest.
Split splitAt(const Decomposition& d, int k, float eps) {
  int l;
  for (l = k; l >= 1; --l) {
    if (small(d.e(l), eps)) break;
    if (small(d.q(l - 1), eps)) return {l, true};
  }
  return {l, false};
}

// Cancellation of e(l), l > 1, when q(l − 1) is negligible: rotations from
// the left between row l − 1 and rows l..k carry e(l) down the block until
// what remains of it is negligible.
void cancel(const Decomposition& d, int l, int k, float eps) {
  const Matrix& u = d.u;
  const Vector& q = d.q;
  const Vector& e = d.e;
  float c, f, g, h, s, y, z;
  c = 0.0f;
  s = 1.0f;
  const int l1 = l - 1;
  for (int i = l; i <= k; ++i) {
    f = s * e(i);
    e(i) = c * e(i);
    if (small(f, eps)) break;
    g = q(i);
    h = std::sqrt(f * f + g * g);
    q(i) = h;
    c = g / h;
    s = -f / h;
    if (d.withU) {
      for (int j = 1; j <= d.m; ++j) {
        y = u(j, l1);
        z = u(j, i);
        u(j, l1) = y * c + z * s;
        u(j, i) = -y * s + z * c;
      }
    }
  }
}

// One QR step on the block q(l..k): the shift is the eigenvalue of the
// trailing 2 × 2 block of BᵀB nearer q(k)², and the bulge it makes is chased
// down the block by alternate right (columns of V) and left (columns of U)
// rotations, which shrinks e(k).
void qrStep(const Decomposition& d, int l, int k) {
  const Matrix& u = d.u;
  const Matrix& v = d.v;
  const Vector& q = d.q;
  const Vector& e = d.e;
  float c, f, g, h, s, x, y, z;
  // Shift from the trailing 2 × 2 block.
  z = q(k);
  x = q(l);
  y = q(k - 1);
  g = e(k - 1);
  h = e(k);
  f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
  g = std::sqrt(f * f + 1.0f);
  f = ((x - z) * (x + z) + h * (y / (f < 0.0f ? f - g : f + g) - h)) / x;
  // Next QR transformation.
  c = 1.0f;
  s = 1.0f;
  for (int i = l + 1; i <= k; ++i) {
    g = e(i);
    y = q(i);
    h = s * g;
    g = c * g;
    z = std::sqrt(f * f + h * h);
    e(i - 1) = z;
    turn(f, h, z, c, s);
    f = x * c + g * s;
    g = -x * s + g * c;
    h = y * s;
    y = y * c;
    if (d.withV) {
      for (int j = 1; j <= d.n; ++j) {
        x = v(j, i - 1);
        z = v(j, i);
        v(j, i - 1) = x * c + z * s;
        v(j, i) = -x * s + z * c;
      }
    }
    z = std::sqrt(f * f + h * h);
    q(i - 1) = z;
    turn(f, h, z, c, s);
    f = c * g + s * y;
    x = -s * g + c * y;
    if (d.withU) {
      for (int j = 1; j <= d.m; ++j) {
        y = u(j, i - 1);
        z = u(j, i);
        u(j, i - 1) = y * c + z * s;
        u(j, i) = -y * s + z * c;
      }
    }
  }
  e(l) = 0.0f;
  e(k) = f;
  q(k) = x;
}

// Diagonalisation of the bidiagonal form, the last singular value first: for
// each k, QR steps on the unreduced block ending at k (after cancelling its
// top coupling if needed) until it is one element long, that is e(k) is
// negligible; q(k) has then converged and is made non-negative, the column
// of V changing sign with it.
void diagonalise(const Decomposition& d, float eps) {
  for (int k = d.n; k >= 1; --k) {
    for (;;) {
      const Split split = splitAt(d, k, eps);
      if (split.cancel) cancel(d, split.l, k, eps);
      // Test for convergence.
      if (split.l == k) break;
      qrStep(d, split.l, k);
    }
    const float z = d.q(k);
    if (z < 0.0f) {
      d.q(k) = -z;
      if (d.withV) {
        for (int j = 1; j <= d.n; ++j) d.v(j, k) = -d.v(j, k);
      }
    }
  }
}

// Selection sort of the singular values into non-increasing order, the
// columns of U and V exchanged alongside.
void sortDescending(const Decomposition& d) {
  const Matrix& u = d.u;
  const Matrix& v = d.v;
  const Vector& q = d.q;
  const int n = d.n;
  for (int i = 1; i <= n - 1; ++i) {
    int big = i;
    for (int j = i + 1; j <= n; ++j) {
      if (q(j) > q(big)) big = j;
    }
    if (big == i) continue;
    const float t = q(i);
    q(i) = q(big);
    q(big) = t;
    for (int j = 1; j <= d.m; ++j) {
      const float w = u(j, i);
      u(j, i) = u(j, big);
      u(j, big) = w;
    }
    for (int j = 1; j <= n; ++j) {
      const float w = v(j, i);
      v(j, i) = v(j, big);
      v(j, big) = w;
    }
  }
}

}  // namespace

void SVDY(int NM, int NV, int MR, int NC, int WITHU, int WITHV, float& EPS, float TOL, float* WS,
          float* SUPD, float* AU, float* VS) {
  const Decomposition d{
      .u = {AU, NM, NC},
      .v = {VS, NV, NC},
      .q = {WS, NC},
      .e = {SUPD, NC},
      .m = MR,
      .n = NC,
      .withU = WITHU == 1,
      .withV = WITHV == 1,
  };
  const float x = bidiagonalise(d, TOL);
  if (d.withV) accumulateRight(d);
  if (d.withU) accumulateLeft(d);
  EPS = EPS * x;
  diagonalise(d, EPS);
  sortDescending(d);
}

}  // namespace search
