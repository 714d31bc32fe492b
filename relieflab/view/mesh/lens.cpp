#include "view/mesh/lens.h"

#include <algorithm>
#include <cmath>

namespace relieflab {

void Lens::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        aspect_x_ = aspect_y_ = 1.0;
        return;
    }
    const double shorter = std::min(width, height);
    aspect_x_ = shorter / width;
    aspect_y_ = shorter / height;
}

void Lens::ZoomBy(double factor) {
    if (!(factor > 0.0) || !std::isfinite(factor)) return;
    zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
}

}  // namespace relieflab
