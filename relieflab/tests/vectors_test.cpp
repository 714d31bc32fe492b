#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "numeric/vectors.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

using testing::Mat;
using testing::Vec;

// Every element outside the active block of a result is 0.
void ExpectZeroOutside(const TVector& v) {
    for (int i = v.Count + 1; i <= MaxDim; ++i) EXPECT_EQ(v(i), 0.0) << "element " << i;
}

void ExpectZeroOutside(const TMatrix& m) {
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            if (i > m.Rows || j > m.Cols) {
                EXPECT_EQ(m(i, j), 0.0) << i << "," << j;
            }
}

TEST(VectorOps, NormOfEmptyAndOfThreeFour) {
    EXPECT_EQ(VecNorm(TVector{}), 0.0);
    EXPECT_EQ(VecNorm(MakeVector(0, 3, 4)), 0.0);  // elements beyond Count do not count
    EXPECT_EQ(VecNorm(MakeVector(2, 3, 4)), 5.0);
}

TEST(VectorOps, MakeVectorClearsTheRest) {
    const TVector v = MakeVector(4, 1.5, -2.5);
    EXPECT_EQ(v.Count, 4);
    EXPECT_EQ(v(1), 1.5);
    EXPECT_EQ(v(2), -2.5);
    ExpectZeroOutside(MakeVector(2, 1, 2));
    EXPECT_EQ(v(3), 0.0);
}

TEST(VectorOps, DotOfDifferentCountsIsZero) {
    EXPECT_EQ(VecDot(Vec({1, 2, 3}), Vec({1, 2})), 0.0);
    EXPECT_EQ(VecDot(Vec({1, 2, 3}), Vec({4, 5, 6})), 32.0);
}

TEST(VectorOps, AddSubScaleAndOuter) {
    const TVector a = Vec({1, 2, 3}), b = Vec({0.5, -1, 4});
    const TVector sum = VecAdd(a, b), diff = VecSub(a, b), scaled = VecScale(a, -2);
    const double expectSum[] = {1.5, 1, 7}, expectDiff[] = {0.5, 3, -1}, expectScaled[] = {-2, -4, -6};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sum(i), expectSum[i - 1]);
        EXPECT_EQ(diff(i), expectDiff[i - 1]);
        EXPECT_EQ(scaled(i), expectScaled[i - 1]);
    }
    for (const TVector& v : {sum, diff, scaled}) {
        EXPECT_EQ(v.Count, 3);
        ExpectZeroOutside(v);
    }
    const TMatrix outer = VecOuter(a, b);
    EXPECT_EQ(outer.Rows, 3);
    EXPECT_EQ(outer.Cols, 3);
    EXPECT_EQ(outer(2, 3), 8.0);
    EXPECT_EQ(outer(3, 1), 1.5);
    ExpectZeroOutside(outer);
}

TEST(VectorOps, ResultMayBeStoredOverAnOperand) {
    TVector v = Vec({1, 2});
    v = VecAdd(v, v);
    EXPECT_EQ(v(1), 2.0);
    EXPECT_EQ(v(2), 4.0);
    TMatrix m = Mat({{1, 2}, {3, 4}});
    m = MatMul(m, m);
    EXPECT_EQ(m(1, 1), 7.0);
    EXPECT_EQ(m(2, 2), 22.0);
}

TEST(MatrixOps, MulVecNeedsMatchingSizes) {
    const TMatrix m = Mat({{1, 2}, {3, 4}});
    const TVector r = MatMulVec(m, Vec({1, 1}));
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r(1), 3.0);
    EXPECT_EQ(r(2), 7.0);
    const TVector mismatch = MatMulVec(m, Vec({1, 1, 1}));
    EXPECT_EQ(mismatch.Count, 0);
    ExpectZeroOutside(mismatch);
}

TEST(MatrixOps, IdentityScaleAddSubMul) {
    const TMatrix i3 = MatIdentity(3);
    EXPECT_EQ(i3.Rows, 3);
    EXPECT_EQ(i3(2, 2), 1.0);
    EXPECT_EQ(i3(1, 2), 0.0);
    ExpectZeroOutside(i3);
    const TMatrix a = Mat({{1, 2}, {3, 4}}), b = Mat({{0, 1}, {1, 0}});
    EXPECT_EQ(MatSub(a, b)(1, 2), 1.0);
    EXPECT_EQ(MatAdd(a, b)(2, 1), 4.0);
    EXPECT_EQ(MatScale(a, 0.5)(2, 2), 2.0);
    const TMatrix ab = MatMul(a, b);  // swaps the columns of a
    EXPECT_EQ(ab(1, 1), 2.0);
    EXPECT_EQ(ab(2, 2), 3.0);
    ExpectZeroOutside(ab);
}

struct InvertCase {
    const char* name;
    TMatrix m;
    bool singular;
    double det;  // when not singular
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class MatInvertCases : public ::testing::TestWithParam<InvertCase> {};

TEST_P(MatInvertCases, InverseTimesMatrixIsIdentity) {
    const InvertCase& c = GetParam();
    TMatrix inv = c.m;
    double det = 0;
    bool singular = false;
    MatInvert(inv, det, singular);
    ASSERT_EQ(singular, c.singular);
    if (c.singular) return;
    EXPECT_NEAR(det, c.det, 1e-12 * std::fabs(c.det));
    const TMatrix product = MatMul(inv, c.m);
    for (int i = 1; i <= c.m.Rows; ++i)
        for (int j = 1; j <= c.m.Cols; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatInvertCases,
    ::testing::Values(InvertCase{"RowSwapAtFirstColumn", Mat({{0, 1}, {1, 0}}), false, -1},
                      InvertCase{"ZeroLastDiagonal", Mat({{8, -1, 1}, {-1, 4, 0}, {1, 0, 0}}), false, -4},
                      InvertCase{"Dependent", Mat({{1, 2}, {2, 4}}), true, 0},
                      InvertCase{"ZeroColumn", Mat({{0, 1}, {0, 2}}), true, 0},
                      InvertCase{"OneByOne", Mat({{4}}), false, 4},
                      InvertCase{"SaddleOfEqualityRows",
                                 Mat({{12, -4, 10, 1}, {-4, 6, 5, 0}, {10, 5, 0, 0}, {1, 0, 0, 0}}), false,
                                 25},
                      InvertCase{"Diagonal", Mat({{2, 0, 0}, {0, -3, 0}, {0, 0, 0.5}}), false, -3}),
    [](const ::testing::TestParamInfo<InvertCase>& info) { return std::string(info.param.name); });

TEST(MatInvert, SwapGivesSameMatrixAsInverse) {
    TMatrix m = Mat({{0, 1}, {1, 0}});
    double det = 0;
    bool singular = true;
    MatInvert(m, det, singular);
    EXPECT_FALSE(singular);
    EXPECT_EQ(det, -1.0);
    EXPECT_EQ(m(1, 1), 0.0);
    EXPECT_EQ(m(1, 2), 1.0);
    EXPECT_EQ(m(2, 1), 1.0);
    EXPECT_EQ(m(2, 2), 0.0);
}

TEST(MatInvert, TinyPivotIsUsed) {
    // Only an exact zero is skipped: 1e-300 pivots the first column although
    // 1 lies below it. Eliminating with 1/1e-300 destroys the (1, 1) entry
    // of the inverse, which is about -2 with the rows interchanged.
    TMatrix m = Mat({{1e-300, 1}, {1, 2}});
    double det = 0;
    bool singular = true;
    MatInvert(m, det, singular);
    EXPECT_FALSE(singular);
    EXPECT_NEAR(det, -1.0, 1e-15);
    EXPECT_GT(std::fabs(m(1, 1) + 2.0), 1.0);
    EXPECT_NEAR(m(1, 2), 1.0, 1e-15);
    EXPECT_NEAR(m(2, 1), 1.0, 1e-15);
}

TEST(MatInvert, StopsAtTheSingularColumn) {
    // Column 1 pivots on row 1; column 2 then holds only zeros. The third
    // column's entries stay as the first elimination left them.
    TMatrix m = Mat({{1, 2, 3}, {2, 4, 5}, {3, 6, 7}});
    double det = 0;
    bool singular = false;
    MatInvert(m, det, singular);
    EXPECT_TRUE(singular);
    EXPECT_EQ(m(2, 2), 0.0);
    EXPECT_EQ(m(2, 3), -1.0);  // 5 - 2*3, not touched by a second column step
}

TEST(MatInvert, RandomMatricesInvert) {
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + trial % 6;
        TMatrix m;
        m.Rows = m.Cols = static_cast<std::uint8_t>(n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m(i, j) = (n > 1 && trial % 3 == 0 && i == j) ? 0.0 : u(rng);
        TMatrix inv = m;
        double det = 0;
        bool singular = true;
        MatInvert(inv, det, singular);
        ASSERT_FALSE(singular) << "trial " << trial;
        ExpectZeroOutside(inv);
        const TMatrix p = MatMul(m, inv);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) EXPECT_NEAR(p(i, j), i == j ? 1.0 : 0.0, 1e-8) << "trial " << trial;
    }
}

TEST(VectorOps, NonFiniteValuesPropagate) {
    const TVector v = VecScale(MakeVector(2, INFINITY, 1), 0.0);
    EXPECT_TRUE(std::isnan(v(1)));
    EXPECT_TRUE(std::isnan(VecNorm(v)));
    TMatrix m = Mat({{NAN, 1}, {1, 1}});
    double det = 0;
    bool singular = false;
    MatInvert(m, det, singular);  // NaN differs from 0.0: it is a pivot
    EXPECT_FALSE(singular);
    EXPECT_TRUE(std::isnan(det));
}

}  // namespace
}  // namespace relieflab
