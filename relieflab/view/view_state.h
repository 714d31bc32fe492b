#pragma once
// What the user has set up in the window and the scene draws: the view
// mode, the start point, the playback position and whether the path shows.

#include <cstdint>

#include "numeric/vectors.h"

namespace relieflab {

// The start point as drawn and listed in the first table row.
struct shown_start_point {
    double x1 = 0.0;
    double x2 = 0.0;
    double value = 0.0;  // target_value of the point when it was set
};

struct view_state {
    bool is3_d = true;              // perspective view; false: flat view from above
    bool wireframe = false;         // faces drawn as outlines
    bool show_path = false;         // draw the path and list the steps
    std::int32_t current_step = 0;  // playback position: steps drawn and listed
    // Start point of every run (Count 0 until set) and its display, always
    // set together.
    fixed_vector start_point;
    shown_start_point start_display;
};

}  // namespace relieflab
