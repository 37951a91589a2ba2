// The newest values of a series, up to a fixed number, for the windows of the last N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stats {

class History {
  public:
    explicit History(size_t capacity) : values_(capacity), inBand_(capacity) {}
    // A value with no edge found is kept as such: it leaves the windows like the others.
    void Push(double value, bool objectFound, bool inBand);
    void Clear() { pushed_ = 0; }
    // Entries are numbered from 0 since the last Clear; the newest is pushed() - 1 and the
    // oldest kept is pushed() - size().
    uint64_t pushed() const { return pushed_; }
    size_t size() const { return pushed_ < values_.size() ? pushed_ : values_.size(); }
    size_t capacity() const { return values_.size(); }
    bool objectFound(uint64_t entry) const;
    double value(uint64_t entry) const { return values_[entry % values_.size()]; }
    bool inBand(uint64_t entry) const { return inBand_[entry % values_.size()] != 0; }

  private:
    std::vector<double> values_;  // NaN: no object
    std::vector<uint8_t> inBand_;
    uint64_t pushed_ = 0;
};

}  // namespace stats
