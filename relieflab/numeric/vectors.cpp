#include "numeric/vectors.h"

#include <cmath>
#include <utility>

namespace relieflab {

namespace {

int ActiveSize(std::uint8_t n) { return n < MaxDim ? n : MaxDim; }

}  // namespace

TVector MakeVector(std::uint8_t count, double x1, double x2) {
    TVector v;
    v.Count = count;
    v(1) = x1;
    v(2) = x2;
    return v;
}

double Sqr(double x) { return x * x; }

double VecNorm(TVector v) {
    double sum = 0.0;
    for (int i = 1; i <= ActiveCount(v); ++i) sum = sum + Sqr(v(i));
    return std::sqrt(sum);
}

TVector VecScale(TVector v, double s) {
    TVector r;
    r.Count = v.Count;
    for (int i = 1; i <= ActiveCount(v); ++i) r(i) = v(i) * s;
    return r;
}

TVector VecAdd(TVector a, TVector b) {
    TVector r;
    r.Count = a.Count;
    for (int i = 1; i <= ActiveCount(a); ++i) r(i) = a(i) + b(i);
    return r;
}

TVector VecSub(TVector a, TVector b) { return VecAdd(a, VecScale(b, -1.0)); }

double VecDot(TVector a, TVector b) {
    if (a.Count != b.Count) return 0.0;
    double sum = 0.0;
    for (int i = 1; i <= ActiveCount(a); ++i) sum = sum + a(i) * b(i);
    return sum;
}

TMatrix VecOuter(TVector u, TVector v) {
    TMatrix r;
    r.Rows = r.Cols = u.Count;
    for (int i = 1; i <= ActiveCount(u); ++i)
        for (int j = 1; j <= ActiveCount(u); ++j) r(i, j) = u(i) * v(j);
    return r;
}

TMatrix MatIdentity(std::uint8_t n) {
    TMatrix r;
    r.Rows = r.Cols = n;
    for (int i = 1; i <= ActiveSize(n); ++i) r(i, i) = 1.0;
    return r;
}

TMatrix MatScale(TMatrix m, double s) {
    TMatrix r;
    r.Rows = m.Rows;
    r.Cols = m.Cols;
    for (int i = 1; i <= ActiveSize(m.Rows); ++i)
        for (int j = 1; j <= ActiveSize(m.Cols); ++j) r(i, j) = m(i, j) * s;
    return r;
}

TMatrix MatAdd(TMatrix a, TMatrix b) {
    TMatrix r;
    r.Rows = a.Rows;
    r.Cols = a.Cols;
    for (int i = 1; i <= ActiveSize(a.Rows); ++i)
        for (int j = 1; j <= ActiveSize(a.Cols); ++j) r(i, j) = a(i, j) + b(i, j);
    return r;
}

TMatrix MatSub(TMatrix a, TMatrix b) { return MatAdd(a, MatScale(b, -1.0)); }

TVector MatMulVec(TMatrix m, TVector v) {
    TVector r;
    if (m.Cols != v.Count) return r;
    r.Count = m.Rows;
    for (int i = 1; i <= ActiveSize(m.Rows); ++i) {
        double sum = 0.0;
        for (int j = 1; j <= ActiveSize(m.Cols); ++j) sum = sum + m(i, j) * v(j);
        r(i) = sum;
    }
    return r;
}

TMatrix MatMul(TMatrix a, TMatrix b) {
    TMatrix r;
    r.Rows = a.Rows;
    r.Cols = b.Cols;
    for (int i = 1; i <= ActiveSize(a.Rows); ++i)
        for (int j = 1; j <= ActiveSize(b.Cols); ++j) {
            double sum = 0.0;
            for (int k = 1; k <= ActiveSize(a.Cols); ++k) sum = sum + a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

void MatInvert(TMatrix& m, double& det, bool& singular) {
    const int n = ActiveSize(m.Cols);
    int perm[MaxDim + 1] = {};
    double sign = 1.0;
    det = 1.0;
    singular = false;
    for (int k = 1; k <= n; ++k) {
        singular = true;
        int pivotRow = k;
        while (pivotRow <= n && m(pivotRow, k) == 0.0) ++pivotRow;
        if (pivotRow > n) return;

        for (int j = 1; j <= n; ++j) std::swap(m(k, j), m(pivotRow, j));
        perm[k] = pivotRow;
        m(k, k) = 1.0 / m(k, k);
        for (int j = 1; j <= n; ++j)
            if (j != k) m(k, j) = m(k, j) * m(k, k);
        singular = false;

        for (int i = 1; i <= n; ++i) {
            if (i == k) continue;
            const double t = -m(i, k);
            m(i, k) = 0.0;
            for (int j = 1; j <= n; ++j) m(i, j) = m(i, j) + t * m(k, j);
        }
        det = det / m(k, k);  // multiplies det by the pivot
    }
    for (int k = n; k >= 1; --k) {
        if (perm[k] == k) continue;
        sign = -sign;
        for (int i = 1; i <= n; ++i) std::swap(m(i, k), m(i, perm[k]));
    }
    det = det * sign;
}

}  // namespace relieflab
