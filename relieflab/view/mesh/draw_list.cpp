/*
 * Records state calls and vertices as plain data: a state call opens a state-only batch, which the
 * next begin turns into that primitive's batch, and each vertex adds three floats and counts into
 * the last batch.
 */
#include "view/mesh/draw_list.h"

#include <cstring>

namespace relieflab {

// Consecutive state calls share one pending batch; its first is the current vertex count, so a
// state-only batch marks where it falls.
draw_batch& draw_list::state_batch() {
    if (!state_pending_) {
        draw_batch batch;
        batch.first = vertex_count();
        batches_.push_back(batch);
        state_pending_ = true;
    }
    return batches_.back();
}

void draw_list::colour(float r, float g, float b) {
    draw_batch& batch = state_batch();
    batch.sets_colour = true;
    batch.colour = {r, g, b};
}

void draw_list::line_width(float width) { state_batch().line_width = width; }

void draw_list::set_faces(face_mode faces) { state_batch().faces = faces; }

void draw_list::begin(primitive_kind primitive) {
    if (state_pending_) {
        draw_batch& batch = batches_.back();
        batch.primitive = primitive;
        batch.first = vertex_count();
        state_pending_ = false;
        return;
    }
    // Line strips never merge, because two strips joined into one range would draw a line between
    // them. Example: triangles with vertices 0..2 recorded (first 0, count 3), then another
    // triangles begin: 0 + 3 == 3, so it continues.
    const bool separable = primitive != primitive_kind::line_strip;
    if (separable && !batches_.empty()) {
        const draw_batch& last = batches_.back();
        if (last.primitive == primitive && last.count > 0 && last.first + last.count == vertex_count())
            return;  // continues the batch before
    }
    draw_batch batch;
    batch.primitive = primitive;
    batch.first = vertex_count();
    batches_.push_back(batch);
}

void draw_list::vertex(double x, double y, double z) {
    vertices_.push_back(static_cast<float>(x));
    vertices_.push_back(static_cast<float>(y));
    vertices_.push_back(static_cast<float>(z));
    // Must follow begin, since the count goes to whatever batch is last.
    ++batches_.back().count;
}

bool draw_list::operator==(const draw_list& other) const {
    // The empty check keeps memcmp from being called on the data of empty vectors.
    return batches_ == other.batches_ && vertices_.size() == other.vertices_.size() &&
           (vertices_.empty() ||
            std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(float)) == 0);
}

}  // namespace relieflab
