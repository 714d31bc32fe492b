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
        reset_surface();
    }
    void TearDown() override {
        reset_surface();
        NumericState::TearDown();
    }
};

}  // namespace relieflab::testing
