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

enum class primitive_kind : std::uint8_t { points, lines, line_strip, triangles, quads };

// How front and back faces are rasterised.
enum class face_mode : std::uint8_t { keep, outline, filled };

struct rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    friend bool operator==(const rgb&, const rgb&) = default;
};

struct draw_batch {
    primitive_kind primitive = primitive_kind::points;
    std::int32_t first = 0;  // index of the first vertex
    std::int32_t count = 0;  // vertices drawn; 0: the batch only sets state
    bool sets_colour = false;
    rgb colour;
    float line_width = 0.0f;  // 0 keeps the width
    face_mode faces = face_mode::keep;
    friend bool operator==(const draw_batch&, const draw_batch&) = default;
};

class draw_list {
public:
    void colour(float r, float g, float b);
    void line_width(float width);
    void set_faces(face_mode faces);

    void begin(primitive_kind primitive);
    void vertex(double x, double y, double z);
    void end() {}  // primitives end where the next one begins

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<draw_batch>& batches() const { return batches_; }
    int vertex_count() const { return static_cast<int>(vertices_.size() / 3); }
    bool empty() const { return batches_.empty(); }

    // Equal lists draw the same picture; vertices compare bit for bit, so a
    // list holding NaN equals its own copy.
    bool operator==(const draw_list& other) const;

private:
    // The batch that the next state call or primitive writes into.
    draw_batch& state_batch();

    std::vector<float> vertices_;
    std::vector<draw_batch> batches_;
    bool state_pending_ = false;  // the last batch holds state not yet drawn
};

}  // namespace relieflab
