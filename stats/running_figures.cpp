/*
 * Updates the moments value by value and adds the shift back only on reading.
 */
#include "stats/running_figures.h"

#include <algorithm>

namespace stats {

void RunningFigures::Add(double value, bool inBand) {
    Moments& m = shifted_;
    if (m.n == 0) {
        shift_ = value;
        m.min = m.max = value;
    }
    ++m.n;
    const double x = value - shift_;
    const double delta = x - m.mean;
    m.mean += delta / static_cast<double>(m.n);
    // One factor uses the old mean, one the new: for 10 then 14, 4 * (4 - 2) = 8.
    m.m2 += delta * (x - m.mean);
    m.min = std::min(m.min, value);
    m.max = std::max(m.max, value);
    if (inBand) ++m.inBand;
}

Moments RunningFigures::moments() const {
    Moments m = shifted_;
    m.mean += shift_;
    return m;
}

}  // namespace stats
