// The last N entries of a history: sums about a shift, updated as entries come and go,
// extremes by monotonic queues, and the histogram with counts taken back. Every N entries
// the sums and the histogram are made again from the history, so rounding cannot pile
// up (for whole numbers the sums are exact throughout) and the histogram's bins fit the
// window's values again.
#pragma once

#include <deque>

#include "stats/figures.h"
#include "stats/histogram.h"
#include "stats/history.h"

namespace stats {

class WindowFigures {
  public:
    WindowFigures(const History& history, double resolution)
        : history_(history), histogram_(resolution) {}
    // Follows the last `size` entries (at most the history's capacity - 1), from now on.
    void Follow(size_t size);
    // The history's newest entry has come (and the one `size` entries earlier has left).
    void Entered();
    Moments moments() const;
    uint64_t noObject() const { return noObject_; }
    const Histogram& histogram() const { return histogram_; }

  private:
    void Rebuild();
    void Take(uint64_t entry);
    void Drop(uint64_t entry);

    const History& history_;
    size_t size_ = 0;
    Histogram histogram_;
    double shift_ = 0.0;
    double sum_ = 0.0;         // of value - shift_
    double sumSquares_ = 0.0;  // of (value - shift_)^2
    uint64_t n_ = 0;
    uint64_t inBand_ = 0;
    uint64_t noObject_ = 0;
    size_t untilRebuild_ = 0;
    std::deque<uint64_t> minima_;  // entries, values rising from the front
    std::deque<uint64_t> maxima_;  // entries, values falling from the front
};

}  // namespace stats
