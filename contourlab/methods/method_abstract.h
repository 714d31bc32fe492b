#pragma once
// The step protocol of contourlab's minimization methods. The caller
// copies the current function's descriptor into the method (set_function),
// calls start(x0) at the first step of a run and then step(x) repeatedly:
// each step moves the caller's point x in place and returns a non-negative
// progress measure that the caller compares with its tolerance. note()
// describes what the last step did. A catalogue maps the method
// selector's index (0..6) to a display name and a new object.

#include <cstdint>
#include <memory>
#include <string>

#include "functions/function_abstract.h"

namespace contourlab {

class matrix;
class method_dialogs;

// Bits of method_abstract::features().
enum method_feature : std::uint8_t {
    feature_settings = 1,     // edit_parameters(dialogs) opens a settings dialog
    feature_simplex = 2,      // get_simplex() gives the simplex to draw before each step
    feature_cycle_check = 4,  // the caller checks the new point for cycling after each step
};

class method_abstract {
public:
    explicit method_abstract(std::uint8_t dimension) : dimension_(dimension) {}
    method_abstract(const method_abstract&) = delete;
    method_abstract& operator=(const method_abstract&) = delete;
    virtual ~method_abstract() = default;

    // Loads the method's default parameters (none here).
    virtual void set_default_parameters() {}
    // Begins a run at the n x 1 point x0; clears the note.
    virtual void start(const matrix& x0);
    // A simplex method's own n x (n+1) vertex matrix (column k is vertex k;
    // owned by the method) and in `worst` the number of the worst vertex at
    // its last sorting; null and `worst` untouched for the other methods.
    virtual const matrix* get_simplex(std::uint8_t& worst) const;
    // One step from x, moving x in place; returns the progress measure.
    // Requires a function (set_function with a bound descriptor).
    virtual long double step(matrix& x) = 0;
    // Asks the user for the method's settings through the dialogs the
    // caller passes (methods/method_dialogs.h) and applies the answer; a
    // method without settings asks nothing. Every setting also has a setter
    // of its own, for callers that set values without asking.
    virtual void edit_parameters(method_dialogs& dialogs) { static_cast<void>(dialogs); }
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

// Catalogue, indexed by the method selector's item index; the index is
// taken as unsigned, so -1 is out of range.
inline constexpr int method_count = 7;
// The display name; empty for any other index.
std::string method_name(int index);
// A new method of dimension 2 with its default parameters; null for any
// other index.
std::unique_ptr<method_abstract> create_method(int index);

}  // namespace contourlab
