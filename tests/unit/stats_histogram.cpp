// The histogram: counts that survive every widening, Freedman-Diaconis bins, windows that
// take their counts back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/histogram.h"
#include "stats/statistics.h"

namespace {

// What a count by the drawn bins' own edges gives.
std::vector<uint64_t> CountByEdges(const stats::HistogramBins& bins,
                                   const std::vector<double>& values) {
    std::vector<uint64_t> counts(bins.counts.size(), 0);
    for (double v : values) {
        const auto i = static_cast<long>(std::floor((v - bins.first) / bins.width));
        if (i >= 0 && i < static_cast<long>(counts.size())) ++counts[static_cast<size_t>(i)];
    }
    return counts;
}

TEST(StatisticsHistogram, CountsSurviveEveryWidening) {
    struct Case {
        const char* name;
        double resolution;
        std::vector<double> values;
    };
    std::vector<double> growing;  // the range grows from both sides, many times over
    for (int i = 0; i < 4000; ++i) growing.push_back((i % 2 ? 1 : -1) * i * 37.0);
    std::vector<double> millimetres;
    for (int i = 0; i < 3000; ++i)
        millimetres.push_back(12.345 + 0.001 * (i % 17) - 0.004 * (i % 5));
    const Case cases[] = {
        {"positions in one fine bin each", 1.0, {500, 501, 501, 502, 502, 502, 505}},
        {"range grows both ways", 1.0, growing},
        {"a far value comes last", 1.0, {1, 2, 2, 3, 3, 3, 4, 4, 5, 1e7}},
        {"millimetres", 0.001, millimetres},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats::Histogram h(c.resolution);
        for (double v : c.values) h.Add(v);
        const stats::HistogramBins bins = h.FreedmanDiaconis();
        ASSERT_FALSE(bins.counts.empty());
        EXPECT_LE(bins.counts.size(), stats::Histogram::kMaxDrawnBins);
        EXPECT_EQ(bins.counts, CountByEdges(bins, c.values));
        uint64_t total = 0;
        for (uint64_t n : bins.counts) total += n;
        EXPECT_EQ(total, c.values.size());
        EXPECT_GT(bins.counts.front(), 0u);
        EXPECT_GT(bins.counts.back(), 0u);
    }
}

TEST(StatisticsHistogram, FreedmanDiaconisWidth) {
    // 1..1000 once each: IQR 500, n^(1/3) 10, so bins of 2 * 500 / 10 = 100.
    stats::Histogram h(1.0);
    for (int v = 1; v <= 1000; ++v) h.Add(v);
    const stats::HistogramBins bins = h.FreedmanDiaconis();
    EXPECT_DOUBLE_EQ(bins.width, 100.0);
    EXPECT_DOUBLE_EQ(bins.first, 0.5);
    EXPECT_EQ(bins.counts, std::vector<uint64_t>(10, 100));

    // No spread: one bin of the resolution around the value.
    stats::Histogram still(1.0);
    for (int i = 0; i < 50; ++i) still.Add(733);
    const stats::HistogramBins one = still.FreedmanDiaconis();
    EXPECT_DOUBLE_EQ(one.first, 732.5);
    EXPECT_DOUBLE_EQ(one.width, 1.0);
    EXPECT_EQ(one.counts, std::vector<uint64_t>{50});
}

// The window's histogram holds the window's values only, also after it has moved on
// and been made again.
TEST(StatisticsHistogram, WindowHoldsOnlyItsValues) {
    stats::Statistics st(1.0);
    st.SetWindow(100);
    std::vector<double> all;
    for (int i = 0; i < 1050; ++i) {
        const double v = i < 1000 ? 5000 + (i % 300) : 20 + (i % 7);
        all.push_back(v);
        st.Add(v);
    }
    const std::vector<double> last(all.end() - 100, all.end());
    const stats::HistogramBins bins = st.Histogram();
    EXPECT_EQ(bins.counts, CountByEdges(bins, last));
    uint64_t total = 0;
    for (uint64_t n : bins.counts) total += n;
    EXPECT_EQ(total, 100u);
}

}  // namespace
