#pragma once
// The step protocol of contourlab's minimization methods. The caller
// copies the current function's descriptor into the method (set_function),
// calls start(x0) at the first step of a run and then step(x) repeatedly:
// each step moves the caller's point x in place and returns a non-negative
// progress measure that the caller compares with its tolerance. note()
// describes what the last step did. The catalogue of the methods is
// methods/method_catalogue.h.

#include <cstdint>
#include <memory>
#include <string>

#include "functions/objective_function.h"

namespace contourlab {

class matrix;
class method_dialogs;

// Bits of minimization_method::features().
enum method_feature : std::uint8_t {
    feature_settings = 1,     // edit_parameters(dialogs) opens a settings dialog
    feature_simplex = 2,      // get_simplex() gives the simplex to draw before each step
    feature_cycle_check = 4,  // the caller checks the new point for cycling after each step
    feature_region = 8,       // region_radius() gives the region to draw around the point after each step
};

class minimization_method {
public:
    explicit minimization_method(std::uint8_t dimension) : dimension_(dimension) {}
    minimization_method(const minimization_method&) = delete;
    minimization_method& operator=(const minimization_method&) = delete;
    virtual ~minimization_method() = default;

    // Loads the method's default parameters (none here).
    virtual void set_default_parameters() {}
    // Begins a run at the n x 1 point x0; clears the note.
    virtual void start(const matrix& x0);
    // A simplex method's own n x (n+1) vertex matrix (column k is vertex k;
    // owned by the method) and in `worst` the number of the worst vertex at
    // its last sorting; null and `worst` untouched for the other methods.
    virtual const matrix* get_simplex(std::uint8_t& worst) const;
    // A trust-region method's radius about the current point, within
    // which its next step is taken; 0 for the other methods.
    virtual long double region_radius() const { return 0; }
    // One step from x, moving x in place; returns the progress measure.
    // Requires a function (set_function with a bound descriptor).
    virtual long double step(matrix& x) = 0;
    // Asks the user for the method's settings through the dialogs the
    // caller passes (methods/method_dialogs.h) and applies the answer; a
    // method without settings asks nothing. Every setting also has a setter
    // of its own, for callers that set values without asking.
    virtual void edit_parameters(method_dialogs& dialogs) { static_cast<void>(dialogs); }
    // Takes the settings of another method of the same class (what
    // edit_parameters would set), so that a fresh object runs as `other`
    // was set up; a method of another class, or one without settings,
    // changes nothing.
    virtual void copy_parameters(const minimization_method& other) { static_cast<void>(other); }
    // A bit set of method_feature.
    virtual std::uint8_t features() const { return 0; }

    std::uint8_t dimension() const { return dimension_; }
    const std::string& note() const { return note_; }

    // The function being minimized; the descriptor is copied.
    void set_function(const function_descriptor& descriptor) { function_ = descriptor; }
    const function_descriptor& function() const { return function_; }

protected:
    // Sum of a(i, 1) * b(i, 1) over the rows of two columns of equal
    // height, accumulated from 0 in row order.
    static long double dot(const matrix& a, const matrix& b);

    std::uint8_t dimension_;
    std::string note_;
    function_descriptor function_;
};

}  // namespace contourlab
