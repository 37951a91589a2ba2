/*
 * Keeps a trace's points as a window on ring_: the oldest at head_, the others after it, modulo
 * the storage size. Dropping points only moves head_ and size_. The modulus changes with the
 * storage, so append and setCapacity straighten the ring before they resize it; a wrapped order
 * would be scrambled otherwise.
 */
#include "platform/graphs/strip_history.h"

#include <algorithm>

namespace {

constexpr size_t kFirstStorage = 16;

}  // namespace

StripHistory::StripHistory(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {}

void StripHistory::setCapacity(size_t capacity) {
    capacity = std::max<size_t>(1, capacity);
    if (size_ > capacity) dropOldest(size_ - capacity);
    straighten();
    // The points now fill the storage from its start, so this cuts only free slots.
    ring_.resize(size_);
    if (capacity < capacity_) ring_.shrink_to_fit();
    capacity_ = capacity;
}

void StripHistory::straighten() {
    if (head_ == 0) return;
    std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
    head_ = 0;
}

void StripHistory::append(const Point& point) {
    ++appended_;
    if (size_ == capacity_) {
        ring_[head_] = point;
        head_ = (head_ + 1) % ring_.size();
        return;
    }
    if (size_ == ring_.size()) {
        // Full storage below the capacity: twice the size (the points put in order first),
        // so that a history that keeps growing is moved only now and then.
        straighten();
        // From empty with a capacity of 100 the storage goes 16, 32, 64, 100.
        ring_.resize(std::min(capacity_, std::max<size_t>(kFirstStorage, 2 * size_)));
    }
    ring_[(head_ + size_) % ring_.size()] = point;
    ++size_;
}

void StripHistory::dropOldest(size_t count) {
    count = std::min(count, size_);
    size_ -= count;
    head_ = size_ == 0 ? 0 : (head_ + count) % ring_.size();
}

void StripHistory::dropBefore(double x) {
    size_t count = 0;
    while (count < size_ && (*this)[count].x < x) ++count;
    dropOldest(count);
}

void StripHistory::clear() {
    size_ = 0;
    head_ = 0;
    appended_ = 0;
}
