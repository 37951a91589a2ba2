// A histogram kept as counts in fine bins of fixed number: when a value falls outside,
// the bins double their width (pairs merge) until it fits, so memory stays bounded
// however many values come. Bins are multiples of the resolution (1 position, 1 um), so
// merging is exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stats {

// Bins to draw: counts[i] holds the values in [first + i * width, first + (i+1) * width).
struct HistogramBins {
    double first = 0.0;
    double width = 0.0;
    std::vector<uint64_t> counts;
};

class Histogram {
  public:
    static constexpr int64_t kFineBins = 2048;
    static constexpr size_t kMaxDrawnBins = 200;

    explicit Histogram(double resolution) : resolution_(resolution), fine_(kFineBins) {}
    void Add(double value);
    // Takes back a value added before (the windows of the last N).
    void Remove(double value);
    void Clear();
    uint64_t total() const { return total_; }
    // Bins of the Freedman-Diaconis width 2 IQR / n^(1/3), as a whole number of fine bins
    // (at least one, and no more than kMaxDrawnBins bins from the lowest value to the
    // highest). Empty without values.
    HistogramBins FreedmanDiaconis() const;

  private:
    int64_t UnitOf(double value) const;
    int64_t BinOf(int64_t unit) const;
    void Widen(int64_t unit);
    double Quantile(double p) const;

    double resolution_;
    std::vector<uint64_t> fine_;
    int64_t origin_ = 0;  // in resolution units, a multiple of width_
    int64_t width_ = 1;   // resolution units per fine bin, a power of two
    uint64_t total_ = 0;
};

}  // namespace stats
