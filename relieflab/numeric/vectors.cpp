/*
 * Arithmetic on the fixed-capacity vector and matrix records: each routine takes its operands by
 * value, loops 1-based over the active block clipped to max_dim, and writes into a fresh
 * zero-initialized record, so entries outside that block stay 0. Subtraction is addition of the
 * second operand scaled by -1.0. Only vec_dot and mat_mul_vec compare sizes; the other routines
 * take the sizes of their first operand. mat_invert alone works in place, by Gauss-Jordan
 * elimination whose row interchanges it records and undoes at the end.
 */
#include "numeric/vectors.h"

#include <cmath>
#include <utility>

namespace relieflab {

namespace {

// Clamps a stored dimension, which a uint8_t allows up to 255, to max_dim so no loop runs past
// elems: 12 gives 10, 3 gives 3.
int active_size(std::uint8_t n) { return n < max_dim ? n : max_dim; }

}  // namespace

fixed_vector make_vector(std::uint8_t count, double x1, double x2) {
    fixed_vector v;
    v.count = count;
    v(1) = x1;
    v(2) = x2;
    return v;
}

double sqr(double x) { return x * x; }

double vec_norm(fixed_vector v) {
    double sum = 0.0;
    for (int i = 1; i <= active_count(v); ++i) sum = sum + sqr(v(i));
    return std::sqrt(sum);
}

fixed_vector vec_scale(fixed_vector v, double s) {
    fixed_vector r;
    r.count = v.count;
    for (int i = 1; i <= active_count(v); ++i) r(i) = v(i) * s;
    return r;
}

fixed_vector vec_add(fixed_vector a, fixed_vector b) {
    fixed_vector r;
    // The result takes a's count and b is read over the same range; b's own count is not
    // consulted.
    r.count = a.count;
    for (int i = 1; i <= active_count(a); ++i) r(i) = a(i) + b(i);
    return r;
}

fixed_vector vec_sub(fixed_vector a, fixed_vector b) { return vec_add(a, vec_scale(b, -1.0)); }

double vec_dot(fixed_vector a, fixed_vector b) {
    if (a.count != b.count) return 0.0;
    double sum = 0.0;
    for (int i = 1; i <= active_count(a); ++i) sum = sum + a(i) * b(i);
    return sum;
}

fixed_matrix vec_outer(fixed_vector u, fixed_vector v) {
    fixed_matrix r;
    r.rows = r.cols = u.count;
    for (int i = 1; i <= active_count(u); ++i)
        for (int j = 1; j <= active_count(u); ++j) r(i, j) = u(i) * v(j);
    return r;
}

fixed_matrix mat_identity(std::uint8_t n) {
    fixed_matrix r;
    r.rows = r.cols = n;
    for (int i = 1; i <= active_size(n); ++i) r(i, i) = 1.0;
    return r;
}

fixed_matrix mat_scale(fixed_matrix m, double s) {
    fixed_matrix r;
    r.rows = m.rows;
    r.cols = m.cols;
    for (int i = 1; i <= active_size(m.rows); ++i)
        for (int j = 1; j <= active_size(m.cols); ++j) r(i, j) = m(i, j) * s;
    return r;
}

fixed_matrix mat_add(fixed_matrix a, fixed_matrix b) {
    fixed_matrix r;
    r.rows = a.rows;
    r.cols = a.cols;
    for (int i = 1; i <= active_size(a.rows); ++i)
        for (int j = 1; j <= active_size(a.cols); ++j) r(i, j) = a(i, j) + b(i, j);
    return r;
}

fixed_matrix mat_sub(fixed_matrix a, fixed_matrix b) { return mat_add(a, mat_scale(b, -1.0)); }

fixed_vector mat_mul_vec(fixed_matrix m, fixed_vector v) {
    fixed_vector r;
    if (m.cols != v.count) return r;
    r.count = m.rows;
    for (int i = 1; i <= active_size(m.rows); ++i) {
        double sum = 0.0;
        for (int j = 1; j <= active_size(m.cols); ++j) sum = sum + m(i, j) * v(j);
        r(i) = sum;
    }
    return r;
}

fixed_matrix mat_mul(fixed_matrix a, fixed_matrix b) {
    fixed_matrix r;
    r.rows = a.rows;
    r.cols = b.cols;
    for (int i = 1; i <= active_size(a.rows); ++i)
        for (int j = 1; j <= active_size(b.cols); ++j) {
            double sum = 0.0;
            for (int k = 1; k <= active_size(a.cols); ++k) sum = sum + a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

void mat_invert(fixed_matrix& m, double& det, bool& singular) {
    const int n = active_size(m.cols);
    int perm[max_dim + 1] = {};
    double sign = 1.0;
    det = 1.0;
    singular = false;
    for (int k = 1; k <= n; ++k) {
        // singular is set before the pivot search so that the early return below leaves it true;
        // it is cleared once a pivot is found.
        singular = true;
        int pivot_row = k;
        while (pivot_row <= n && m(pivot_row, k) == 0.0) ++pivot_row;
        if (pivot_row > n) return;

        for (int j = 1; j <= n; ++j) std::swap(m(k, j), m(pivot_row, j));
        perm[k] = pivot_row;
        // The pivot cell now holds 1/p and row k is scaled by it; the elimination below then fills
        // column k with -m(i, k)/p, the in-place form of Gauss-Jordan.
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
    // Each row interchange of the elimination is a column interchange of the inverse, undone from
    // the last column back, and each real interchange flips the determinant's sign. For [[0, 2],
    // [3, 0]]: column 1 pivots on row 2, det becomes 3 then 6, one interchange makes it -6, and
    // the swapped columns give [[0, 1/3], [1/2, 0]].
    for (int k = n; k >= 1; --k) {
        if (perm[k] == k) continue;
        sign = -sign;
        for (int i = 1; i <= n; ++i) std::swap(m(i, k), m(i, perm[k]));
    }
    det = det * sign;
}

}  // namespace relieflab
