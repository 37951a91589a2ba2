// Everything since a reset, in constant memory: Welford's running mean and sum of squared
// deviations, taken about the first value so that a large offset (1e6 + small noise)
// costs no digits.
#pragma once

#include "stats/figures.h"

namespace stats {

class RunningFigures {
  public:
    void Add(double value, bool inBand);
    void Clear() { *this = RunningFigures(); }
    // Mean and extremes in the values' own terms.
    Moments moments() const;

  private:
    double shift_ = 0.0;
    Moments shifted_;  // of value - shift_, but extremes and band count as they came
};

}  // namespace stats
