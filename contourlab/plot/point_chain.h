#pragma once
// A list of plane points that grows at both ends.
//
// The level-line tracer builds each line by adding roots at the tail or at
// the head as it sweeps the abscissae, so both ends must take a point at
// constant cost. The points are kept in one contiguous block with free room
// on both sides (a double-ended array): appending and prepending are
// amortised O(1) with no allocation per point, and the drawer reads the
// points head to tail as one span.

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

namespace contourlab {

// A point of the plane, (x1, x2).
struct plot_point {
    long double x1;
    long double x2;
};

class point_chain {
public:
    point_chain() = default;
    point_chain(const point_chain& other);
    point_chain& operator=(const point_chain& other);
    point_chain(point_chain&& other) noexcept;
    point_chain& operator=(point_chain&& other) noexcept;
    ~point_chain() = default;

    // Adds a copy of p after the tail / before the head.
    void append(const plot_point& p) { append(p.x1, p.x2); }
    void prepend(const plot_point& p) { prepend(p.x1, p.x2); }
    // The same from two coordinates; they are copied as bytes, which is
    // cheaper than a round trip through the x87 registers.
    void append(const long double& x1, const long double& x2) {
        if (tail_ == capacity_) grow(0, 1);
        store(storage_[tail_++], x1, x2);
    }
    void prepend(const long double& x1, const long double& x2) {
        if (head_ == 0) grow(1, 0);
        store(storage_[--head_], x1, x2);
    }

    // Sets the read cursor to the head; true when the list is not empty.
    bool rewind();
    // Copies the point under the cursor into p and moves the cursor on;
    // false (p untouched) when the cursor has passed the tail.
    bool next(plot_point& p);
    // Copies the head / tail point into p; false (p untouched) when empty.
    bool first(plot_point& p) const;
    bool last(plot_point& p) const;

    // Removes every point and releases the storage.
    void clear();

    // Makes room for at least `front` prepends and `back` appends without a
    // reallocation.
    void reserve(std::size_t front, std::size_t back);

    std::size_t count() const { return tail_ - head_; }
    // Points the storage holds room for.
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return head_ == tail_; }
    // The points from head to tail; valid until the list changes.
    std::span<const plot_point> points() const { return {storage_.get() + head_, count()}; }
    std::span<plot_point> points() { return {storage_.get() + head_, count()}; }

private:
    static void store(plot_point& to, const long double& x1, const long double& x2) {
        std::memcpy(&to.x1, &x1, sizeof x1);
        std::memcpy(&to.x2, &x2, sizeof x2);
    }
    // Moves the points into a larger block with at least `front` free slots
    // before the head and `back` after the tail.
    void grow(std::size_t front, std::size_t back);

    std::unique_ptr<plot_point[]> storage_;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;    // index of the head point
    std::size_t tail_ = 0;    // one past the tail point
    std::size_t cursor_ = 0;  // index of the next point `next` reads
};

}  // namespace contourlab
