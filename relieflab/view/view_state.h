#pragma once
// What the user has set up in the window and the scene draws: the view
// mode, the start point, the playback position and whether the path shows.

#include <cstdint>

#include "numeric/vectors.h"

namespace relieflab {

// The start point as drawn and listed in the first table row.
struct TStartDisplay {
    double X1 = 0.0;
    double X2 = 0.0;
    double Value = 0.0;  // TargetValue of the point when it was set
};

struct ViewState {
    bool Is3D = true;              // perspective view; false: flat view from above
    bool Wireframe = false;        // faces drawn as outlines
    bool ShowPath = false;         // draw the path and list the steps
    std::int32_t CurrentStep = 0;  // playback position: steps drawn and listed
    // Start point of every run (Count 0 until set) and its display, always
    // set together.
    TVector StartPoint;
    TStartDisplay StartDisplay;
};

}  // namespace relieflab
