#pragma once
// The lens in front of the view set-up's projection: it keeps the picture's
// aspect ratio whatever the size of the view, and zooms about the centre.
// Both act on clip coordinates, x and y multiplied by (scale_x, scale_y), so
// the view's centre (where the origin of the scene projects in every
// rotation) stays in place and depths are unchanged.

namespace relieflab {

inline constexpr double min_zoom = 0.125;
inline constexpr double max_zoom = 8.0;
// One wheel notch or one press of + / -.
inline constexpr double zoom_step = 1.25;

class lens {
public:
    // A view of `width` x `height` pixels: the square -1..1 of the
    // projection fills its shorter side.
    void set_size(int width, int height);
    // Zoom by `factor` (> 1 nearer), kept within [min_zoom, max_zoom].
    void zoom_by(double factor);
    void reset_zoom() { zoom_ = 1.0; }
    double zoom() const { return zoom_; }

    double scale_x() const { return zoom_ * aspect_x_; }
    double scale_y() const { return zoom_ * aspect_y_; }

private:
    double zoom_ = 1.0;
    double aspect_x_ = 1.0;
    double aspect_y_ = 1.0;
};

}  // namespace relieflab
