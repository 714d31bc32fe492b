/*
 * Tests the fixed-size vector and matrix routines, whose elements are indexed from 1 and whose
 * active block is set by `count`, or by `rows` and `cols`. The arithmetic cases check each result
 * against hand values and check that everything outside the active block is left zero. Mismatched
 * sizes give a zero or empty result rather than an error, and a result may be stored over its own
 * operand. `mat_invert` works in place and reports a determinant and a singular flag; it is tried
 * on a table of pivot cases, on single edge cases, on random matrices and on NaN input.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "numeric/vectors.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using testing::mat;
using testing::vec;

// Every element outside the active block of a result is 0.
void expect_zero_outside(const fixed_vector& v) {
    // The active elements are 1..count, so the check starts at count + 1 and runs to the largest
    // index, max_dim.
    for (int i = v.count + 1; i <= max_dim; ++i) EXPECT_EQ(v(i), 0.0) << "element " << i;
}

// This is the matrix form of the check: every entry past the active rows or the active columns
// must be zero.
void expect_zero_outside(const fixed_matrix& m) {
    for (int i = 1; i <= max_dim; ++i)
        for (int j = 1; j <= max_dim; ++j)
            if (i > m.rows || j > m.cols) {
                EXPECT_EQ(m(i, j), 0.0) << i << "," << j;
            }
}

TEST(VectorOps, NormOfEmptyAndOfThreeFour) {
    EXPECT_EQ(vec_norm(fixed_vector{}), 0.0);
    EXPECT_EQ(vec_norm(make_vector(0, 3, 4)), 0.0);  // elements beyond Count do not count
    EXPECT_EQ(vec_norm(make_vector(2, 3, 4)), 5.0);
}

TEST(VectorOps, MakeVectorClearsTheRest) {
    const fixed_vector v = make_vector(4, 1.5, -2.5);
    EXPECT_EQ(v.count, 4);
    EXPECT_EQ(v(1), 1.5);
    EXPECT_EQ(v(2), -2.5);
    expect_zero_outside(make_vector(2, 1, 2));
    EXPECT_EQ(v(3), 0.0);
}

TEST(VectorOps, DotOfDifferentCountsIsZero) {
    // Counts 3 and 2 give 0.0 rather than a failure. With equal counts the result is 1*4 + 2*5 +
    // 3*6 = 32.
    EXPECT_EQ(vec_dot(vec({1, 2, 3}), vec({1, 2})), 0.0);
    EXPECT_EQ(vec_dot(vec({1, 2, 3}), vec({4, 5, 6})), 32.0);
}

TEST(VectorOps, AddSubScaleAndOuter) {
    const fixed_vector a = vec({1, 2, 3}), b = vec({0.5, -1, 4});
    const fixed_vector sum = vec_add(a, b), diff = vec_sub(a, b), scaled = vec_scale(a, -2);
    const double expect_sum[] = {1.5, 1, 7}, expect_diff[] = {0.5, 3, -1}, expect_scaled[] = {-2, -4, -6};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sum(i), expect_sum[i - 1]);
        EXPECT_EQ(diff(i), expect_diff[i - 1]);
        EXPECT_EQ(scaled(i), expect_scaled[i - 1]);
    }
    for (const fixed_vector& v : {sum, diff, scaled}) {
        EXPECT_EQ(v.count, 3);
        expect_zero_outside(v);
    }
    const fixed_matrix outer = vec_outer(a, b);
    EXPECT_EQ(outer.rows, 3);
    EXPECT_EQ(outer.cols, 3);
    // outer(i, j) = a(i) * b(j), so (2, 3) is 2 * 4 = 8 and (3, 1) is 3 * 0.5 = 1.5.
    EXPECT_EQ(outer(2, 3), 8.0);
    EXPECT_EQ(outer(3, 1), 1.5);
    expect_zero_outside(outer);
}

TEST(VectorOps, ResultMayBeStoredOverAnOperand) {
    fixed_vector v = vec({1, 2});
    // The destination is also both operands, so the routines must give (2, 4) and m*m with (1, 1)
    // = 1*1 + 2*3 = 7 and (2, 2) = 3*2 + 4*4 = 22.
    v = vec_add(v, v);
    EXPECT_EQ(v(1), 2.0);
    EXPECT_EQ(v(2), 4.0);
    fixed_matrix m = mat({{1, 2}, {3, 4}});
    m = mat_mul(m, m);
    EXPECT_EQ(m(1, 1), 7.0);
    EXPECT_EQ(m(2, 2), 22.0);
}

TEST(MatrixOps, MulVecNeedsMatchingSizes) {
    const fixed_matrix m = mat({{1, 2}, {3, 4}});
    const fixed_vector r = mat_mul_vec(m, vec({1, 1}));
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r(1), 3.0);
    EXPECT_EQ(r(2), 7.0);
    // A 2×2 matrix times a 3-vector gives count 0, with every element zero.
    const fixed_vector mismatch = mat_mul_vec(m, vec({1, 1, 1}));
    EXPECT_EQ(mismatch.count, 0);
    expect_zero_outside(mismatch);
}

TEST(MatrixOps, IdentityScaleAddSubMul) {
    const fixed_matrix i3 = mat_identity(3);
    EXPECT_EQ(i3.rows, 3);
    EXPECT_EQ(i3(2, 2), 1.0);
    EXPECT_EQ(i3(1, 2), 0.0);
    expect_zero_outside(i3);
    const fixed_matrix a = mat({{1, 2}, {3, 4}}), b = mat({{0, 1}, {1, 0}});
    EXPECT_EQ(mat_sub(a, b)(1, 2), 1.0);
    EXPECT_EQ(mat_add(a, b)(2, 1), 4.0);
    EXPECT_EQ(mat_scale(a, 0.5)(2, 2), 2.0);
    const fixed_matrix ab = mat_mul(a, b);  // swaps the columns of a
    EXPECT_EQ(ab(1, 1), 2.0);
    EXPECT_EQ(ab(2, 2), 3.0);
    expect_zero_outside(ab);
}

struct InvertCase {
    const char* name;
    fixed_matrix m;
    bool singular;
    double det;  // when not singular
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class MatInvertCases : public ::testing::TestWithParam<InvertCase> {};

TEST_P(MatInvertCases, InverseTimesMatrixIsIdentity) {
    const InvertCase& c = GetParam();
    // mat_invert overwrites its argument, so the case's matrix is copied first and kept to
    // multiply back.
    fixed_matrix inv = c.m;
    double det = 0;
    bool singular = false;
    mat_invert(inv, det, singular);
    ASSERT_EQ(singular, c.singular);
    if (c.singular) return;
    // The tolerance scales with |det|, so larger determinants get a proportionally wider bound.
    EXPECT_NEAR(det, c.det, 1e-12 * std::fabs(c.det));
    const fixed_matrix product = mat_mul(inv, c.m);
    for (int i = 1; i <= c.m.rows; ++i)
        for (int j = 1; j <= c.m.cols; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-12);
}

// Each case names the pivot situation it exercises. A zero at (1, 1) forces a row interchange and
// flips the determinant's sign to -1. The diagonal case gives 2 * -3 * 0.5 = -3.
INSTANTIATE_TEST_SUITE_P(
    Table, MatInvertCases,
    ::testing::Values(InvertCase{"RowSwapAtFirstColumn", mat({{0, 1}, {1, 0}}), false, -1},
                      InvertCase{"ZeroLastDiagonal", mat({{8, -1, 1}, {-1, 4, 0}, {1, 0, 0}}), false, -4},
                      InvertCase{"Dependent", mat({{1, 2}, {2, 4}}), true, 0},
                      InvertCase{"ZeroColumn", mat({{0, 1}, {0, 2}}), true, 0},
                      InvertCase{"OneByOne", mat({{4}}), false, 4},
                      InvertCase{"SaddleOfEqualityRows",
                                 mat({{12, -4, 10, 1}, {-4, 6, 5, 0}, {10, 5, 0, 0}, {1, 0, 0, 0}}), false,
                                 25},
                      InvertCase{"Diagonal", mat({{2, 0, 0}, {0, -3, 0}, {0, 0, 0.5}}), false, -3}),
    [](const ::testing::TestParamInfo<InvertCase>& info) { return std::string(info.param.name); });

TEST(mat_invert, SwapGivesSameMatrixAsInverse) {
    fixed_matrix m = mat({{0, 1}, {1, 0}});
    double det = 0;
    // The flag starts true so that the test shows the call clearing it.
    bool singular = true;
    mat_invert(m, det, singular);
    EXPECT_FALSE(singular);
    EXPECT_EQ(det, -1.0);
    EXPECT_EQ(m(1, 1), 0.0);
    EXPECT_EQ(m(1, 2), 1.0);
    EXPECT_EQ(m(2, 1), 1.0);
    EXPECT_EQ(m(2, 2), 0.0);
}

TEST(mat_invert, TinyPivotIsUsed) {
    // Only an exact zero is skipped: 1e-300 pivots the first column although
    // 1 lies below it. Eliminating with 1/1e-300 destroys the (1, 1) entry
    // of the inverse, which is about -2 with the rows interchanged.
    fixed_matrix m = mat({{1e-300, 1}, {1, 2}});
    double det = 0;
    bool singular = true;
    mat_invert(m, det, singular);
    EXPECT_FALSE(singular);
    EXPECT_NEAR(det, -1.0, 1e-15);
    EXPECT_GT(std::fabs(m(1, 1) + 2.0), 1.0);
    EXPECT_NEAR(m(1, 2), 1.0, 1e-15);
    EXPECT_NEAR(m(2, 1), 1.0, 1e-15);
}

TEST(mat_invert, StopsAtTheSingularColumn) {
    // column 1 pivots on row 1; column 2 then holds only zeros. The third
    // column's entries stay as the first elimination left them.
    fixed_matrix m = mat({{1, 2, 3}, {2, 4, 5}, {3, 6, 7}});
    double det = 0;
    bool singular = false;
    mat_invert(m, det, singular);
    EXPECT_TRUE(singular);
    EXPECT_EQ(m(2, 2), 0.0);
    EXPECT_EQ(m(2, 3), -1.0);  // 5 - 2*3, not touched by a second column step
}

TEST(mat_invert, RandomMatricesInvert) {
    // A fixed seed makes the 200 matrices the same on every run.
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 200; ++trial) {
        // n cycles through 1 to 6.
        const int n = 1 + trial % 6;
        fixed_matrix m;
        m.rows = m.cols = static_cast<std::uint8_t>(n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m(i, j) = (n > 1 && trial % 3 == 0 && i == j) ? 0.0 : u(rng);
        fixed_matrix inv = m;
        double det = 0;
        bool singular = true;
        mat_invert(inv, det, singular);
        // ASSERT ends the test at the first singular trial, because checking its product against
        // the identity would mean nothing.
        ASSERT_FALSE(singular) << "trial " << trial;
        expect_zero_outside(inv);
        // This checks m * inv, while the table test checks inv * m, so both sides of the inverse
        // are covered.
        const fixed_matrix p = mat_mul(m, inv);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) EXPECT_NEAR(p(i, j), i == j ? 1.0 : 0.0, 1e-8) << "trial " << trial;
    }
}

TEST(VectorOps, NonFiniteValuesPropagate) {
    // Under IEEE arithmetic INFINITY * 0.0 is NaN, and the NaN then reaches the norm.
    const fixed_vector v = vec_scale(make_vector(2, INFINITY, 1), 0.0);
    EXPECT_TRUE(std::isnan(v(1)));
    EXPECT_TRUE(std::isnan(vec_norm(v)));
    fixed_matrix m = mat({{NAN, 1}, {1, 1}});
    double det = 0;
    bool singular = false;
    mat_invert(m, det, singular);  // NaN differs from 0.0: it is a pivot
    EXPECT_FALSE(singular);
    // The determinant carries the NaN taken as a pivot instead of reporting singularity.
    EXPECT_TRUE(std::isnan(det));
}

}  // namespace
}  // namespace relieflab
