// The statistics module against the test's own two-pass sums: series, windows, undefined
// figures, capability against a band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/statistics.h"

namespace {

// A value of the series; nullopt: no edge found.
using Value = std::optional<double>;

// The tests feed the same series to stats::Statistics and to TwoPassOf, a plain reference that
// walks the stored values twice in long double, and compare the two with ExpectFigures. Series
// come from fixed formulas and a seeded generator, so a failure repeats exactly. An empty Value
// stands for a measurement without an object: it goes in through AddNoObject, takes up a place in
// the window, and is counted apart from the figures. Window sizes are set on the Statistics object
// and passed to TwoPassOf as the number of last entries.
struct TwoPass {
    uint64_t n = 0;
    uint64_t noObject = 0;
    long double mean = 0;
    long double s = 0;
    double min = 0;
    double max = 0;
};

// Mean first, then the squared deviations from it, in long double.
TwoPass TwoPassOf(const std::vector<Value>& series, size_t last) {
    // A count of 0, or one that reaches the whole series, starts at the front. Entries without an
    // object count towards `last`: the last 10 of 700 begin at index 690 whatever they hold.
    const size_t begin = last == 0 || last >= series.size() ? 0 : series.size() - last;
    TwoPass t;
    long double sum = 0;
    for (size_t i = begin; i < series.size(); ++i) {
        if (!series[i]) {
            ++t.noObject;
            continue;
        }
        const double v = *series[i];
        // The first value found seeds both limits; starting from the 0 in the struct would give a
        // wrong minimum for a series of positive values.
        if (t.n == 0) t.min = t.max = v;
        t.min = std::min(t.min, v);
        t.max = std::max(t.max, v);
        sum += v;
        ++t.n;
    }
    if (t.n == 0) return t;
    t.mean = sum / t.n;
    long double squares = 0;
    for (size_t i = begin; i < series.size(); ++i)
        if (series[i]) squares += (*series[i] - t.mean) * (*series[i] - t.mean);
    // The divisor is n - 1, the sample form. For {1, 3} the mean is 2, the squares add up to 2 and
    // s is the root of 2. A single value leaves s at 0, which ExpectFigures does not compare.
    if (t.n > 1) t.s = std::sqrt(squares / (t.n - 1));
    return t;
}

// Relative 1e-9, or absolute 1e-9 times the values' size where the figure is 0.
void ExpectClose(double got, long double want, double scale, const char* what) {
    const long double tolerance = 1e-9L * std::max<long double>(std::fabs(want), scale);
    EXPECT_LE(std::fabs(got - want), tolerance)
        << what << ": got " << got << ", want " << static_cast<double>(want);
}

void ExpectFigures(const stats::Figures& f, const TwoPass& t) {
    EXPECT_EQ(f.n, t.n);
    EXPECT_EQ(f.noObject, t.noObject);
    if (t.n == 0) {
        EXPECT_FALSE(f.mean || f.min || f.max || f.range || f.s);
        return;
    }
    // The scale gives the mean a small absolute allowance for when it is close to 0. With values
    // up to 5 it is 5e-6, so the tolerance does not drop below 5e-15.
    const double scale = std::max(std::fabs(t.min), std::fabs(t.max)) * 1e-6;
    ASSERT_TRUE(f.mean && f.min && f.max && f.range);
    ExpectClose(*f.mean, t.mean, scale, "mean");
    // Minimum and maximum are input values passed through without arithmetic, so they have to
    // match exactly, and so does their difference.
    EXPECT_EQ(*f.min, t.min);
    EXPECT_EQ(*f.max, t.max);
    EXPECT_EQ(*f.range, t.max - t.min);
    if (t.n < 2) {
        EXPECT_FALSE(f.s);
        return;
    }
    ASSERT_TRUE(f.s);
    // With scale 0 the check is purely relative: for the constant series, where the wanted s is 0,
    // the result must be exactly 0.
    ExpectClose(*f.s, t.s, 0.0, "s");
}

std::vector<Value> Ramp(int count, double from, double step) {
    std::vector<Value> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i * step);
    return v;
}

// Deterministic noise in [-0.5, 0.5).
struct Noise {
    // The state must not be zero, because shifts and exclusive-ors would then give zero for ever.
    // Each new Noise starts from this seed and repeats the same sequence.
    uint64_t state = 88172645463325252ull;
    double operator()() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2^53 gives [0, 1)
        // before the shift by a half.
        return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    }
};

std::vector<Value> Offset(int count, double offset, double spread, int noObjectEvery = 0) {
    Noise noise;
    std::vector<Value> v;
    for (int i = 0; i < count; ++i) {
        // Index 0 is already an entry without an object, so 700 values with every 7th left out
        // hold 100 of them. These entries draw no noise.
        if (noObjectEvery && i % noObjectEvery == 0)
            v.push_back(std::nullopt);
        else
            v.push_back(offset + spread * noise());
    }
    return v;
}

struct Series {
    const char* name;
    std::vector<Value> values;
};

std::vector<Series> SeriesTable() {
    std::vector<Value> sweep;  // a sensor's object going to and fro across the line
    // The values run between 112 and 912 in whole steps, for about ten full swings over the 5000
    // entries.
    for (int i = 0; i < 5000; ++i) sweep.push_back(std::round(512 + 400 * std::sin(i / 80.0)));
    return {
        {"empty", {}},
        {"one value", {42.0}},
        {"constant", std::vector<Value>(500, 733.0)},
        {"two values", {1.0, 3.0}},
        {"ramp", Ramp(1000, -20.0, 0.25)},
        {"1e6 + small noise", Offset(3000, 1e6, 1e-3)},
        {"1e9 + noise", Offset(3000, 1e9, 10.0)},
        {"negative and positive", {-5.0, 5.0, -2.5, 2.5, 0.0, -1e-3}},
        {"only no object", {std::nullopt, std::nullopt, std::nullopt}},
        {"no object among values", Offset(700, 300.0, 40.0, 7)},
        {"sweep", sweep},
    };
}

TEST(StatisticsFigures, SeriesAgainstTwoPassInEveryWindow) {
    for (const Series& series : SeriesTable()) {
        // Where a series is shorter than the window, the figures must equal those of the whole
        // series.
        for (const size_t window : {stats::kSinceReset, size_t{10}, size_t{100}, size_t{1000}}) {
            SCOPED_TRACE(std::string(series.name) + ", window " + std::to_string(window));
            stats::Statistics st(1e-3);
            st.SetWindow(window);
            for (const Value& v : series.values)
                if (v)
                    st.Add(*v);
                else
                    st.AddNoObject();
            ExpectFigures(st.Summary(), TwoPassOf(series.values, window));
        }
    }
}

// The last kMaxWindow values are kept: a window chosen later applies to them at once.
TEST(StatisticsFigures, ANewWindowAppliesToTheValuesBefore) {
    const std::vector<Value> values = Offset(3000, 1e6, 50.0, 11);
    stats::Statistics st(1.0);
    for (const Value& v : values)
        if (v)
            st.Add(*v);
        else
            st.AddNoObject();
    // The order matters: after 100 the window grows to 2500, which works only if choosing a
    // smaller window throws no values away.
    for (const size_t window : {size_t{100}, size_t{2500}, stats::kSinceReset, size_t{10}}) {
        SCOPED_TRACE(window);
        st.SetWindow(window);
        ExpectFigures(st.Summary(), TwoPassOf(values, window));
    }
    // Sizes outside the choice are brought into it.
    st.SetWindow(3);
    EXPECT_EQ(st.window(), stats::kMinWindow);
    st.SetWindow(5000000);
    EXPECT_EQ(st.window(), stats::kMaxWindow);
}

TEST(StatisticsFigures, ResetStartsOverInEveryWindow) {
    for (const size_t window : {stats::kSinceReset, size_t{100}}) {
        stats::Statistics st(1.0);
        st.SetWindow(window);
        for (int i = 0; i < 500; ++i) st.Add(i);
        st.AddNoObject();
        st.Reset();
        EXPECT_EQ(st.Summary().n, 0u);
        EXPECT_EQ(st.Summary().noObject, 0u);
        EXPECT_TRUE(st.Histogram().counts.empty());
        st.Add(7.0);
        st.Add(9.0);
        // The reference is given only the two values added after the reset, so anything left from
        // the 500 before would change n, the minimum and s.
        ExpectFigures(st.Summary(), TwoPassOf({7.0, 9.0}, 0));
    }
}

TEST(StatisticsFigures, CapabilityAgainstTheBand) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::optional<stats::Band> band;
        bool defined;  // Cp, Cpk
        // A negative share means that no share is expected at all, as in the case without a band.
        double share;
    };
    const stats::Band band{480.0, 520.0};
    // In the off-centre case the mean is 518 and s is the root of 20/3, about 2.58. Cp is then 40
    // / 15.49 = 2.58 and Cpk 2 / 7.75 = 0.26, and 521 lies outside, which leaves a share of 3/4.
    const Case cases[] = {
        {"centred", {495, 500, 505, 500}, band, true, 1.0},
        {"off centre, one outside", {515, 519, 521, 517}, band, true, 0.75},
        {"limits count inside", {480, 520}, band, true, 1.0},
        {"no spread", {500, 500, 500}, band, false, 1.0},
        {"one value", {500}, band, false, 1.0},
        {"no band", {490, 510}, std::nullopt, false, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats::Statistics st(1.0);
        st.SetBand(c.band);
        for (double v : c.values) st.Add(v);
        st.AddNoObject();  // never in the figures, never in the share
        const stats::Figures f = st.Summary();
        std::vector<Value> series(c.values.begin(), c.values.end());
        const TwoPass t = TwoPassOf(series, 0);
        if (c.share < 0) {
            EXPECT_FALSE(f.inBandShare);
        } else {
            ASSERT_TRUE(f.inBandShare);
            EXPECT_DOUBLE_EQ(*f.inBandShare, c.share);
        }
        EXPECT_EQ(f.cp.has_value(), c.defined);
        EXPECT_EQ(f.cpk.has_value(), c.defined);
        // The formulas below need a band and a spread: without a band there is nothing to
        // dereference, and with s at 0 they would divide by zero.
        if (!c.defined) continue;
        const long double usl = c.band->upper, lsl = c.band->lower;
        ExpectClose(*f.cp, (usl - lsl) / (6 * t.s), 0.0, "Cp");
        ExpectClose(*f.cpk, std::min(usl - t.mean, t.mean - lsl) / (3 * t.s), 0.0, "Cpk");
    }
}

// Each value is judged against the band in force when it came, like the verdict shown
// beside it.
TEST(StatisticsFigures, ShareFollowsTheBandEachValueCameWith) {
    stats::Statistics st(1.0);
    st.SetBand(stats::Band{0.0, 10.0});
    st.Add(5.0);
    st.Add(15.0);
    st.SetBand(stats::Band{10.0, 20.0});
    st.Add(15.0);
    st.Add(5.0);
    // 5 is inside the first band and 15 outside, then 15 is inside the second and 5 outside: two
    // of four.
    EXPECT_DOUBLE_EQ(*st.Summary().inBandShare, 0.5);
    // All four values fit into a window of 10, so the share has to stay the same.
    st.SetWindow(10);
    EXPECT_DOUBLE_EQ(*st.Summary().inBandShare, 0.5);
}

// A long run: the window's sums are made again as it moves, so they keep to two-pass
// exactness long after the first values have left.
TEST(StatisticsFigures, LongRunsStayExact) {
    const std::vector<Value> values = Offset(1'000'000, 1e6, 20.0, 97);
    for (const size_t window : {stats::kSinceReset, size_t{1000}, stats::kMaxWindow}) {
        SCOPED_TRACE(window);
        stats::Statistics st(1e-3);
        st.SetWindow(window);
        for (const Value& v : values)
            if (v)
                st.Add(*v);
            else
                st.AddNoObject();
        ExpectFigures(st.Summary(), TwoPassOf(values, window));
    }
}

// Ten million values about a large offset, everything since reset: Welford's figures
// agree with two passes to 1e-9.
TEST(StatisticsFigures, TenMillionValuesSinceReset) {
    constexpr int kCount = 10'000'000;
    Noise noise;
    stats::Statistics st(1e-3);
    long double sum = 0;
    // The values are stored because the second pass needs the very numbers that were added;
    // drawing from `noise` again would continue the sequence.
    std::vector<double> values(kCount);
    for (double& v : values) {
        // The squares are near 1e12, where neighbouring doubles lie about 1e-4 apart, while the
        // variance is only about 8e-6. A plain sum of squares in double would lose the spread
        // completely.
        v = 1e6 + 0.01 * noise();
        sum += v;
        st.Add(v);
    }
    const long double mean = sum / kCount;
    long double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const stats::Figures f = st.Summary();
    EXPECT_EQ(f.n, static_cast<uint64_t>(kCount));
    ExpectClose(*f.mean, mean, 0.0, "mean");
    ExpectClose(*f.s, std::sqrt(squares / (kCount - 1)), 0.0, "s");
}

}  // namespace
