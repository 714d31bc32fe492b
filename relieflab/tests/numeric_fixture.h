#pragma once
// Shared by the tests of the numeric core: every case starts from the state
// the main window starts with.

#include <gtest/gtest.h>

#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/state.h"
#include "numeric/vectors.h"

namespace relieflab::testing {

class NumericState : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { SetSingularMatrixHook(nullptr); }
};

inline TVector Vec(std::initializer_list<double> values) {
    TVector v;
    for (double x : values) v.Elems[v.Count++] = x;
    return v;
}

inline TMatrix Mat(std::initializer_list<std::initializer_list<double>> rows) {
    TMatrix m;
    for (const auto& row : rows) {
        m.Cols = 0;
        for (double x : row) m.Elems[m.Rows][m.Cols++] = x;
        ++m.Rows;
    }
    return m;
}

// The stationary point of the quadratic on the line 10 x1 + 5 x2 + 10 = 0,
// solved from the 3 x 3 Lagrange system without the residual code.
inline TVector LinearEqualitySolution() {
    const auto& [a, b, c, d, e, f] = QuadCoef;
    TMatrix k;
    k.Rows = k.Cols = 3;
    const double rows[3][3] = {{2 * a, c, 10}, {c, 2 * b, 5}, {10, 5, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) k.Elems[i][j] = rows[i][j];
    double det;
    bool singular;
    MatInvert(k, det, singular);
    TVector rhs;
    rhs.Count = 3;
    rhs(1) = -d;
    rhs(2) = -e;
    rhs(3) = -10;
    return MatMulVec(k, rhs);  // x1, x2, lambda
}

}  // namespace relieflab::testing
