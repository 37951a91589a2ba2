/*
 * Derives the figures in stages, returning as soon as the count, spread or band cannot support the
 * next ones, which stay empty.
 */
#include "stats/figures.h"

#include <algorithm>
#include <cmath>

namespace stats {

Figures FiguresOf(const Moments& m, uint64_t noObject, const std::optional<Band>& band) {
    Figures f;
    f.n = m.n;
    f.noObject = noObject;
    if (m.n == 0) return f;
    f.mean = m.mean;
    f.min = m.min;
    f.max = m.max;
    f.range = m.max - m.min;
    if (band) f.inBandShare = static_cast<double>(m.inBand) / static_cast<double>(m.n);
    if (m.n < 2) return f;
    // Rounding in a difference of sums can leave m2 slightly below zero, which would make the root
    // NaN.
    const double s = std::sqrt(std::max(m.m2, 0.0) / static_cast<double>(m.n - 1));
    f.s = s;
    if (!band || !(s > 0.0)) return f;
    f.cp = (band->upper - band->lower) / (6.0 * s);
    f.cpk = std::min(band->upper - m.mean, m.mean - band->lower) / (3.0 * s);
    return f;
}

}  // namespace stats
