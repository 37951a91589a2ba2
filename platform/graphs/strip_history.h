// The points one strip-chart trace keeps: a ring of (x, value) pairs that never holds more
// than its capacity. New points push the oldest out; points can also be dropped by x, so
// that a chart on a time axis keeps a span of time. The storage grows with the points up
// to the capacity and is then used round and round: appending allocates nothing more.
#pragma once

#include <cstddef>
#include <vector>

class StripHistory {
  public:
    struct Point {
        double x = 0.0;
        double value = 0.0;
    };

    explicit StripHistory(size_t capacity = 100);

    // At least 1; keeps the newest points that fit.
    void setCapacity(size_t capacity);
    size_t capacity() const { return capacity_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Point i, the oldest first.
    const Point& operator[](size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    const Point& newest() const { return (*this)[size_ - 1]; }

    // Drops the oldest point when the ring is full.
    void append(const Point& point);
    // Drops the oldest points while their x is below `x`.
    void dropBefore(double x);
    void clear();

    // Points appended since the last clear: with size() it tells a copy of the points
    // kept elsewhere which of them are new.
    unsigned long long appended() const { return appended_; }

  private:
    void dropOldest(size_t count);
    // The points in order from ring_[0] on, so that the storage can grow at its end.
    void straighten();

    std::vector<Point> ring_;
    size_t capacity_;
    size_t head_ = 0;  // the oldest point
    size_t size_ = 0;
    unsigned long long appended_ = 0;
};
