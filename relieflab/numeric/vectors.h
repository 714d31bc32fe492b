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
// v(i) == v.elems[i - 1], entry (i, j) of a matrix is m(i, j).
// Sums (norms, dot products, matrix products) are accumulated in a double
// rounded after each addition.

#include <cstdint>

namespace relieflab {

constexpr int max_dim = 10;

struct fixed_vector {
    std::uint8_t count = 0;      // elements in use, 0..max_dim
    double elems[max_dim] = {};  // element i lives in elems[i - 1]

    double& operator()(int i) { return elems[i - 1]; }
    double operator()(int i) const { return elems[i - 1]; }
};

struct fixed_matrix {
    std::uint8_t cols = 0;                // columns in use
    std::uint8_t rows = 0;                // rows in use
    double elems[max_dim][max_dim] = {};  // entry (i, j) lives in elems[i - 1][j - 1]

    double& operator()(int i, int j) { return elems[i - 1][j - 1]; }
    double operator()(int i, int j) const { return elems[i - 1][j - 1]; }
};

// The number of elements an operation may touch: count, never above max_dim.
inline int active_count(const fixed_vector& v) { return v.count < max_dim ? v.count : max_dim; }

// Vector with count = count, elements 1 and 2 = x1, x2, the rest 0.
fixed_vector make_vector(std::uint8_t count, double x1, double x2);

double sqr(double x);                                    // x*x rounded to double
double vec_norm(fixed_vector v);                         // Euclidean norm of elements 1..count; 0 for count 0
fixed_vector vec_scale(fixed_vector v, double s);        // each element times s
fixed_vector vec_add(fixed_vector a, fixed_vector b);    // element-wise sum over count of a
fixed_vector vec_sub(fixed_vector a, fixed_vector b);    // a + (b scaled by -1.0)
double vec_dot(fixed_vector a, fixed_vector b);          // 0.0 when the counts differ
fixed_matrix vec_outer(fixed_vector u, fixed_vector v);  // n x n matrix u v^T, n = count of u

fixed_matrix mat_identity(std::uint8_t n);
fixed_matrix mat_scale(fixed_matrix m, double s);
fixed_matrix mat_add(fixed_matrix a, fixed_matrix b);  // element-wise over the rows x cols block of a
fixed_matrix mat_sub(fixed_matrix a, fixed_matrix b);  // a + (b scaled by -1.0)
// m v when m.cols == v.count, otherwise a vector with count 0.
fixed_vector mat_mul_vec(fixed_matrix m, fixed_vector v);
// a b with rows of a and cols of b; the inner dimension is cols of a.
fixed_matrix mat_mul(fixed_matrix a, fixed_matrix b);

// In-place Gauss-Jordan inversion of the n x n block, n = m.cols, with row
// interchanges. The pivot of column k is the first entry at or below the
// diagonal that is exactly nonzero (not the largest one). On success m holds
// the inverse, det the determinant and singular is false. When a column has
// no nonzero pivot candidate the routine returns at once with singular true;
// m and det then hold partial results.
void mat_invert(fixed_matrix& m, double& det, bool& singular);

}  // namespace relieflab
