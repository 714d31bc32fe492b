#pragma once
// What the user has set up in the window and the scene draws: the view
// mode, the start point as shown, the playback position and whether the
// path shows. (The start point of the runs is the session's.)

#include <cstdint>

namespace relieflab {

// The start point as drawn and listed in the first table row.
struct shown_start_point {
    double x1 = 0.0;
    double x2 = 0.0;
    double value = 0.0;  // the function's value at the point when it was shown
};

struct view_state {
    bool perspective = true;        // perspective view; false: flat view from above
    bool wireframe = false;         // faces drawn as outlines
    bool show_path = false;         // draw the path and list the steps
    std::int32_t current_step = 0;  // playback position: steps drawn and listed
    shown_start_point start_display;
};

}  // namespace relieflab
