#include "stats/histogram.h"

#include <algorithm>
#include <cmath>

namespace stats {

namespace {

// Far beyond any position or micrometre value, and far from overflowing the bin sums.
constexpr double kUnitLimit = 1e15;

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// A bin of one unit holds the values nearest to that multiple of the resolution, so that
// whole positions sit in the middle of theirs.
int64_t Histogram::UnitOf(double value) const {
    return static_cast<int64_t>(
        std::llround(std::clamp(value / resolution_, -kUnitLimit, kUnitLimit)));
}

int64_t Histogram::BinOf(int64_t unit) const {
    return FloorDiv(unit - origin_, width_);
}

void Histogram::Clear() {
    std::fill(fine_.begin(), fine_.end(), 0);
    origin_ = 0;
    width_ = 1;
    total_ = 0;
}

void Histogram::Add(double value) {
    if (!std::isfinite(value)) return;
    const int64_t unit = UnitOf(value);
    if (total_ == 0) {
        std::fill(fine_.begin(), fine_.end(), 0);
        origin_ = FloorDiv(unit, width_) * width_;
    }
    int64_t bin = BinOf(unit);
    if (bin < 0 || bin >= kFineBins) {
        Widen(unit);
        bin = BinOf(unit);
    }
    ++fine_[static_cast<size_t>(bin)];
    ++total_;
}

void Histogram::Remove(double value) {
    if (!std::isfinite(value)) return;
    const int64_t bin = BinOf(UnitOf(value));
    if (bin < 0 || bin >= kFineBins || fine_[static_cast<size_t>(bin)] == 0) return;
    --fine_[static_cast<size_t>(bin)];
    --total_;
}

// The narrowest bins (a power of two units, aligned to their width) that hold what is
// counted and the new unit.
void Histogram::Widen(int64_t unit) {
    int64_t low = unit;
    int64_t high = unit;
    for (int64_t i = 0; i < kFineBins; ++i) {
        if (fine_[static_cast<size_t>(i)] == 0) continue;
        low = std::min(low, origin_ + i * width_);
        high = std::max(high, origin_ + (i + 1) * width_ - 1);
    }
    int64_t width = width_;
    int64_t origin = FloorDiv(low, width) * width;
    while ((high - origin) / width >= kFineBins) {
        width *= 2;
        origin = FloorDiv(low, width) * width;
    }
    std::vector<uint64_t> merged(fine_.size(), 0);
    for (int64_t i = 0; i < kFineBins; ++i) {
        const uint64_t count = fine_[static_cast<size_t>(i)];
        if (count != 0)
            merged[static_cast<size_t>(FloorDiv(origin_ + i * width_ - origin, width))] += count;
    }
    fine_.swap(merged);
    origin_ = origin;
    width_ = width;
}

// The value below which a share p of the counts lies, spread evenly inside each bin.
double Histogram::Quantile(double p) const {
    const double target = p * static_cast<double>(total_);
    double below = 0.0;
    for (int64_t i = 0; i < kFineBins; ++i) {
        const auto count = static_cast<double>(fine_[static_cast<size_t>(i)]);
        if (count > 0.0 && below + count >= target) {
            const double start = static_cast<double>(origin_ + i * width_) - 0.5;
            return (start + (target - below) / count * static_cast<double>(width_)) * resolution_;
        }
        below += count;
    }
    return 0.0;
}

HistogramBins Histogram::FreedmanDiaconis() const {
    HistogramBins bins;
    if (total_ == 0) return bins;
    int64_t lowest = kFineBins;
    int64_t highest = -1;
    for (int64_t i = 0; i < kFineBins; ++i) {
        if (fine_[static_cast<size_t>(i)] == 0) continue;
        lowest = std::min(lowest, i);
        highest = i;
    }
    const int64_t span = highest - lowest + 1;
    const double fineWidth = static_cast<double>(width_) * resolution_;
    const double iqr = Quantile(0.75) - Quantile(0.25);
    const double width = 2.0 * iqr / std::cbrt(static_cast<double>(total_));
    int64_t group = std::max<int64_t>(1, std::llround(width / fineWidth));
    const auto maxBins = static_cast<int64_t>(kMaxDrawnBins);
    group = std::max(group, (span + maxBins - 1) / maxBins);
    bins.first = (static_cast<double>(origin_ + lowest * width_) - 0.5) * resolution_;
    bins.width = static_cast<double>(group) * fineWidth;
    bins.counts.assign(static_cast<size_t>((span + group - 1) / group), 0);
    for (int64_t i = lowest; i <= highest; ++i)
        bins.counts[static_cast<size_t>((i - lowest) / group)] += fine_[static_cast<size_t>(i)];
    return bins;
}

}  // namespace stats
