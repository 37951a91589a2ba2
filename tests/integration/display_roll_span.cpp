// The roll graph's span against the simulated sensor on the virtual clock: the last N
// values, or the last seconds on a time axis whose points sit at their replies' arrival;
// the history's bounds; the default span as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/integration/display_fixture.h"
#include "tests/integration/popup_support.h"

namespace {

using lt::testing::Choose;
using lt::testing::DisplayTest;

class RollSpans : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        arrivals.clear();
        shownValues.clear();
        // The measurement replies taken in, and when: the receive handler as installed,
        // watched.
        InstallComCallback(connection.comPort, LWRS_RECEIVE, kNotifyCount, kEventChar, WatchReceive,
                           nullptr);
        displayListeners.measurementShown = [] { shownValues.push_back(measValue); };
    }
    void TearDown() override {
        displayListeners.measurementShown = nullptr;
        DisplayTest::TearDown();
    }

    static void WatchReceive(int port, int eventMask, void* data) {
        const int waiting = GetInQLen(port);
        OnComReceive(port, eventMask, data);
        if (GetInQLen(port) <= waiting - kFrameSize && replyFlag == REPLY_MEASUREMENT)
            arrivals.push_back(Timer());
    }

    // RUN, the span chosen in its ring, until `done` holds; returns the time RUN began.
    double RunWithSpan(int span, std::function<bool(double start)> done) {
        Choose(panelMain, MAIN_DROProllSpan, span);
        const double start = Timer();
        const double limit = start + 1000.0;
        When([=] { return done(start) || Timer() > limit; }, PressStop);
        CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
        return start;
    }

    // What trace 4 (the values) of the roll graph shows.
    static std::vector<QCPGraphData> ShownPoints() {
        GraphControl* graph = Graph(MAIN_RollGraph);
        graph->replotNow();
        const auto& data = *graph->traceGraph(4)->data();
        return {data.constBegin(), data.constEnd()};
    }

    static std::string XName() {
        std::string name;
        GetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_XNAME, &name);
        return name;
    }

    static inline std::vector<double> arrivals;     // Timer() of each measurement reply
    static inline std::vector<double> shownValues;  // measValue of each shown measurement
};

TEST_F(RollSpans, ALongerHistoryKeepsExactlyItsLastValues) {
    struct Case {
        int span;
        size_t keep;
        const char* xName;
    };
    const Case cases[] = {
        {kRollLast1000, 1000, "last 1000 values"},
        {kRollLast10000, 10000, "last 10000 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xName);
        shownValues.clear();
        const uint64_t until = runCycleCount + c.keep + 40;
        RunWithSpan(c.span, [until](double) { return runCycleCount >= until; });
        ASSERT_GT(shownValues.size(), c.keep);

        const auto points = ShownPoints();
        ASSERT_EQ(points.size(), c.keep);
        EXPECT_EQ(Graph(MAIN_RollGraph)->stripHistory(4)->size(), c.keep);
        const std::vector<double> last(shownValues.end() - static_cast<long>(c.keep),
                                       shownValues.end());
        for (size_t i = 0; i < c.keep; ++i) {
            ASSERT_EQ(points[i].value, last[i]) << i;
            // Counted since the span was chosen, the newest at the right-hand end.
            ASSERT_EQ(points[i].key, static_cast<double>(shownValues.size() - c.keep + i)) << i;
        }
        const QCPRange x = Graph(MAIN_RollGraph)->xAxis->range();
        EXPECT_EQ(x.upper, points.back().key);
        EXPECT_EQ(x.size(), c.keep - 1.0);
        EXPECT_EQ(XName(), c.xName);
    }
}

// Each point of a time span sits at its reply's arrival, in seconds since RUN began; the
// chart keeps exactly the replies of the last span.
TEST_F(RollSpans, ATimeSpanKeepsTheRepliesOfItsLastSeconds) {
    struct Case {
        int span;
        double seconds;
    };
    const Case cases[] = {{kRollLast10s, 10.0}, {kRollLast60s, 60.0}, {kRollLast10min, 600.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        arrivals.clear();
        shownValues.clear();
        const double start =
            RunWithSpan(c.span, [&](double from) { return Timer() - from > c.seconds + 5.0; });
        ASSERT_GE(arrivals.size(), shownValues.size());
        const size_t n = shownValues.size();
        ASSERT_GT(n, 10u);

        // The replies of the last span, by their own arrival.
        const double newest = arrivals[n - 1] - start;
        std::vector<double> expected;
        std::vector<double> values;
        for (size_t i = 0; i < n; ++i) {
            if (arrivals[i] - start < newest - c.seconds) continue;
            expected.push_back(arrivals[i] - start);
            values.push_back(shownValues[i]);
        }
        ASSERT_LT(expected.size(), n) << "older replies have left the chart";
        const auto points = ShownPoints();
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_DOUBLE_EQ(points[i].key, expected[i]) << i;
            ASSERT_EQ(points[i].value, values[i]) << i;
        }
        const QCPRange x = Graph(MAIN_RollGraph)->xAxis->range();
        EXPECT_DOUBLE_EQ(x.upper, newest);
        EXPECT_DOUBLE_EQ(x.size(), c.seconds);
        EXPECT_EQ(XName(), "time since RUN [s]");
    }
}

TEST_F(RollSpans, EveryRunStartsTheTimeAxisAtZero) {
    const auto secondsOfRun = [](double from) { return Timer() - from > 3.0; };
    RunWithSpan(kRollLast60s, secondsOfRun);
    arrivals.clear();
    const double start = RunWithSpan(kRollLast60s, secondsOfRun);
    const auto points = ShownPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_DOUBLE_EQ(points.front().key, arrivals.front() - start);
    EXPECT_LT(points.front().key, 0.1);
    EXPECT_LT(points.back().key, 3.5);
    EXPECT_EQ(Graph(MAIN_RollGraph)->xAxis->range(), QCPRange(0, 60)) << "until the span is full";
}

// A million points: the history and the graph's copy of it stay within the span's bound,
// also when points come faster than any line brings them or their pace changes; what is
// kept is the newest points, in order.
TEST_F(RollSpans, TheHistoryStaysBoundedOverAMillionPoints) {
    struct Case {
        int span;
        double xSpan;
        double slow, fast;  // x between points, in turns of 50,000 points
    };
    const Case cases[] = {
        {kRollLast10min, 600, 1.0 / 128, 1.0 / 128},  // slower than a line at 115200 baud
        {kRollLast10min, 600, 0.001, 0.001},          // faster than any line
        {kRollLast10s, 10, 0.02, 0.002},
        {kRollLast10000, 9999, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.span << " step " << c.slow);
        ApplyRollSpan(c.span);
        GraphControl* graph = Graph(MAIN_RollGraph);
        const StripHistory* history = graph->stripHistory(4);
        const size_t capacity = history->capacity();
        EXPECT_LE(capacity, static_cast<size_t>(kRollHistoryCap));
        std::vector<double> xs;
        double x = 0.0;
        for (int i = 1; i <= 1'000'000; ++i) {
            const double point[kRollTraces] = {600, 400, 500, double(i % 1000), 450, 450};
            PlotStripChartAt(panelMain, MAIN_RollGraph, x, point, kRollTraces);
            xs.push_back(x);
            x += (i / 50'000) % 2 ? c.fast : c.slow;
            // Now and then, and soon after each change of pace (the ring grows then).
            if (i % 100'000 != 0 && i % 50'000 != 1'000) continue;
            graph->replotNow();
            ASSERT_EQ(history->capacity(), capacity) << i;
            // The points within the span of the newest, as many as the ring holds.
            const auto first = std::lower_bound(xs.begin(), xs.end(), xs.back() - c.xSpan);
            const size_t kept = std::min(static_cast<size_t>(xs.end() - first), capacity);
            ASSERT_EQ(history->size(), kept) << i;
            ASSERT_EQ(static_cast<size_t>(graph->traceGraph(4)->data()->size()), kept) << i;
            for (size_t k = 0; k < kept; ++k)
                ASSERT_EQ((*history)[k].x, xs[xs.size() - kept + k]) << i << " " << k;
        }
    }
}

// The default span draws the same picture after a longer one was shown.
TEST_F(RollSpans, TheDefaultSpanIsAsItWas) {
    positionRange = 1024;
    for (int i = 0; i < 150; ++i) {
        measValue = static_cast<uint16_t>(300 + i);
        UpdateRollGraph();
    }
    GraphControl* graph = Graph(MAIN_RollGraph);
    graph->resize(600, 300);
    graph->replotNow();
    const QImage before = graph->grab().toImage();
    const std::vector<double> shown = graph->stripTrace(4);

    Choose(panelMain, MAIN_DROProllSpan, kRollLast10s);
    EXPECT_EQ(XName(), "time since RUN [s]");
    Choose(panelMain, MAIN_DROProllSpan, kRollLast100);
    graph->replotNow();
    EXPECT_EQ(XName(), "last 100 values");
    EXPECT_EQ(graph->stripTrace(4), shown);
    EXPECT_EQ(Attr(panelMain, MAIN_RollGraph, ATTR_POINTS_PER_SCREEN), 101);
    EXPECT_EQ(graph->xAxis->range(), QCPRange(0, 100));
    EXPECT_EQ(graph->grab().toImage(), before);
}

}  // namespace
