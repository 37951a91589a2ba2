/*
 * Keeps the window's sums, counts, extremes and histogram in step with a history owned elsewhere.
 * Entered must follow each push exactly once: it drops the entry that leaves, takes the new one
 * and now and then rebuilds. Take and Drop mirror each other and rely on the same shift in
 * between.
 */
#include "stats/window_figures.h"

#include <algorithm>

namespace stats {

void WindowFigures::Follow(size_t size) {
    size_ = std::min(size, history_.capacity() - 1);
    Rebuild();
}

void WindowFigures::Rebuild() {
    sum_ = sumSquares_ = 0.0;
    n_ = inBand_ = noObject_ = 0;
    minima_.clear();
    maxima_.clear();
    histogram_.Clear();
    const uint64_t end = history_.pushed();
    const uint64_t begin = end - std::min<uint64_t>(size_, history_.size());
    // The first value found is the shift: near every value of a steady series.
    for (uint64_t e = begin; e < end; ++e) {
        if (!history_.objectFound(e)) continue;
        shift_ = history_.value(e);
        break;
    }
    for (uint64_t e = begin; e < end; ++e) Take(e);
    // A rebuild costs N steps but comes once in N entries, so the average cost stays constant.
    untilRebuild_ = size_;
}

void WindowFigures::Take(uint64_t entry) {
    if (!history_.objectFound(entry)) {
        ++noObject_;
        return;
    }
    const double value = history_.value(entry);
    const double d = value - shift_;
    sum_ += d;
    sumSquares_ += d * d;
    ++n_;
    if (history_.inBand(entry)) ++inBand_;
    histogram_.Add(value);
    while (!minima_.empty() && history_.value(minima_.back()) >= value) minima_.pop_back();
    // Those popped can never be the minimum again, as this one is no larger and leaves later: 5,
    // 7, 6 keeps 5 and 6.
    minima_.push_back(entry);
    while (!maxima_.empty() && history_.value(maxima_.back()) <= value) maxima_.pop_back();
    maxima_.push_back(entry);
}

void WindowFigures::Drop(uint64_t entry) {
    if (!history_.objectFound(entry)) {
        --noObject_;
        return;
    }
    const double value = history_.value(entry);
    const double d = value - shift_;
    sum_ -= d;
    sumSquares_ -= d * d;
    --n_;
    if (history_.inBand(entry)) --inBand_;
    histogram_.Remove(value);
    // If the entry is not in front, a newer value has already displaced it.
    if (!minima_.empty() && minima_.front() == entry) minima_.pop_front();
    if (!maxima_.empty() && maxima_.front() == entry) maxima_.pop_front();
}

void WindowFigures::Entered() {
    if (size_ == 0) return;
    const uint64_t newest = history_.pushed() - 1;
    // With size_ 3 and newest 5, entry 2 leaves; until the window is full nothing does.
    if (newest >= size_) Drop(newest - size_);
    // Only an empty window may move its shift, since no sum depends on the old one.
    if (n_ == 0 && history_.objectFound(newest)) {
        shift_ = history_.value(newest);
        sum_ = sumSquares_ = 0.0;
    }
    Take(newest);
    if (--untilRebuild_ == 0) Rebuild();
}

Moments WindowFigures::moments() const {
    Moments m;
    m.n = n_;
    m.inBand = inBand_;
    if (n_ == 0) return m;
    const double n = static_cast<double>(n_);
    m.mean = shift_ + sum_ / n;
    // For 10 and 14 about shift 10: 16 - 4 * 4 / 2 = 8.
    m.m2 = sumSquares_ - sum_ * sum_ / n;
    m.min = history_.value(minima_.front());
    m.max = history_.value(maxima_.front());
    return m;
}

}  // namespace stats
