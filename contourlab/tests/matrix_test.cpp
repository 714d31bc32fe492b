/*
 * Exercises the 1-based long double matrix with GoogleTest. It covers construction, bounds-checked
 * element access, in-place arithmetic that returns false on mismatched shapes, static products and
 * copies, determinants with a cached structure class, and inversion. The helpers build matrices
 * row by row from a value list and flatten them back in that same order, so expected vectors read
 * like the matrix written out. The last two tests raise floating-point flags by hand, check that
 * check_float_faults turns them into exceptions and clears them, and check that matrix arithmetic
 * beyond the long double range throws e_overflow.
 */
#include "algebra/matrix.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <initializer_list>
#include <limits>
#include <vector>

#include "algebra/float_faults.h"

namespace contourlab {
namespace {

// Fills the matrix row by row with 1-based indices, as the matrix addresses its elements. The list
// must hold at least rows*cols values, because the iterator is never checked against its end.
matrix make(int rows, int cols, std::initializer_list<long double> values) {
    matrix m(static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(cols));
    auto it = values.begin();
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) m.set(i, j, *it++);
    return m;
}

// Flattens in the same row-major order that make reads, so elements(make(r, c, v)) gives back v.
std::vector<long double> elements(const matrix& m) {
    std::vector<long double> v;
    for (int i = 1; i <= m.rows(); ++i)
        for (int j = 1; j <= m.cols(); ++j) v.push_back(m.get(i, j));
    return v;
}

// expected must list rows*cols values row by row. A failure reports the 1-based position of the
// element.
void expect_near_elements(const matrix& m, std::initializer_list<long double> expected, long double tol) {
    auto it = expected.begin();
    for (int i = 1; i <= m.rows(); ++i)
        for (int j = 1; j <= m.cols(); ++j, ++it)
            EXPECT_NEAR(double(m.get(i, j)), double(*it), double(tol)) << i << "," << j;
}

// A new matrix is all zeros and reports structure_unknown until determinant() classifies it.
TEST(Matrix, NewMatrixIsZeroAndUnclassified) {
    matrix m(2, 3);
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(m.cols(), 3);
    EXPECT_EQ(m.structure(), structure_unknown);
    EXPECT_EQ(elements(m), std::vector<long double>(6, 0.0L));
}

TEST(Matrix, ElementAccessOutsideTheShapeThrows) {
    struct access {
        int rows, cols, i, j;
    };
    // Each case pairs a shape with an index just outside it: row 0, a row past the end, a column
    // past the end, column 0, a negative row, and any index into a 0x0 matrix.
    const access cases[] = {{2, 1, 0, 1}, {2, 1, 3, 1},  {2, 1, 1, 2},
                            {2, 1, 1, 0}, {2, 2, -1, 1}, {0, 0, 1, 1}};
    for (const auto& c : cases) {
        matrix m(std::uint8_t(c.rows), std::uint8_t(c.cols));
        EXPECT_THROW(m.get(c.i, c.j), e_matrix_out_of_bounds) << c.i << "," << c.j;
        EXPECT_THROW(m.set(c.i, c.j, 5), e_matrix_out_of_bounds) << c.i << "," << c.j;
    }
    // The failed set must leave the contents as they were, which is checked after the catch. The
    // message is read through the e_matrix base.
    matrix m = make(2, 1, {7, 8});
    try {
        m.set(1, 2, 9);
        FAIL() << "no exception";
    } catch (const e_matrix& e) {
        EXPECT_STREQ(e.what(), "Выход за границы матрицы!");
    }
    EXPECT_EQ(elements(m), (std::vector<long double>{7, 8}));
}

// add, subtract and assign report a shape mismatch by returning false, not by throwing, and leave
// both operands unchanged.
TEST(Matrix, ElementWiseOperationsNeedEqualShapes) {
    matrix column = make(2, 1, {1, 2});
    matrix row = make(1, 2, {10, 20});
    EXPECT_FALSE(column.add(row));
    EXPECT_FALSE(column.subtract(row));
    EXPECT_FALSE(column.assign(row));
    EXPECT_EQ(elements(column), (std::vector<long double>{1, 2}));
    EXPECT_EQ(column.rows(), 2);
    EXPECT_EQ(elements(row), (std::vector<long double>{10, 20}));

    matrix other = make(2, 1, {10, 20});
    EXPECT_TRUE(column.add(other));
    EXPECT_EQ(elements(column), (std::vector<long double>{11, 22}));
    // Worked example: {11,22} - {1,30} = {10,-8}, and scaling that by -0.5 gives {-5,4}.
    EXPECT_TRUE(column.subtract(make(2, 1, {1, 30})));
    EXPECT_EQ(elements(column), (std::vector<long double>{10, -8}));
    EXPECT_TRUE(column.scale(-0.5L));
    EXPECT_EQ(elements(column), (std::vector<long double>{-5, 4}));
    EXPECT_TRUE(column.assign(other));
    EXPECT_EQ(elements(column), (std::vector<long double>{10, 20}));
}

// Only determinant() classifies the structure, and assign carries the cached class over to the
// target.
TEST(Matrix, AssignCopiesTheCachedStructure) {
    matrix identity = make(2, 2, {1, 0, 0, 1});
    identity.determinant();
    matrix m(2, 2);
    ASSERT_TRUE(m.assign(identity));
    EXPECT_EQ(m.structure(), structure_identity);
}

// multiply replaces the left operand with the product and takes the product's shape: 2x2 times 2x1
// gives {1*5+2*6, 3*5+4*6} = {17,39}.
TEST(Matrix, MultiplyTakesTheProductShape) {
    matrix m = make(2, 2, {1, 2, 3, 4});
    EXPECT_TRUE(m.multiply(make(2, 1, {5, 6})));
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(m.cols(), 1);
    EXPECT_EQ(elements(m), (std::vector<long double>{17, 39}));

    matrix column = make(2, 1, {1, 2});
    // The inner sizes here are 1 and 2, so multiply returns false and keeps the column.
    EXPECT_FALSE(column.multiply(make(2, 1, {3, 4})));
    EXPECT_EQ(column.cols(), 1);
    EXPECT_EQ(elements(column), (std::vector<long double>{1, 2}));

    matrix wide = make(2, 3, {1, 2, 3, 4, 5, 6});
    // First row of the result: 1*1+2*0+3*1 = 4 and 1*0+2*1+3*1 = 5.
    EXPECT_TRUE(wide.multiply(make(3, 2, {1, 0, 0, 1, 1, 1})));
    EXPECT_EQ(elements(wide), (std::vector<long double>{4, 5, 10, 11}));
}

TEST(Matrix, ProductConstructor) {
    const matrix column = make(2, 1, {1, 2});
    // Unlike multiply, product throws on mismatched inner sizes and builds a new matrix instead of
    // changing an operand.
    EXPECT_THROW(matrix::product(column, make(2, 1, {3, 4})), e_matrix_size_mismatch);
    try {
        matrix::product(column, column);
    } catch (const e_matrix& e) {
        EXPECT_STREQ(e.what(), "Матрицы имеют разные размеры!");
    }
    // Column times row gives the outer product {1*3, 1*4, 2*3, 2*4}.
    const matrix outer = matrix::product(column, make(1, 2, {3, 4}));
    EXPECT_EQ(outer.rows(), 2);
    EXPECT_EQ(outer.cols(), 2);
    EXPECT_EQ(elements(outer), (std::vector<long double>{3, 4, 6, 8}));
    EXPECT_EQ(elements(column), (std::vector<long double>{1, 2}));  // operands untouched
}

TEST(Matrix, CopiesScaledAndTransposed) {
    const matrix m = make(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(elements(matrix::scaled(m, 2)), (std::vector<long double>{2, 4, 6, 8, 10, 12}));
    const matrix t = matrix::transposed(m);
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(t.cols(), 2);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(t.get(j, i), m.get(i, j));
    EXPECT_EQ(elements(m), (std::vector<long double>{1, 2, 3, 4, 5, 6}));
}

TEST(Matrix, TransposeOfVectorsAndSquares) {
    matrix column = make(2, 1, {3, 4});
    // Transposing a non-square matrix swaps its row and column counts in place.
    column.transpose();
    EXPECT_EQ(column.rows(), 1);
    EXPECT_EQ(column.cols(), 2);
    EXPECT_EQ(column.get(1, 1), 3);
    EXPECT_EQ(column.get(1, 2), 4);

    matrix square = make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    square.transpose();
    EXPECT_EQ(elements(square), (std::vector<long double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
}

// norm is the Euclidean length of a single row or column longer than one element, for example
// {1,2,2} gives 3. A 1x1 matrix and every other shape give 0.
TEST(Matrix, NormOnlyForVectors) {
    struct norm_case {
        int rows, cols;
        std::initializer_list<long double> values;
        long double norm;
    };
    const norm_case cases[] = {
        {2, 1, {3, 4}, 5}, {1, 2, {3, 4}, 5},       {3, 1, {1, 2, 2}, 3},
        {1, 1, {7}, 0},    {2, 2, {3, 4, 0, 1}, 0}, {2, 3, {1, 1, 1, 1, 1, 1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(make(c.rows, c.cols, c.values).norm(), c.norm) << c.rows << "x" << c.cols;
}

// A row and a column give their dot product, 1*3+2*4 = 11, in either order; two columns give 0.
// For the square pair, the product's diagonal is 1*5+2*7 = 19 and 3*6+4*8 = 50.
TEST(Matrix, TraceProduct) {
    const matrix row = make(1, 2, {1, 2});
    const matrix column = make(2, 1, {3, 4});
    EXPECT_EQ(row.trace_product(column), 11);
    EXPECT_EQ(column.trace_product(row), 11);
    EXPECT_EQ(column.trace_product(column), 0);
    // For a square pair it is the trace of the product.
    EXPECT_EQ(make(2, 2, {1, 2, 3, 4}).trace_product(make(2, 2, {5, 6, 7, 8})), 19 + 50);
}

struct determinant_case {
    const char* name;
    int order;
    std::vector<long double> values;
    long double determinant;
    std::uint8_t structure;
};

// An all-zero matrix counts as scalar, and a 1x1 matrix stays unknown. Expansion check:
// 2*(3*2-2*1) + 1*(1*1-3*1) = 8 - 2 = 6.
TEST(Matrix, DeterminantAndStructure) {
    const determinant_case cases[] = {
        {"general 2x2", 2, {1, 2, 3, 4}, -2, structure_general},
        {"identity", 2, {1, 0, 0, 1}, 1, structure_identity},
        {"scalar", 2, {2, 0, 0, 2}, 4, structure_scalar},
        {"zero is scalar", 2, {0, 0, 0, 0}, 0, structure_scalar},
        {"diagonal", 3, {2, 0, 0, 0, 3, 0, 0, 0, 4}, 24, structure_diagonal},
        {"upper", 2, {2, 5, 0, 3}, 6, structure_upper},
        {"lower", 3, {1, 0, 0, 7, 2, 0, 8, 9, 3}, 6, structure_lower},
        {"expansion", 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}, 6, structure_general},
        {"4x4 expansion", 4, {1, 2, 0, 1, 3, 1, 4, 0, 0, 2, 1, 5, 2, 0, 3, 1}, -22, structure_general},
        {"1x1", 1, {-7}, -7, structure_unknown},
    };
    for (const auto& c : cases) {
        matrix m(std::uint8_t(c.order), std::uint8_t(c.order));
        // k walks the row-major value list: k/order is the zero-based row and k%order the
        // zero-based column, each shifted to 1-based.
        for (int k = 0; k < c.order * c.order; ++k) m.set(k / c.order + 1, k % c.order + 1, c.values[k]);
        EXPECT_EQ(m.determinant(), c.determinant) << c.name;
        EXPECT_EQ(m.structure(), c.structure) << c.name;
    }
}

// A non-square determinant is 0 and the 0x0 determinant is 1. minor and cofactor return 0 for
// indices outside the shape. For {1,2,3,4}, deleting row 1 and column 2 leaves 3, and the sign
// (-1)^(1+2) turns it into -3. Deleting the only element of a 1x1 matrix leaves the empty
// determinant, 1.
TEST(Matrix, DeterminantOutsideItsDomain) {
    matrix wide(2, 3);
    EXPECT_EQ(wide.determinant(), 0);
    matrix empty(0, 0);
    EXPECT_EQ(empty.determinant(), 1);
    const matrix m = make(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(m.minor(3, 1), 0);
    EXPECT_EQ(m.cofactor(1, 3), 0);
    EXPECT_EQ(wide.minor(1, 1), 0);
    EXPECT_EQ(m.minor(1, 2), 3);
    EXPECT_EQ(m.cofactor(1, 2), -3);
    EXPECT_EQ(make(1, 1, {5}).minor(1, 1), 1);
}

// set, scale and add must drop the cached identity class; otherwise the new determinant would come
// from the stale class. The results are 2, then 4 for the doubled identity, then 0 for {1,1,1,1}.
TEST(Matrix, ChangesForgetTheCachedStructure) {
    matrix m = make(2, 2, {1, 0, 0, 1});
    EXPECT_EQ(m.determinant(), 1);
    ASSERT_EQ(m.structure(), structure_identity);
    m.set(1, 1, 2);
    EXPECT_EQ(m.determinant(), 2);

    matrix s = make(2, 2, {1, 0, 0, 1});
    s.determinant();
    s.scale(2);
    EXPECT_EQ(s.determinant(), 4);

    matrix a = make(2, 2, {1, 0, 0, 1});
    a.determinant();
    a.add(make(2, 2, {0, 1, 1, 0}));
    EXPECT_EQ(a.determinant(), 0);
}

TEST(Matrix, Invert) {
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6,-7,-2,4}/10.
    matrix m = make(2, 2, {4, 7, 2, 6});
    ASSERT_TRUE(m.invert());
    expect_near_elements(m, {0.6L, -0.7L, -0.2L, 0.4L}, 1e-18L);

    // The determinant is 1*4 - 2*2 = 0, so invert returns false and leaves the values in place.
    matrix singular = make(2, 2, {1, 2, 2, 4});
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(elements(singular), (std::vector<long double>{1, 2, 2, 4}));

    matrix one = make(1, 1, {5});
    ASSERT_TRUE(one.invert());
    EXPECT_EQ(one.get(1, 1), 0.2L);

    matrix wide(2, 3);
    EXPECT_FALSE(wide.invert());

    const matrix a = make(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2});
    matrix inverse(a);
    ASSERT_TRUE(inverse.invert());
    // The inverse is checked by multiplying the original by it and comparing the product with the
    // identity.
    expect_near_elements(matrix::product(a, inverse), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-18L);
}

TEST(Matrix, InvertKeepsTheStructure) {
    // The upper class, cached before inversion, survives it. The inverse's determinant is 1/(2*4)
    // = 0.125.
    matrix m = make(2, 2, {2, 5, 0, 4});
    m.determinant();
    ASSERT_TRUE(m.invert());
    EXPECT_EQ(m.structure(), structure_upper);
    EXPECT_EQ(m.get(2, 1), 0);
    EXPECT_EQ(m.determinant(), 0.125L);
}

// When several flags are raised together, invalid is reported before divide-by-zero, and
// divide-by-zero before overflow. After each throw all three flags must be clear again.
TEST(FloatFaults, FlagsBecomeExceptionsInvalidFirst) {
    struct fault_case {
        int flags;
        const char* message;
    };
    const fault_case cases[] = {
        {FE_INVALID, "Недопустимая операция с плавающей точкой"},
        {FE_DIVBYZERO, "Деление на ноль"},
        {FE_OVERFLOW, "Переполнение с плавающей точкой"},
        {FE_OVERFLOW | FE_INVALID, "Недопустимая операция с плавающей точкой"},
        {FE_OVERFLOW | FE_DIVBYZERO, "Деление на ноль"},
    };
    for (const auto& c : cases) {
        // Clearing first means a flag left over from an earlier case cannot decide which exception
        // is thrown.
        clear_float_faults();
        std::feraiseexcept(c.flags);
        try {
            check_float_faults();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const e_float& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << "flags left raised";
    }
    clear_float_faults();
    std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
    EXPECT_NO_THROW(check_float_faults());
}

// Each operation must throw e_overflow itself rather than leave an infinity behind. The doubled
// maximum, the sum of two maxima and the squared maxima inside norm all exceed the range.
TEST(FloatFaults, MatrixArithmeticStopsAtTheFault) {
    const long double big = std::numeric_limits<long double>::max();
    clear_float_faults();
    matrix m = make(2, 1, {big, 1});
    EXPECT_THROW(m.scale(2), e_overflow);
    matrix sum = make(2, 1, {big, 1});
    EXPECT_THROW(sum.add(make(2, 1, {big, 1})), e_overflow);
    matrix tiny = make(2, 2, {1, 0, 0, 1e-4940L});  // 1/1e-4940 exceeds the range
    EXPECT_THROW(tiny.invert(), e_overflow);
    EXPECT_THROW(make(2, 1, {big, big}).norm(), e_overflow);
}

}  // namespace
}  // namespace contourlab
