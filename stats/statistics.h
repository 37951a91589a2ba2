// Statistics of one series of measurement values (positions, or micrometres), as the
// statistics view, lt-cli and the publisher show them:
//
//   stats::Statistics positions(1.0);       // resolution: 1 position
//   positions.SetBand(stats::Band{480, 520});
//   positions.Add(value);                   // or AddNoObject() when no edge was found
//   stats::Figures f = positions.Summary(); // n, mean, s, min, max, range, share, Cp, Cpk
//
// The window is everything since the last Reset (constant memory) or the last N values
// (N from kMinWindow to kMaxWindow); the last kMaxWindow values are kept, so a new window
// applies at once to what came before. Every value costs O(1).
#pragma once

#include <cstddef>
#include <optional>

#include "stats/figures.h"
#include "stats/histogram.h"
#include "stats/history.h"
#include "stats/running_figures.h"
#include "stats/window_figures.h"

namespace stats {

inline constexpr size_t kSinceReset = 0;
inline constexpr size_t kMinWindow = 10;
inline constexpr size_t kMaxWindow = 100000;

class Statistics {
  public:
    // `resolution`: the smallest step of the values, the histogram's finest bin.
    explicit Statistics(double resolution);
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    // kSinceReset, or the last `size` values (limited to kMinWindow..kMaxWindow).
    void SetWindow(size_t size);
    size_t window() const { return window_; }
    // The band the values that come are judged against, and Cp/Cpk are taken from; none:
    // no share inside, no Cp/Cpk.
    void SetBand(const std::optional<Band>& band) { band_ = band; }
    const std::optional<Band>& band() const { return band_; }

    void Add(double value);
    void AddNoObject();
    // Starts over: no value since reset, none in the windows.
    void Reset();

    Figures Summary() const;
    // The window's histogram in Freedman-Diaconis bins.
    HistogramBins Histogram() const;

  private:
    void Push(double value, bool objectFound, bool inBand);

    size_t window_ = kSinceReset;
    std::optional<Band> band_;
    History history_;
    RunningFigures sinceReset_;
    stats::Histogram sinceResetHistogram_;
    uint64_t sinceResetNoObject_ = 0;
    WindowFigures last_;
};

}  // namespace stats
