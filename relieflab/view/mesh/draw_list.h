#pragma once
// A picture as plain data, for a renderer that draws primitives in the
// current colour with no lighting: the vertices (x, y, z as single-precision
// floats, in drawing order) and the batches that draw ranges of them, each
// after setting the state it names. A state that a batch leaves unset stays
// as the batch before it (or whatever was drawn before the list) left it,
// exactly as in OpenGL, so a list replays the same state changes that the
// calls recorded into it would make one by one.
//
// Recording mirrors immediate mode: state calls, then Begin, vertices, End.
// Independent primitives of one kind recorded one after another with no
// state change between them share one batch; a line strip is always a batch
// of its own. Nothing here calls OpenGL.

#include <cstdint>
#include <vector>

namespace relieflab {

enum class Primitive : std::uint8_t { Points, Lines, LineStrip, Triangles, Quads };

// How front and back faces are rasterised.
enum class Faces : std::uint8_t { Keep, Outline, Filled };

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct DrawBatch {
    Primitive primitive = Primitive::Points;
    std::int32_t first = 0;  // index of the first vertex
    std::int32_t count = 0;  // vertices drawn; 0: the batch only sets state
    bool sets_colour = false;
    Rgb colour;
    float line_width = 0.0f;  // 0 keeps the width
    Faces faces = Faces::Keep;
    friend bool operator==(const DrawBatch&, const DrawBatch&) = default;
};

class DrawList {
public:
    void Colour(float r, float g, float b);
    void LineWidth(float width);
    void SetFaces(Faces faces);

    void Begin(Primitive primitive);
    void Vertex(double x, double y, double z);
    void End() {}  // primitives end where the next one begins

    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    bool Empty() const { return batches_.empty(); }

    // Equal lists draw the same picture; vertices compare bit for bit, so a
    // list holding NaN equals its own copy.
    bool operator==(const DrawList& other) const;

private:
    // The batch that the next state call or primitive writes into.
    DrawBatch& StateBatch();

    std::vector<float> vertices_;
    std::vector<DrawBatch> batches_;
    bool state_pending_ = false;  // the last batch holds state not yet drawn
};

}  // namespace relieflab
