/*
 * Implements a dense row-major matrix of long doubles addressed from 1, whose in-place operations
 * check the shape, compute, then test the floating-point flags. Element changes mark the cached
 * structure unknown; determinant fills it lazily through classify and uses it to shortcut
 * triangular and diagonal cases. determinant, minor and cofactor recurse into one another, and
 * invert builds its adjugate from cofactors.
 */
#include "algebra/matrix.h"

#include <cmath>
#include <utility>

#include "algebra/float_faults.h"
#include "resources/strings.h"

namespace contourlab {

e_matrix_out_of_bounds::e_matrix_out_of_bounds() : e_matrix(load_string(str_matrix_out_of_bounds)) {}
e_matrix_size_mismatch::e_matrix_size_mismatch() : e_matrix(load_string(str_matrix_size_mismatch)) {}

// Dimensions are bytes, so at most 255 x 255.
matrix::matrix(std::uint8_t rows, std::uint8_t cols)
    : elements_(std::size_t{rows} * cols, 0.0L), cols_(cols), rows_(rows) {}

matrix matrix::scaled(const matrix& m, long double x) {
    matrix r(m);
    r.scale(x);
    return r;
}

matrix matrix::product(const matrix& a, const matrix& b) {
    if (b.rows_ != a.cols_) throw e_matrix_size_mismatch();
    matrix r(a);
    r.multiply(b);
    return r;
}

matrix matrix::transposed(const matrix& m) {
    matrix r(m);
    r.transpose();
    return r;
}

// Row-major and 1-based: (2, 3) of a 2x3 matrix maps to 1 * 3 + 2 = 5.
std::size_t matrix::index(int i, int j) const {
    if (i < 1 || i > rows_ || j < 1 || j > cols_) throw e_matrix_out_of_bounds();
    return std::size_t(i - 1) * cols_ + std::size_t(j - 1);
}

long double matrix::get(int i, int j) const { return elements_[index(i, j)]; }

void matrix::set(int i, int j, long double value) {
    elements_[index(i, j)] = value;
    structure_ = structure_unknown;
}

bool matrix::assign(const matrix& src) {
    if (src.rows_ != rows_ || src.cols_ != cols_) return false;
    elements_ = src.elements_;
    structure_ = src.structure_;
    return true;
}

bool matrix::add(const matrix& rhs) {
    if (rhs.rows_ != rows_ || rhs.cols_ != cols_) return false;
    for (std::size_t k = 0; k < elements_.size(); ++k) elements_[k] += rhs.elements_[k];
    structure_ = structure_unknown;
    // The elements are already changed when this throws; a fault does not restore the receiver.
    check_float_faults();
    return true;
}

bool matrix::subtract(const matrix& rhs) {
    if (rhs.rows_ != rows_ || rhs.cols_ != cols_) return false;
    for (std::size_t k = 0; k < elements_.size(); ++k) elements_[k] -= rhs.elements_[k];
    structure_ = structure_unknown;
    check_float_faults();
    return true;
}

bool matrix::scale(long double x) {
    for (auto& e : elements_) e *= x;
    structure_ = structure_unknown;
    check_float_faults();
    return true;
}

bool matrix::multiply(const matrix& rhs) {
    if (cols_ != rhs.rows_) return false;
    // Sums go to a separate buffer because the old elements are read until the end, also when rhs
    // is the receiver itself; the row count stays.
    std::vector<long double> result(std::size_t{rows_} * rhs.cols_);
    for (std::size_t i = 0; i < rows_; ++i)
        for (std::size_t j = 0; j < rhs.cols_; ++j) {
            long double sum = 0;
            for (std::size_t k = 0; k < cols_; ++k)
                sum += elements_[i * cols_ + k] * rhs.elements_[k * rhs.cols_ + j];
            result[i * rhs.cols_ + j] = sum;
        }
    elements_ = std::move(result);
    cols_ = rhs.cols_;
    structure_ = structure_unknown;
    check_float_faults();
    return true;
}

bool matrix::transpose() {
    if (rows_ == cols_) {
        // Each entry below the diagonal swaps with its mirror, so every pair moves exactly once.
        for (std::size_t i = 0; i < rows_; ++i)
            for (std::size_t j = 0; j < i; ++j) std::swap(elements_[i * cols_ + j], elements_[j * cols_ + i]);
    } else if (rows_ != 1 && cols_ != 1) {
        // A vector's row-major buffer already reads as its transpose; any
        // other shape is regrouped column by column.
        std::vector<long double> result;
        result.reserve(elements_.size());
        for (std::size_t j = 0; j < cols_; ++j)
            for (std::size_t i = 0; i < rows_; ++i) result.push_back(elements_[i * cols_ + j]);
        elements_ = std::move(result);
    }
    // For square and vector shapes the buffer is already in place and only the dimensions swap.
    std::swap(rows_, cols_);
    structure_ = structure_unknown;
    return true;
}

long double matrix::norm() const {
    // Example: a 2x1 column (3, 4) gives sqrt(9 + 16) = 5.
    if (rows_ == cols_ || (rows_ != 1 && cols_ != 1)) return 0;
    long double sum = 0;
    for (long double e : elements_) sum += e * e;
    const long double r = std::sqrt(sum);
    check_float_faults();
    return r;
}

long double matrix::trace_product(const matrix& b) const {
    // A 1x2 row with a 2x1 column passes (1 == 1, 2 == 2), and the sum is their dot product.
    if (rows_ != b.cols_ || cols_ != b.rows_) return 0;
    long double sum = 0;
    for (std::size_t i = 0; i < rows_; ++i)
        for (std::size_t j = 0; j < cols_; ++j)
            sum += elements_[i * cols_ + j] * b.elements_[j * b.cols_ + i];
    check_float_faults();
    return sum;
}

void matrix::classify() {
    if (rows_ != cols_ || rows_ == 1) {
        structure_ = structure_general;
        return;
    }
    bool constant_diagonal = true;
    bool upper_possible = true;
    bool lower_possible = true;
    long double previous = 0;
    for (std::size_t i = 0; i < rows_; ++i)
        for (std::size_t j = 0; j < cols_; ++j) {
            const long double e = elements_[i * cols_ + j];
            if (i == j) {
                // After the loop previous holds the last diagonal entry, the common value when the
                // diagonal is constant.
                if (i > 0 && e != previous) constant_diagonal = false;
                previous = e;
            } else if (e != 0) {
                // A nonzero below the diagonal rules out upper, one above rules out lower: [[1,
                // 5], [0, 3]] is upper.
                if (j < i) upper_possible = false;
                else lower_possible = false;
            }
        }
    // [[2, 0], [0, 2]] is scalar, [[1, 0], [0, 3]] diagonal, and an all-zero matrix scalar.
    if (upper_possible && lower_possible) {
        // An empty (0x0) matrix has no diagonal and counts as the identity.
        if (!constant_diagonal) structure_ = structure_diagonal;
        else if (rows_ == 0 || previous == 1) structure_ = structure_identity;
        else structure_ = structure_scalar;
    } else if (upper_possible) {
        structure_ = structure_upper;
    } else if (lower_possible) {
        structure_ = structure_lower;
    } else {
        structure_ = structure_general;
    }
}

long double matrix::determinant() {
    if (rows_ != cols_) return 0;
    if (rows_ == 0) return 1;
    if (rows_ == 1) return elements_[0];
    if (structure_ == structure_unknown) classify();
    long double d = 0;
    if (structure_ == structure_identity) return 1;
    if (structure_ == structure_general) {
        if (rows_ == 2) {
            // Row-major (a, b; c, d): elements 3 and 0 are d and a, elements 2 and 1 are c and b.
            d = elements_[3] * elements_[0] - elements_[2] * elements_[1];
        } else {
            // Each cofactor builds a smaller matrix whose determinant recurses until it is 2x2 or
            // structured.
            for (int i = 1; i <= rows_; ++i) d += cofactor(i, 1) * elements_[std::size_t(i - 1) * cols_];
        }
    } else {
        d = 1;
        for (std::size_t i = 0; i < rows_; ++i) d *= elements_[i * cols_ + i];
    }
    check_float_faults();
    return d;
}

long double matrix::minor(int i, int j) const {
    if (rows_ != cols_ || i < 1 || j < 1 || i > rows_ || j > cols_) return 0;
    // The minor starts with unknown structure, so its own determinant classifies it.
    matrix m(std::uint8_t(rows_ - 1), std::uint8_t(cols_ - 1));
    std::size_t k = 0;
    for (int r = 1; r <= rows_; ++r) {
        if (r == i) continue;
        for (int c = 1; c <= cols_; ++c)
            if (c != j) m.elements_[k++] = elements_[index(r, c)];
    }
    return m.determinant();
}

long double matrix::cofactor(int i, int j) const {
    const long double m = minor(i, j);
    return (i + j) % 2 == 0 ? m : -m;
}

bool matrix::invert() {
    // Taken before the shape test; a non-square matrix gives 0 and so returns false too.
    const long double d = determinant();
    if (rows_ != cols_ || d == 0) return false;
    matrix adjugate(rows_, cols_);
    for (int i = 1; i <= rows_; ++i)
        for (int j = 1; j <= cols_; ++j) adjugate.elements_[adjugate.index(j, i)] = cofactor(i, j);
    for (std::size_t k = 0; k < elements_.size(); ++k) elements_[k] = adjugate.elements_[k] / d;
    check_float_faults();
    return true;
}

}  // namespace contourlab
