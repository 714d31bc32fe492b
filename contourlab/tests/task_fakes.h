#pragma once
// Test doubles for the optimization task: a map view that records what it
// is asked to draw, a message sink that records warnings, a scripted method
// that moves the point along a given list (optionally breaking down with a
// floating-point fault), and a counter that answers given readings.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/objective_function.h"
#include "methods/minimization_method.h"
#include "task/map_view.h"
#include "task/optimization_task.h"

namespace contourlab::testing {

// One request the task made of the view.
struct view_call {
    enum kind_t {
        set_function,
        set_area_size,
        set_grid_size,
        set_level_steps,
        set_offset,
        clear_picture,
        restore_map,
        start_marker,
        segment,
        region
    } kind;
    pixel from{};         // start marker, segment start or region centre
    pixel to{};           // segment end; the region's radius in to.x
    rgb_colour colour{};  // segment colour
    bool erase_previous = false;
    long double number = 0;   // area size, grid size, level steps, offset x1
    long double number2 = 0;  // offset x2
    bool bound = false;       // set_function: the descriptor has a value binding
};

// Pixels are ten per unit, x2 upwards; a point whose pixel does not fit a
// 64-bit integer raises the invalid-operation flag through the conversion
// itself, as a real view's rounding does.
class recording_view : public map_view {
public:
    pixel to_pixel(long double x1, long double x2) const override {
        const long long px = std::llrint(x1 * 10);
        const long long py = std::llrint(-x2 * 10);
        return {static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
    }
    void set_function(const function_descriptor& d) override {
        calls.push_back({.kind = view_call::set_function, .bound = static_cast<bool>(d.value)});
    }
    void set_area_size(long double size) override {
        calls.push_back({.kind = view_call::set_area_size, .number = size});
    }
    void set_grid_size(std::int32_t size) override {
        calls.push_back({.kind = view_call::set_grid_size, .number = static_cast<long double>(size)});
    }
    void set_level_steps(std::int32_t steps) override {
        calls.push_back({.kind = view_call::set_level_steps, .number = static_cast<long double>(steps)});
    }
    void set_offset(long double x1, long double x2) override {
        calls.push_back({.kind = view_call::set_offset, .number = x1, .number2 = x2});
    }
    void clear_picture() override { calls.push_back({.kind = view_call::clear_picture}); }
    void restore_map() override { calls.push_back({.kind = view_call::restore_map}); }
    void draw_start_marker(pixel at, bool erase_previous) override {
        calls.push_back({.kind = view_call::start_marker, .from = at, .erase_previous = erase_previous});
    }
    void draw_segment(pixel from, pixel to, rgb_colour colour) override {
        calls.push_back({.kind = view_call::segment, .from = from, .to = to, .colour = colour});
    }
    void show_region(pixel centre, std::int32_t radius) override {
        calls.push_back({.kind = view_call::region, .from = centre, .to = {radius, 0}});
    }

    std::vector<view_call> of_kind(view_call::kind_t kind) const {
        std::vector<view_call> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    int zoom() const override { return magnification; }

    std::vector<view_call> calls;
    int magnification = min_zoom;  // what zoom() answers
};

class recording_messages : public task_messages {
public:
    void warning(const std::string& text) override { warnings.push_back(text); }
    std::vector<std::string> warnings;
};

// How a scripted step ends.
enum class step_fault {
    none,
    invalid_flag,   // the point becomes 0/0: only the invalid-operation flag is raised
    invalid_throw,  // an e_invalid_op is thrown from inside the step
    zero_divide,    // a division by zero, reported at once as e_zero_divide
    overflow,       // an overflow, reported at once as e_overflow
};

// Where a step moves the point, what it returns and says, or how it breaks.
struct scripted_step {
    scripted_step(long double to_x1, long double to_x2, long double returns, std::string says = {},
                  step_fault breaks = step_fault::none)
        : x1(to_x1), x2(to_x2), measure(returns), note(std::move(says)), fault(breaks) {}
    long double x1;
    long double x2;
    long double measure;
    std::string note;
    step_fault fault;
};

// Moves the point to the scripted places in turn (the last one repeats).
// With feature_simplex it shows a fixed simplex whose worst vertex is
// `worst`.
class scripted_method : public minimization_method {
public:
    scripted_method(std::vector<scripted_step> script, std::uint8_t features = 0)
        : minimization_method(2), script_(std::move(script)), features_(features) {
        simplex_.set(1, 1, 0);
        simplex_.set(2, 1, 0);
        simplex_.set(1, 2, 1);
        simplex_.set(2, 2, 0);
        simplex_.set(1, 3, 0);
        simplex_.set(2, 3, 1);
    }

    void start(const matrix& x0) override {
        minimization_method::start(x0);
        starts.push_back({x0.get(1, 1), x0.get(2, 1)});
        next_ = 0;
    }
    const matrix* get_simplex(std::uint8_t& worst) const override {
        if (!(features_ & feature_simplex)) return nullptr;
        worst = worst_vertex;
        return &simplex_;
    }
    long double step(matrix& x) override {
        const scripted_step& s = script_[std::min(next_, script_.size() - 1)];
        ++next_;
        volatile long double zero = 0;
        switch (s.fault) {
            case step_fault::none: break;
            case step_fault::invalid_flag: x.set(1, 1, zero / zero); return 1;
            case step_fault::invalid_throw: throw e_invalid_op();
            case step_fault::zero_divide: {
                volatile long double r = 1 / zero;
                static_cast<void>(r);
                check_float_faults();
                return 1;
            }
            case step_fault::overflow: {
                volatile long double big = 1e4000L;
                volatile long double r = big * big;
                static_cast<void>(r);
                check_float_faults();
                return 1;
            }
        }
        x.set(1, 1, s.x1);
        x.set(2, 1, s.x2);
        note_ = s.note;
        return s.measure;
    }
    std::uint8_t features() const override { return features_; }

    std::vector<point2> starts;
    std::uint8_t worst_vertex = 3;

private:
    std::vector<scripted_step> script_;
    std::uint8_t features_;
    std::size_t next_ = 0;
    matrix simplex_{2, 3};
};

// A counter that answers the queued readings in turn, then the last again.
struct scripted_ticks {
    std::deque<std::optional<std::uint64_t>> readings;
    std::optional<std::uint64_t> last = 0;
    std::optional<std::uint64_t> operator()() {
        if (!readings.empty()) {
            last = readings.front();
            readings.pop_front();
        }
        return last;
    }
};

}  // namespace contourlab::testing
