#pragma once
// Shared by the tests of the view's geometry: the window's starting state
// with no surface built, and none left behind for the next case.

#include "numeric_fixture.h"
#include "view/mesh/surface.h"

namespace relieflab::testing {

class SurfaceState : public NumericState {
protected:
    void SetUp() override {
        NumericState::SetUp();
        ResetSurface();
    }
    void TearDown() override {
        ResetSurface();
        NumericState::TearDown();
    }
};

}  // namespace relieflab::testing
