#pragma once
// Shared by the tests of the numeric core: every case starts from the state
// the main window starts with.

#include <gtest/gtest.h>

#include "numeric/runs.h"
#include "numeric/state.h"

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

}  // namespace relieflab::testing
