/*
 * Implements the double-ended point array: points sit in storage_[head_, tail_) with spare slots
 * before and after, and cursor_ indexes that block for reads. A full side makes append or prepend
 * call grow. grow computes the request and reserve performs every reallocation, moving head_,
 * tail_ and cursor_ to the new block. A moved-from list is left empty, with all four counters
 * zero.
 */
#include "plot/points_list.h"

#include <algorithm>

namespace contourlab {

points_list::points_list(const points_list& other) {
    if (other.empty()) return;
    reserve(0, other.count());
    // The copy holds exactly count() slots starting at index 0, so it has no spare room at either
    // end.
    std::copy(other.points().begin(), other.points().end(), storage_.get());
    tail_ = other.count();
    cursor_ = head_ + (other.cursor_ - other.head_);
}

points_list& points_list::operator=(const points_list& other) {
    if (this != &other) {
        // Copy first, then move, so a failed allocation leaves *this as it was.
        points_list copy(other);
        *this = std::move(copy);
    }
    return *this;
}

points_list::points_list(points_list&& other) noexcept
    : storage_(std::move(other.storage_)),
      capacity_(other.capacity_),
      head_(other.head_),
      tail_(other.tail_),
      cursor_(other.cursor_) {
    other.capacity_ = other.head_ = other.tail_ = other.cursor_ = 0;
}

points_list& points_list::operator=(points_list&& other) noexcept {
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

bool points_list::rewind() {
    cursor_ = head_;
    return !empty();
}

bool points_list::next(plot_point& p) {
    if (cursor_ < head_ || cursor_ >= tail_) return false;
    p = storage_[cursor_++];
    return true;
}

bool points_list::first(plot_point& p) const {
    if (empty()) return false;
    p = storage_[head_];
    return true;
}

bool points_list::last(plot_point& p) const {
    if (empty()) return false;
    p = storage_[tail_ - 1];
    return true;
}

void points_list::clear() {
    storage_.reset();
    capacity_ = head_ = tail_ = cursor_ = 0;
}

void points_list::reserve(std::size_t front, std::size_t back) {
    // Returns early when both sides already have enough room.
    if (head_ >= front && capacity_ - tail_ >= back) return;
    const std::size_t n = count();
    // The block is exactly front + n + back, so extra room on the other side is lost unless the
    // caller asks for it, as grow does.
    const std::size_t capacity = front + n + back;
    auto storage = std::make_unique_for_overwrite<plot_point[]>(capacity);
    std::copy(storage_.get() + head_, storage_.get() + tail_, storage.get() + front);
    // The cursor keeps its place relative to the head (it may sit on the tail).
    const std::size_t cursor = cursor_ >= head_ ? cursor_ - head_ : 0;
    storage_ = std::move(storage);
    capacity_ = capacity;
    head_ = front;
    tail_ = front + n;
    // The cursor is clamped to the tail.
    cursor_ = head_ + std::min(cursor, n);
}

void points_list::grow(std::size_t front, std::size_t back) {
    // Geometric growth keeps both ends amortised O(1): the side that ran out
    // gets room for as many points as the list holds, the other keeps its room.
    const std::size_t extra = std::max<std::size_t>(count(), 16);
    // Example: 40 points at head 0 with capacity 50; prepend calls grow(1, 0), which asks reserve
    // for 40 in front and 10 behind, giving 90 slots with head 40.
    reserve(front ? extra : head_, back ? extra : capacity_ - tail_);
}

}  // namespace contourlab
