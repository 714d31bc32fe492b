#pragma once
// One piece of work with the program: the problem (function, coefficients,
// tolerance, line search), the constraints, the chosen method and start
// point, the iteration log with its playback, and the built surface. Its
// owner (a main window, the runner, a test) keeps it and passes it, or the
// parts of it that are needed, to whatever reads them; two sessions share
// nothing. The log and the surface are large (33 MB and 1.8 MB) and live on
// the heap.
//
// The session also decides which of the program's commands can be given
// now (available), so that a window only asks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "numeric/constraints.h"
#include "numeric/playback.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "numeric/vectors.h"

namespace relieflab {

// The commands that work on a session.
enum class session_command : std::uint8_t {
    build_surface,     // build the surface of the chosen function
    run_method,        // run the chosen method and show its whole log
    step,              // start or step the playback of the chosen method
    restart,           // back to the start of the log shown
    set_start_point,   // the start point dialog
    edit_constraints,  // the constraints dialog
    edit_coefficients,
    edit_tolerance,
    edit_line_search,
    edit_method_settings,  // the chosen method's own settings: needs such a method
    compare_methods,       // all thirteen methods from the start point: needs a function
    save_table,            // the log shown to a CSV file: needs a log
    save_picture,          // the scene's frame to a PNG file
};

// Why the chosen method cannot run.
enum class run_refusal { no_function, no_method };

class session {
public:
    // The start state: no function and nothing built, the start coefficient
    // sets, tolerance 0.001, the sequential search with every step 0.001,
    // the constraint records at their start values with none active and
    // every relation "=>", no method chosen, the default start point, an
    // empty log and no surface.
    session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    relieflab::problem problem;  // its function is that of the last build
    constraint_set constraints;
    std::optional<method_kind> method;  // the chosen method
    fixed_vector start = make_vector(2, default_start_x1, default_start_x2);
    // A build has run; with no function chosen it built nothing.
    bool built = false;
    relieflab::playback playback;

    step_log& log() { return *log_; }
    const step_log& log() const { return *log_; }
    surface_samples& surface() { return *surface_; }
    const surface_samples& surface() const { return *surface_; }

    // The settings of a run of the chosen method (steepest descent when none
    // is chosen) from the start point.
    run_settings settings() const;
    bool available(session_command command) const;

    // Makes `chosen` the problem's function and builds its surface (its
    // centring run replaces the log, so the playback drops it). A refused
    // build leaves no surface behind: the message says why; empty when
    // built.
    std::string build(std::optional<function_kind> chosen, const run_hooks& hooks = {});
    // The problem as it is now: a log of other settings (or any log while
    // no method is chosen) is dropped. True when one was.
    bool follow();
    // What keeps the chosen method from running; nothing when it can.
    std::optional<run_refusal> run_refused() const;
    // Runs the chosen method from the start point into the log.
    void run(const run_hooks& hooks = {});

private:
    std::unique_ptr<step_log> log_;
    std::unique_ptr<surface_samples> surface_;
};

}  // namespace relieflab
