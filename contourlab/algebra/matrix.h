#pragma once
// The linear-algebra type of contourlab: a small dense matrix of 80-bit
// reals with 1-based indices. Points, gradients and directions are 2x1
// columns, Hessians 2x2, simplex vertices the columns of a 2x3 matrix.
//
// Most operations work in place on the receiver. Those that combine two
// matrices report an unsuitable shape by returning false and leave the
// receiver unchanged; element access out of range throws
// e_matrix_out_of_bounds. Operations that divide or may overflow test the
// floating-point flags afterwards (algebra/float_faults.h), so a fault
// surfaces as an e_float exception at the operation that caused it.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace contourlab {

// Base of the matrix errors; the message is the text shown to the user.
class e_matrix : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside 1..rows or 1..cols: "Выход за границы матрицы!".
class e_matrix_out_of_bounds : public e_matrix {
public:
    e_matrix_out_of_bounds();
};

// Operands of a product whose inner sizes differ: "Матрицы имеют разные размеры!".
class e_matrix_size_mismatch : public e_matrix {
public:
    e_matrix_size_mismatch();
};

// Cached structural classification, computed by determinant().
enum matrix_structure : std::uint8_t {
    structure_unknown = 0,
    structure_general = 1,   // not square, 1x1, or entries on both sides of the diagonal
    structure_diagonal = 2,  // diagonal, diagonal entries not all equal
    structure_scalar = 3,    // diagonal, equal entries other than 1 (zero matrix included)
    structure_identity = 4,
    structure_upper = 5,  // zero below the diagonal, something above it
    structure_lower = 6,  // zero above the diagonal, something below it
};

class matrix {
public:
    // A rows x cols matrix filled with zeros; structure unknown.
    matrix(std::uint8_t rows, std::uint8_t cols);
    matrix(const matrix&) = default;
    matrix(matrix&&) noexcept = default;
    // Whole-matrix assignment changes the shape too; assign() keeps it.
    matrix& operator=(const matrix&) = default;
    matrix& operator=(matrix&&) noexcept = default;
    virtual ~matrix() = default;

    // Copy of m scaled by x.
    static matrix scaled(const matrix& m, long double x);
    // a x b; throws e_matrix_size_mismatch when b.rows() != a.cols().
    static matrix product(const matrix& a, const matrix& b);
    // The transpose of m.
    static matrix transposed(const matrix& m);

    std::uint8_t rows() const { return rows_; }
    std::uint8_t cols() const { return cols_; }
    std::uint8_t structure() const { return structure_; }

    // Element (i, j), 1 <= i <= rows, 1 <= j <= cols; otherwise
    // e_matrix_out_of_bounds and nothing changes. set() forgets the structure.
    long double get(int i, int j) const;
    void set(int i, int j, long double value);

    // Same shape required: copies the elements and the cached structure.
    bool assign(const matrix& src);
    // Same shape required: element-wise sum or difference.
    bool add(const matrix& rhs);
    bool subtract(const matrix& rhs);
    // Every element times x; always true.
    bool scale(long double x);
    // self := self x rhs; cols() == rhs.rows() required. The receiver takes
    // the shape rows() x rhs.cols().
    bool multiply(const matrix& rhs);
    // self := self^T; always true.
    bool transpose();

    // Euclidean length of a row or column vector (at least two elements);
    // 0 for every other shape, 1x1 included.
    long double norm() const;
    // sum over i, j of self(i, j) * b(j, i) when rows() == b.cols() and
    // cols() == b.rows(), else 0: the dot product of a row and a column.
    long double trace_product(const matrix& b) const;

    // Determinant (0 for a non-square matrix, 1 for 0x0): shortcuts by
    // structure, otherwise Laplace expansion along the first column.
    virtual long double determinant();
    // Determinant of the matrix without row i and column j; 0 outside the
    // domain (not square, index beyond the size).
    long double minor(int i, int j) const;
    // (-1)^(i+j) * minor(i, j); 0 outside the domain.
    long double cofactor(int i, int j) const;
    // In-place inverse by the adjugate; false and unchanged when the matrix
    // is not square or its determinant is exactly zero.
    virtual bool invert();

private:
    std::size_t index(int i, int j) const;
    void classify();

    std::vector<long double> elements_;  // row-major
    std::uint8_t cols_ = 0;
    std::uint8_t rows_ = 0;
    std::uint8_t structure_ = structure_unknown;
};

}  // namespace contourlab
