#pragma once
// The lens in front of the view set-up's projection: it keeps the picture's
// aspect ratio whatever the size of the view, and zooms about the centre.
// Both act on clip coordinates, x and y multiplied by (ScaleX, ScaleY), so
// the view's centre (where the origin of the scene projects in every
// rotation) stays in place and depths are unchanged.

namespace relieflab {

inline constexpr double kMinZoom = 0.125;
inline constexpr double kMaxZoom = 8.0;
// One wheel notch or one press of + / -.
inline constexpr double kZoomStep = 1.25;

class Lens {
public:
    // A view of `width` x `height` pixels: the square -1..1 of the
    // projection fills its shorter side.
    void SetSize(int width, int height);
    // Zoom by `factor` (> 1 nearer), kept within [kMinZoom, kMaxZoom].
    void ZoomBy(double factor);
    void ResetZoom() { zoom_ = 1.0; }
    double Zoom() const { return zoom_; }

    double ScaleX() const { return zoom_ * aspect_x_; }
    double ScaleY() const { return zoom_ * aspect_y_; }

private:
    double zoom_ = 1.0;
    double aspect_x_ = 1.0;
    double aspect_y_ = 1.0;
};

}  // namespace relieflab
