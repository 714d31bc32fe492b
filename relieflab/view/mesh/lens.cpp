/*
 * Derives per-axis aspect factors from the view's pixel size and applies bounded zoom changes;
 * scale_x and scale_y combine both.
 */
#include "view/mesh/lens.h"

#include <algorithm>
#include <cmath>

namespace relieflab {

void lens::set_size(int width, int height) {
    if (width <= 0 || height <= 0) {
        aspect_x_ = aspect_y_ = 1.0;
        return;
    }
    // For 800 x 400 pixels: aspect_x 0.5, aspect_y 1.
    const double shorter = std::min(width, height);
    aspect_x_ = shorter / width;
    aspect_y_ = shorter / height;
}

void lens::zoom_by(double factor) {
    // Zero, negative, NaN or infinite factors leave the zoom unchanged.
    if (!(factor > 0.0) || !std::isfinite(factor)) return;
    zoom_ = std::clamp(zoom_ * factor, min_zoom, max_zoom);
}

}  // namespace relieflab
