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

namespace {

struct Matrix {
  float* a;
  int ld;
  float& operator()(int i, int j) const { return a[(i - 1) + ld * (j - 1)]; }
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

}  // namespace

void SVDY(int NM, int NV, int MR, int NC, int WITHU, int WITHV, float& EPS, float TOL, float* WS,
          float* SUPD, float* AU, float* VS) {
  const Matrix u{AU, NM};
  const Matrix v{VS, NV};
  float* const q = WS - 1;    // q[1..NC]
  float* const e = SUPD - 1;  // e[1..NC]
  const int m = MR;
  const int n = NC;
  int l = 1;
  float c, f, g, h, s, x, y, z;

  // Householder reduction to bidiagonal form.
  g = 0.0f;
  x = 0.0f;
  for (int i = 1; i <= n; ++i) {
    e[i] = g;
    s = 0.0f;
    l = i + 1;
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
    q[i] = g;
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
      for (int j = l; j <= n; ++j) e[j] = u(i, j) / h;
      for (int j = l; j <= m; ++j) {
        s = 0.0f;
        for (int k = l; k <= n; ++k) s = s + u(j, k) * u(i, k);
        for (int k = l; k <= n; ++k) u(j, k) = u(j, k) + s * e[k];
      }
    }
    y = std::fabs(q[i]) + std::fabs(e[i]);
    if (y > x) x = y;
  }

  // Accumulation of the right-hand transformations.
  if (WITHV == 1) {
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
      g = e[i];
      l = i;
    }
  }

  // Accumulation of the left-hand transformations. Rows below MR are outside
  // the matrix and never written.
  if (WITHU == 1) {
    for (int i = n; i >= 1; --i) {
      l = i + 1;
      g = q[i];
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

  // Diagonalisation of the bidiagonal form.
  EPS = EPS * x;
  const float eps = EPS;
  for (int k = n; k >= 1; --k) {
    for (;;) {
      // Test for splitting.
      bool cancel = false;
      for (l = k; l >= 1; --l) {
        if (small(e[l], eps)) break;
        if (small(q[l - 1], eps)) {
          cancel = true;
          break;
        }
      }
      // Cancellation of e(l), l > 1.
      if (cancel) {
        c = 0.0f;
        s = 1.0f;
        const int l1 = l - 1;
        for (int i = l; i <= k; ++i) {
          f = s * e[i];
          e[i] = c * e[i];
          if (small(f, eps)) break;
          g = q[i];
          h = std::sqrt(f * f + g * g);
          q[i] = h;
          c = g / h;
          s = -f / h;
          if (WITHU == 1) {
            for (int j = 1; j <= m; ++j) {
              y = u(j, l1);
              z = u(j, i);
              u(j, l1) = y * c + z * s;
              u(j, i) = -y * s + z * c;
            }
          }
        }
      }
      // Test for convergence.
      z = q[k];
      if (l == k) break;
      // Shift from the trailing 2 × 2 block.
      x = q[l];
      y = q[k - 1];
      g = e[k - 1];
      h = e[k];
      f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
      g = std::sqrt(f * f + 1.0f);
      f = ((x - z) * (x + z) + h * (y / (f < 0.0f ? f - g : f + g) - h)) / x;
      // Next QR transformation.
      c = 1.0f;
      s = 1.0f;
      for (int i = l + 1; i <= k; ++i) {
        g = e[i];
        y = q[i];
        h = s * g;
        g = c * g;
        z = std::sqrt(f * f + h * h);
        e[i - 1] = z;
        turn(f, h, z, c, s);
        f = x * c + g * s;
        g = -x * s + g * c;
        h = y * s;
        y = y * c;
        if (WITHV == 1) {
          for (int j = 1; j <= n; ++j) {
            x = v(j, i - 1);
            z = v(j, i);
            v(j, i - 1) = x * c + z * s;
            v(j, i) = -x * s + z * c;
          }
        }
        z = std::sqrt(f * f + h * h);
        q[i - 1] = z;
        turn(f, h, z, c, s);
        f = c * g + s * y;
        x = -s * g + c * y;
        if (WITHU == 1) {
          for (int j = 1; j <= m; ++j) {
            y = u(j, i - 1);
            z = u(j, i);
            u(j, i - 1) = y * c + z * s;
            u(j, i) = -y * s + z * c;
          }
        }
      }
      e[l] = 0.0f;
      e[k] = f;
      q[k] = x;
    }
    // Convergence: q(k) made non-negative.
    if (z < 0.0f) {
      q[k] = -z;
      if (WITHV == 1) {
        for (int j = 1; j <= n; ++j) v(j, k) = -v(j, k);
      }
    }
  }

  // Selection sort into non-increasing order, columns of U and V alongside.
  for (int i = 1; i <= n - 1; ++i) {
    int big = i;
    for (int j = i + 1; j <= n; ++j) {
      if (q[j] > q[big]) big = j;
    }
    if (big == i) continue;
    const float t = q[i];
    q[i] = q[big];
    q[big] = t;
    for (int j = 1; j <= m; ++j) {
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
