// The figures of a series of measurement values, and the tolerance band they are judged
// against. A figure that is undefined for the values at hand (a mean of no value, a
// standard deviation of one, a capability without spread or without band) is empty, never
// a made-up number.
#pragma once

#include <cstdint>
#include <optional>

namespace stats {

// The tolerance band's lower and upper limit; a value inside lies in [lower, upper].
struct Band {
    double lower = 0.0;
    double upper = 0.0;
    bool Contains(double value) const { return value >= lower && value <= upper; }
};

struct Figures {
    uint64_t n = 0;         // values in the figures
    uint64_t noObject = 0;  // values with no edge found: counted apart, not in the figures
    std::optional<double> mean;
    std::optional<double> s;  // sample standard deviation (n - 1)
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> range;
    std::optional<double> inBandShare;  // 0..1, of the n values
    std::optional<double> cp;           // (USL - LSL) / 6s
    std::optional<double> cpk;          // min(USL - mean, mean - LSL) / 3s
};

// What the figures are made of: count, mean, sum of squared deviations from the mean,
// extremes, and how many of the values lay in the band when they came.
struct Moments {
    uint64_t n = 0;
    double mean = 0.0;
    double m2 = 0.0;
    double min = 0.0;
    double max = 0.0;
    uint64_t inBand = 0;
};

// The figures of `moments`; the band (when there is one) gives the share and Cp/Cpk.
Figures FiguresOf(const Moments& moments, uint64_t noObject, const std::optional<Band>& band);

}  // namespace stats
