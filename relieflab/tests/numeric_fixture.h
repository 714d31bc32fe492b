#pragma once
// Shared by the tests of the numeric core: every case starts from a session
// in the state the main window starts with, and runs on it.

#include <gtest/gtest.h>

#include <ostream>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "numeric/step_log.h"
#include "numeric/vectors.h"

namespace relieflab {

// GoogleTest prints a function by its row in the catalogue.
inline void PrintTo(function_kind kind, std::ostream* os) { *os << row_of(kind); }

}  // namespace relieflab

namespace relieflab::testing {

class NumericState : public ::testing::Test {
protected:
    relieflab::session s;
    relieflab::problem& problem = s.problem;
    constraint_set& constraints = s.constraints;
    step_log& log = s.log();
    // The problem's function under the layout that a case sets up with
    // constraint_setup(constraints, ..., layout), counted in `counted`.
    constraint_layout layout;
    eval_counts counted;
    const objective f{problem, layout, counted};

    // The settings of a run of `method` from `start` on the session's
    // problem and constraints.
    run_settings settings(method_kind method, const fixed_vector& start) const {
        return {s.problem, s.constraints, method, start};
    }
    // Runs `method` from `start` into the session's log.
    void run(method_kind method, const fixed_vector& start, const run_hooks& hooks = {}) {
        run_method(settings(method, start), log, hooks);
    }
};

inline fixed_vector vec(std::initializer_list<double> values) {
    fixed_vector v;
    for (double x : values) v.elems[v.count++] = x;
    return v;
}

inline fixed_matrix mat(std::initializer_list<std::initializer_list<double>> rows) {
    fixed_matrix m;
    for (const auto& row : rows) {
        m.cols = 0;
        for (double x : row) m.elems[m.rows][m.cols++] = x;
        ++m.rows;
    }
    return m;
}

// The stationary point of the quadratic on the line 10 x1 + 5 x2 + 10 = 0,
// solved from the 3 x 3 Lagrange system without the residual code.
inline fixed_vector linear_equality_solution(const relieflab::problem& p) {
    const auto& [a, b, c, d, e, f] = p.coefficients.quadratic;
    fixed_matrix k;
    k.rows = k.cols = 3;
    const double rows[3][3] = {{2 * a, c, 10}, {c, 2 * b, 5}, {10, 5, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) k.elems[i][j] = rows[i][j];
    double det;
    bool singular;
    mat_invert(k, det, singular);
    fixed_vector rhs;
    rhs.count = 3;
    rhs(1) = -d;
    rhs(2) = -e;
    rhs(3) = -10;
    return mat_mul_vec(k, rhs);  // x1, x2, lambda
}

}  // namespace relieflab::testing
