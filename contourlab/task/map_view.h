#pragma once
// The drawing interface of the optimization task. The task asks a map view
// for the pixel of a world point and for a few drawings on the shown
// picture; the window's concrete view derives from this class. Without a
// view the task runs headless and draws nothing.

#include <climits>
#include <cstdint>

namespace contourlab {

struct function_descriptor;

// A pixel on the square picture of the map: column x, row y.
struct pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const pixel&, const pixel&) = default;
};

// A colour as its red, green and blue components.
struct rgb_colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const rgb_colour&, const rgb_colour&) = default;
};

// A pixel on no picture: where the marker of a point too far out for a
// pixel goes (it is not drawn).
inline constexpr pixel off_picture{INT32_MIN, INT32_MIN};

inline constexpr rgb_colour path_colour{255, 0, 0};      // the method's path
inline constexpr rgb_colour simplex_colour{0, 0, 255};   // the current simplex
inline constexpr rgb_colour region_colour{200, 0, 200};  // the current trust region

class map_view {
public:
    // The range of the display magnification.
    static constexpr int min_zoom = 1;
    static constexpr int max_zoom = 8;

    virtual ~map_view() = default;

    // The magnification at which the window shows the picture (zoom
    // commands step it within min_zoom .. max_zoom).
    virtual int zoom() const { return min_zoom; }

    // The pixel of the world point (x1, x2); a point far off the picture
    // may get a pixel clamped to a far-off one (task/map_transform.h). When
    // a coordinate's pixel does not fit a 64-bit integer this is an invalid
    // floating-point operation: the view throws e_invalid_op
    // (algebra/float_faults.h) or leaves the invalid-operation flag raised;
    // the task treats both alike.
    virtual pixel to_pixel(long double x1, long double x2) const = 0;

    // The function whose level lines the map shows; the lines become stale.
    // The descriptor is copied; it stays valid while its function lives.
    virtual void set_function(const function_descriptor& descriptor) = 0;

    // Map settings: stored; the map becomes stale when a value changes.
    virtual void set_area_size(long double size) = 0;
    virtual void set_grid_size(std::int32_t size) = 0;
    virtual void set_level_steps(std::int32_t steps) = 0;
    virtual void set_offset(long double x1, long double x2) = 0;

    // The shown picture becomes blank (the window colour).
    virtual void clear_picture() = 0;
    // The shown picture becomes the clean map, without path or simplex.
    virtual void restore_map() = 0;

    // A red cross at the pixel; with erase_previous the previous cross is
    // painted over first.
    virtual void draw_start_marker(pixel at, bool erase_previous) = 0;
    // A line one pixel wide between two pixels, on the shown picture.
    virtual void draw_segment(pixel from, pixel to, rgb_colour colour) = 0;
    // The current trust region: a circle one pixel wide in region_colour
    // about the pixel `centre`, `radius` pixels across to its line. It
    // replaces the region shown before (the picture under that one comes
    // back) and goes with the next clear_picture or restore_map.
    virtual void show_region(pixel centre, std::int32_t radius) = 0;
};

}  // namespace contourlab
