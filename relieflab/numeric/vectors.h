#pragma once
// Fixed-capacity vectors and square matrices of doubles.
//
// Points, directions, gradients and Hessians are plain value records that
// need no heap: every operation takes its operands by value and builds its
// result in a fresh record, so a caller may pass the same value as both
// operands and store the result over one of them. Elements outside the
// active block of every result are 0.
//
// Indices are 1-based as in the mathematics: element i of a vector is
// v(i) == v.Elems[i - 1], entry (i, j) of a matrix is m(i, j).
// Sums (norms, dot products, matrix products) are accumulated in a double
// rounded after each addition.

#include <cstdint>

namespace relieflab {

constexpr int MaxDim = 10;

struct TVector {
    std::uint8_t Count = 0;     // elements in use, 0..MaxDim
    double Elems[MaxDim] = {};  // element i lives in Elems[i - 1]

    double& operator()(int i) { return Elems[i - 1]; }
    double operator()(int i) const { return Elems[i - 1]; }
};

struct TMatrix {
    std::uint8_t Cols = 0;              // columns in use
    std::uint8_t Rows = 0;              // rows in use
    double Elems[MaxDim][MaxDim] = {};  // entry (i, j) lives in Elems[i - 1][j - 1]

    double& operator()(int i, int j) { return Elems[i - 1][j - 1]; }
    double operator()(int i, int j) const { return Elems[i - 1][j - 1]; }
};

// The number of elements an operation may touch: Count, never above MaxDim.
inline int ActiveCount(const TVector& v) { return v.Count < MaxDim ? v.Count : MaxDim; }

// Vector with Count = count, elements 1 and 2 = x1, x2, the rest 0.
TVector MakeVector(std::uint8_t count, double x1, double x2);

double Sqr(double x);                    // x*x rounded to double
double VecNorm(TVector v);               // Euclidean norm of elements 1..Count; 0 for Count 0
TVector VecScale(TVector v, double s);   // each element times s
TVector VecAdd(TVector a, TVector b);    // element-wise sum over Count of a
TVector VecSub(TVector a, TVector b);    // a + (b scaled by -1.0)
double VecDot(TVector a, TVector b);     // 0.0 when the counts differ
TMatrix VecOuter(TVector u, TVector v);  // n x n matrix u v^T, n = Count of u

TMatrix MatIdentity(std::uint8_t n);
TMatrix MatScale(TMatrix m, double s);
TMatrix MatAdd(TMatrix a, TMatrix b);  // element-wise over the Rows x Cols block of a
TMatrix MatSub(TMatrix a, TMatrix b);  // a + (b scaled by -1.0)
// m v when m.Cols == v.Count, otherwise a vector with Count 0.
TVector MatMulVec(TMatrix m, TVector v);
// a b with Rows of a and Cols of b; the inner dimension is Cols of a.
TMatrix MatMul(TMatrix a, TMatrix b);

// In-place Gauss-Jordan inversion of the n x n block, n = m.Cols, with row
// interchanges. The pivot of column k is the first entry at or below the
// diagonal that is exactly nonzero (not the largest one). On success m holds
// the inverse, det the determinant and singular is false. When a column has
// no nonzero pivot candidate the routine returns at once with singular true;
// m and det then hold partial results.
void MatInvert(TMatrix& m, double& det, bool& singular);

}  // namespace relieflab
