#include "view/mesh/draw_list.h"

#include <cstring>

namespace relieflab {

DrawBatch& DrawList::StateBatch() {
    if (!state_pending_) {
        DrawBatch batch;
        batch.first = VertexCount();
        batches_.push_back(batch);
        state_pending_ = true;
    }
    return batches_.back();
}

void DrawList::Colour(float r, float g, float b) {
    DrawBatch& batch = StateBatch();
    batch.sets_colour = true;
    batch.colour = {r, g, b};
}

void DrawList::LineWidth(float width) { StateBatch().line_width = width; }

void DrawList::SetFaces(Faces faces) { StateBatch().faces = faces; }

void DrawList::Begin(Primitive primitive) {
    if (state_pending_) {
        DrawBatch& batch = batches_.back();
        batch.primitive = primitive;
        batch.first = VertexCount();
        state_pending_ = false;
        return;
    }
    const bool separable = primitive != Primitive::LineStrip;
    if (separable && !batches_.empty()) {
        const DrawBatch& last = batches_.back();
        if (last.primitive == primitive && last.count > 0 && last.first + last.count == VertexCount())
            return;  // continues the batch before
    }
    DrawBatch batch;
    batch.primitive = primitive;
    batch.first = VertexCount();
    batches_.push_back(batch);
}

void DrawList::Vertex(double x, double y, double z) {
    vertices_.push_back(static_cast<float>(x));
    vertices_.push_back(static_cast<float>(y));
    vertices_.push_back(static_cast<float>(z));
    ++batches_.back().count;
}

bool DrawList::operator==(const DrawList& other) const {
    return batches_ == other.batches_ && vertices_.size() == other.vertices_.size() &&
           (vertices_.empty() ||
            std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(float)) == 0);
}

}  // namespace relieflab
