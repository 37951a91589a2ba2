// The roll graph: zoom window, tolerance band, analog traces and the 100-point history.
#include <gtest/gtest.h>

#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

// Sets the parameters and the measured values directly, calls the roll graph update without any
// exchange on the line, and reads the outcome from rollBuffer, the y axis or the panel attributes.
// rollBuffer holds 100 points of six values, oldest first: upper band edge, lower band edge, teach
// value, measured value and two analog traces. Each update shifts in one point, so tests look at
// the last one. Parameters and values must be in place before the update call that is to show
// them.
class RollGraph : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The expected limits rest on this: 1024 for the unzoomed axis, 1023 for band edges and
        // the zoomed window.
        positionRange = 1024;
        sensorClass = 1;
        parameterSet.std0[para0::kHardwareMode] = 0;  // tolerances from the parameters
    }

    // The tolerances are distances from the teach value, not positions; `cl` selects the parameter
    // set that UpdateRollGraphCl is tested with.
    static void Band(uint16_t teach, uint16_t upper, uint16_t lower, bool cl = false) {
        auto& p0 = cl ? parameterSet.cl0 : parameterSet.std0;
        p0[para0::kTeachValue] = teach;
        p0[para0::kUpperTolerance] = upper;
        p0[para0::kLowerTolerance] = lower;
    }

    // The newest point of the history, trace by trace.
    static std::vector<double> NewestPoint() { return {rollBuffer + 6 * 99, rollBuffer + 6 * 100}; }

    static QCPRange YRange() { return Graph(MAIN_RollGraph)->yAxis->range(); }
};

TEST_F(RollGraph, ZoomWindowFollowsBandAndValue) {
    struct Case {
        int zoom;
        uint16_t teach, upper, lower, value;
        double low, high;
    };
    // Zoom 0 shows the whole range. Zoom 1 with teach 500 and tolerances of 10 shows 460 to 540; a
    // value outside that moves only the side it passed, so 600 lifts the top to 660 and 420 lowers
    // the bottom to 360. Both edges stay within 1 to 1023, even for a value of 65535.
    const Case cases[] = {
        {0, 500, 10, 10, 505, 0, 1024},       {1, 500, 10, 10, 505, 460, 540},
        {1, 500, 10, 10, 600, 460, 660},      {1, 500, 10, 10, 420, 360, 540},
        {1, 500, 100, 100, 500, 300, 700},    {1, 500, 100, 100, 750, 300, 850},
        {1, 500, 100, 100, 250, 150, 700},    {1, 10, 10, 10, 10, 1, 50},
        {1, 1000, 100, 100, 1000, 800, 1023}, {1, 500, 10, 10, 65535, 460, 1023},
        {1, 500, 10, 10, 0, 1, 540},
    };
    // The same on a time axis, where the chart is set up once and takes each point as it
    // comes.
    for (const int span : {kRollLast100, kRollLast10s}) {
        ApplyRollSpan(span);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.teach << "/" << c.value << " zoom " << c.zoom << " span " << span);
            SetCtrlVal(panelMain, MAIN_ZoomToggle, c.zoom);
            Band(c.teach, c.upper, c.lower);
            measValue = c.value;
            UpdateRollGraphStandard();
            EXPECT_EQ(YRange().lower, c.low);
            EXPECT_EQ(YRange().upper, c.high);
        }
    }
}

TEST_F(RollGraph, BandStaysOnTheLine) {
    struct Case {
        uint16_t teach, upper, lower;
        double bandHigh, bandLow;
    };
    // 500 with 10 and 20 gives 510 and 480. 1000 + 100 is cut to 1023, and 5 - 100 is held at 1
    // instead of wrapping round as an unsigned number. With all zero only the lower edge is
    // raised, so it ends up above the upper one.
    const Case cases[] = {
        {500, 10, 20, 510, 480},
        {1000, 100, 10, 1023, 990},
        {5, 10, 100, 15, 1},
        {0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.teach);
        Band(c.teach, c.upper, c.lower);
        measValue = 500;
        UpdateRollGraphStandard();
        const auto point = NewestPoint();
        EXPECT_EQ(point[0], c.bandHigh);
        EXPECT_EQ(point[1], c.bandLow);
        EXPECT_EQ(point[2], c.teach);
        EXPECT_EQ(point[3], 500);
    }
}

TEST_F(RollGraph, AnalogTracesByAnalogMode) {
    struct Case {
        uint16_t mode;
        uint16_t min;
        double trace5, trace6;
    };
    // With value 500 and maximum 700: mode 0 draws the value twice, 1 value and maximum, 2 minimum
    // and value, 3 minimum and maximum. A minimum of 1023 becomes 1 in mode 2 but stays 1023 in
    // mode 3. Mode 9 gives the same constants as mode 4.
    const Case cases[] = {
        {0, 200, 500, 500}, {1, 200, 500, 700},   {2, 200, 200, 500}, {2, 1023, 1, 500},
        {3, 200, 200, 700}, {3, 1023, 1023, 700}, {4, 200, 1023, 1},  {9, 200, 1023, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " min " << c.min);
        parameterSet.std0[para0::kAnalogOutMode] = c.mode;
        measValue = 500;
        maxValue = 700;
        minValue = c.min;
        UpdateRollGraphStandard();
        // The trace names count from one, the buffer from zero: trace 5 is index 4.
        EXPECT_EQ(NewestPoint()[4], c.trace5);
        EXPECT_EQ(NewestPoint()[5], c.trace6);
    }
}

TEST_F(RollGraph, HistoryKeepsTheLast100PointsAfter150Replies) {
    for (int i = 0; i < 150; ++i) {
        measValue = static_cast<uint16_t>(i);
        UpdateRollGraphStandard();
    }
    // Values 0 to 149 went in and the first 50 were pushed out, so point 0 holds 50 and point 99
    // holds 149.
    for (int point = 0; point < 100; ++point) EXPECT_EQ(rollBuffer[6 * point + 3], 50 + point);

    // The chart shows exactly the history, the newest at the right-hand end.
    EXPECT_EQ(Attr(panelMain, MAIN_RollGraph, ATTR_POINTS_PER_SCREEN), 101);
    EXPECT_EQ(Attr(panelMain, MAIN_RollGraph, ATTR_NUM_TRACES), 6);
    std::vector<double> shown;
    // Trace 4 of the chart is index 3 of each point in rollBuffer, the measured value.
    GetStripChartTrace(panelMain, MAIN_RollGraph, 4, &shown);
    std::vector<double> history;
    for (int i = 50; i < 150; ++i) history.push_back(i);
    EXPECT_EQ(shown, history);
}

TEST_F(RollGraph, TraceColours) {
    UpdateRollGraphStandard();
    const int expected[] = {VAL_DK_GREEN, VAL_DK_GREEN, VAL_BLACK, VAL_RED, VAL_RED, VAL_RED};
    for (int trace = 1; trace <= 6; ++trace) {
        SCOPED_TRACE(trace);
        // Qt's rgb() carries alpha in its top byte, which the mask removes before the comparison
        // with the plain colour.
        EXPECT_EQ(Graph(MAIN_RollGraph)->traceGraph(trace)->pen().color().rgb() & 0xFFFFFF,
                  static_cast<unsigned>(expected[trace - 1]));
    }
}

TEST_F(RollGraph, VerdictOfTheRollBandIsTheOneShown) {
    // The indicators' band reaches positionRange, the roll graph's stops one short.
    Band(1000, 100, 10);
    // The upper edge of 1100 is cut to 1024 for the indicators and to 1023 for the roll graph, so
    // 1024 is good for the first and bad for the second. The roll graph update runs last, and its
    // colour stays.
    measValue = 1024;
    UpdateIndicatorsStandard();
    EXPECT_EQ(Attr(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR), VAL_DK_GREEN);
    UpdateRollGraphStandard();
    EXPECT_EQ(Attr(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR), VAL_RED);
    EXPECT_EQ(Attr(panelMain, MAIN_ValueMmIndicator, ATTR_TEXT_BGCOLOR), VAL_RED);

    // The CL variant colours only the mm indicator.
    sensorClass = 3;
    Band(1000, 100, 10, true);
    // The standard update left this indicator red; setting it green makes a write by the CL
    // variant visible.
    SetCtrlAttribute(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR, VAL_DK_GREEN);
    UpdateRollGraphCl();
    EXPECT_EQ(Attr(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR), VAL_DK_GREEN);
    EXPECT_EQ(Attr(panelMain, MAIN_ValueMmIndicator, ATTR_TEXT_BGCOLOR), VAL_RED);
}

TEST_F(RollGraph, HardwareModeMakesTheBandSymmetric) {
    Band(500, 100, 30);
    // In this hardware mode 20 replaces both 100 and 30, which gives 500 + 20 and 500 - 20.
    sensorTolerance = 20;
    parameterSet.std0[para0::kHardwareMode] = 3;
    // At this slope one position step is shown as 0.001 mm, so the tolerance of 20 reads 0.02.
    parameterSet.std1.umSlope = 1024;
    measValue = 500;
    UpdateRollGraphStandard();
    EXPECT_EQ(NewestPoint()[0], 520);
    EXPECT_EQ(NewestPoint()[1], 480);
    EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolUpMmIndicator), 0.02);
    EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolLoMmIndicator), 0.02);
}

}  // namespace
