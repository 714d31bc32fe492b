/*
 * Implements the double-ended point array: points occupy storage_[head_, tail_) with free slots on
 * both sides, and cursor_ indexes the same block for head-to-tail reads. The inline append and
 * prepend call grow when a side is full. grow sizes the request and passes it to reserve, the only
 * place that reallocates; reserve rebases head_, tail_ and cursor_ onto the new block. Moves take
 * the block and leave the source as an empty chain with every index zero.
 */
#include "plot/point_chain.h"

#include <algorithm>

namespace contourlab {

point_chain::point_chain(const point_chain& other) {
    if (other.empty()) return;
    reserve(0, other.count());
    // The copy has no free room, because head_ is 0 and capacity_ equals count(), so its first
    // append or prepend grows it.
    std::copy(other.points().begin(), other.points().end(), storage_.get());
    tail_ = other.count();
    cursor_ = head_ + (other.cursor_ - other.head_);
}

point_chain& point_chain::operator=(const point_chain& other) {
    if (this != &other) {
        // Building the copy first leaves *this unchanged if the allocation throws.
        point_chain copy(other);
        *this = std::move(copy);
    }
    return *this;
}

point_chain::point_chain(point_chain&& other) noexcept
    : storage_(std::move(other.storage_)),
      capacity_(other.capacity_),
      head_(other.head_),
      tail_(other.tail_),
      cursor_(other.cursor_) {
    other.capacity_ = other.head_ = other.tail_ = other.cursor_ = 0;
}

point_chain& point_chain::operator=(point_chain&& other) noexcept {
    if (this != &other) {
        storage_ = std::move(other.storage_);
        capacity_ = other.capacity_;
        head_ = other.head_;
        tail_ = other.tail_;
        cursor_ = other.cursor_;
        other.capacity_ = other.head_ = other.tail_ = other.cursor_ = 0;
    }
    return *this;
}

bool point_chain::rewind() {
    cursor_ = head_;
    return !empty();
}

bool point_chain::next(plot_point& p) {
    if (cursor_ < head_ || cursor_ >= tail_) return false;
    p = storage_[cursor_++];
    return true;
}

bool point_chain::first(plot_point& p) const {
    if (empty()) return false;
    p = storage_[head_];
    return true;
}

bool point_chain::last(plot_point& p) const {
    if (empty()) return false;
    p = storage_[tail_ - 1];
    return true;
}

void point_chain::clear() {
    storage_.reset();
    capacity_ = head_ = tail_ = cursor_ = 0;
}

void point_chain::reserve(std::size_t front, std::size_t back) {
    // Nothing moves when both sides already have the room asked for.
    if (head_ >= front && capacity_ - tail_ >= back) return;
    const std::size_t n = count();
    // The block is sized exactly, so any room beyond what is asked for is dropped; grow passes the
    // current room of the side it is not growing.
    const std::size_t capacity = front + n + back;
    auto storage = std::make_unique_for_overwrite<plot_point[]>(capacity);
    std::copy(storage_.get() + head_, storage_.get() + tail_, storage.get() + front);
    // The cursor keeps its place relative to the head (it may sit on the tail).
    const std::size_t cursor = cursor_ >= head_ ? cursor_ - head_ : 0;
    storage_ = std::move(storage);
    capacity_ = capacity;
    head_ = front;
    tail_ = front + n;
    // A cursor one past the tail stays on the new tail.
    cursor_ = head_ + std::min(cursor, n);
}

void point_chain::grow(std::size_t front, std::size_t back) {
    // Geometric growth keeps both ends amortised O(1): the side that ran out
    // gets room for as many points as the list holds, the other keeps its room.
    const std::size_t extra = std::max<std::size_t>(count(), 16);
    // Example: 40 points, head 0, tail 40, capacity 50; a prepend calls grow(1, 0), so reserve(40,
    // 10) builds 90 slots with head 40 and tail 80.
    reserve(front ? extra : head_, back ? extra : capacity_ - tail_);
}

}  // namespace contourlab
