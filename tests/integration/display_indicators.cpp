// The indicators and the line graph, fed from the display state.
#include <gtest/gtest.h>

#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

// Writes the global display state directly, calls UpdateIndicatorsStandard or UpdateIndicatorsCl,
// and reads the result back from the controls, cursors and plots of the main panel. The last test
// covers the step before that, in which DecodeMeasurement turns replyWords into the same state.
// The two update functions read separate parameter arrays, std0 and cl0, so a test has to write
// the one that belongs to the function it calls. SetUp provides a line of 1024 positions and a
// sensor of class 1, which the tests change as needed.
class Indicators : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        positionRange = 1024;
        firstPosition = 1;
        lastPosition = 1024;
        sensorClass = 1;
        parameterSet.std0[para0::kHardwareMode] = 0;  // tolerances from the parameters
    }

    // Sets the edge values that DecodeMeasurement would otherwise take from a reply. The default
    // count of 2 gives the marker both ends.
    static void Edges(uint16_t left, uint16_t right, uint16_t count = 2) {
        leftEdge = left;
        rightEdge = right;
        edgeCount = count;
    }

    static double Cursor(int cursor) {
        double x = 0, y = 0;
        GetGraphCursor(panelMain, MAIN_LineGraph, cursor, &x, &y);
        return x;
    }
};

TEST_F(Indicators, PositionCursorFollowsEvaluationModeAndLimits) {
    struct Case {
        const char* what;
        int16_t cls;
        bool cl;
        uint16_t evalMode;
        uint16_t left, right;
        uint16_t first, last;
        double cursor;
    };
    // Class 2 uses the mean whichever edge is selected: (100 + 301) / 2 is cut to 200. In width
    // mode a missing left edge gives the first position instead of a mean of 150. The result then
    // stays within the first and last position and also within 1 to 1024, so first position 0
    // still gives 1 and 65535 gives 1024.
    const Case cases[] = {
        {"class 1, left edge", 1, false, 0, 100, 300, 1, 1024, 100},
        {"class 1, right edge", 1, false, 1, 100, 300, 1, 1024, 300},
        {"class 2, left edge is the mean", 2, false, 0, 100, 301, 1, 1024, 200},
        {"class 2, right edge is the mean", 2, false, 1, 100, 301, 1, 1024, 200},
        {"CL, left edge", 3, true, 0, 100, 300, 1, 1024, 100},
        {"CL, right edge", 3, true, 1, 100, 300, 1, 1024, 300},
        {"width: mean", 1, false, 2, 100, 300, 1, 1024, 200},
        {"width: no left edge", 1, false, 2, 0, 300, 1, 1024, 1},
        {"width: no edge, raised to the first position", 1, false, 2, 0, 300, 5, 1024, 5},
        {"beyond the last position", 1, false, 1, 100, 900, 1, 800, 800},
        {"zero edge, first position 0", 1, false, 0, 0, 10, 0, 1024, 1},
        {"past the line", 1, false, 1, 100, 65535, 1, 65535, 1024},
        {"mean of the largest edges", 2, false, 2, 65535, 65535, 1, 1024, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sensorClass = c.cls;
        firstPosition = c.first;
        lastPosition = c.last;
        Edges(c.left, c.right);
        (c.cl ? parameterSet.cl0 : parameterSet.std0)[para0::kEvalMode] = c.evalMode;
        // The evaluation mode was written to one layout only, so the matching update has to run.
        if (c.cl)
            UpdateIndicatorsCl();
        else
            UpdateIndicatorsStandard();
        EXPECT_EQ(Cursor(1), c.cursor);
    }
}

TEST_F(Indicators, ObjectMarkerByEdgeCount) {
    struct Case {
        uint16_t count;
        uint16_t sideA, sideB;
        int plots;
        double from, to;
    };
    // A last position below the line length shows that the marker ends at lastPosition and not at
    // 1024.
    lastPosition = 1000;
    // One edge at 100 is marked from there to 1000 when side A is 1, and from 1 to 100 when it is
    // 2 or 3. From two edges up the marker spans left to right, and 65535 counts as many edges,
    // not as a negative number.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},         {1, 1, 2, 1, 100, 1000}, {1, 2, 2, 1, 1, 100},
        {1, 3, 2, 1, 1, 100},       {2, 0, 0, 1, 100, 300},  {7, 0, 0, 1, 100, 300},
        {65535, 0, 0, 1, 100, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count * 100 + c.sideA * 10 + c.sideB);
        Edges(100, 300, c.count);
        sideSelectA = c.sideA;
        sideSelectB = c.sideB;
        UpdateIndicatorsStandard();
        // The cases share one graph, so the exact count also shows that the marker of the previous
        // case was removed.
        ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_LineGraph), c.plots);
        if (c.plots == 0) continue;
        std::vector<double> x, y;
        PlotPoints(MAIN_LineGraph, 0, &x, &y);
        EXPECT_EQ(x, (std::vector<double>{c.from, c.to}));
        EXPECT_EQ(y, (std::vector<double>{0.25, 1.0}));
    }
}

TEST_F(Indicators, LineGraphShowsEvaluationWindowOverTheWholeLine) {
    parameterSet.std0[para0::kEvalBegin] = 40;
    parameterSet.std0[para0::kEvalEnd] = 900;
    // Takes the place of a marker left by an earlier update. With an edge count of 0 no new one is
    // drawn, so the graph must end up empty.
    PlotRectangle(panelMain, MAIN_LineGraph, 0, 0, 1024, 1, 0xA0A0A0, 0xA0A0A0);
    Edges(100, 300, 0);
    UpdateIndicatorsStandard();
    EXPECT_EQ(Cursor(2), 40);
    EXPECT_EQ(Cursor(3), 900);
    EXPECT_EQ(GetNumGraphPlots(panelMain, MAIN_LineGraph), 0);  // earlier plots are gone
    // The axis covers the whole line; the window from 40 to 900 moves only cursors 2 and 3.
    EXPECT_EQ(Graph(MAIN_LineGraph)->xAxis->range().lower, 1.0);
    EXPECT_EQ(Graph(MAIN_LineGraph)->xAxis->range().upper, 1024.0);
}

TEST_F(Indicators, AnalogIndicatorByAnalogMode) {
    struct Case {
        uint16_t mode;
        int shown;
    };
    // Mode 1 shows the maximum and mode 2 the minimum; the other modes show the measured value.
    const Case cases[] = {{0, 500}, {1, 700}, {2, 200}, {3, 500}, {4, 500}};
    for (const bool maxBelowMin : {false, true}) {
        measValue = 500;
        maxValue = maxBelowMin ? 200 : 700;
        minValue = maxBelowMin ? 700 : 200;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            parameterSet.std0[para0::kAnalogOutMode] = c.mode;
            UpdateIndicatorsStandard();
            int expected = c.shown;
            // With the two swapped, modes 1 and 2 still show maxValue and minValue as they stand,
            // 200 and 700. Only mode 3 reacts to the order and shows the value negated, -500.
            if (maxBelowMin && c.mode == 1) expected = 200;
            if (maxBelowMin && c.mode == 2) expected = 700;
            if (maxBelowMin && c.mode == 3) expected = -500;
            EXPECT_EQ(IntVal(panelMain, MAIN_AnalogIndicator), expected);
        }
    }
    // These values come from the last pass, where the maximum is below the minimum; the indicators
    // show both unsorted.
    EXPECT_EQ(IntVal(panelMain, MAIN_MaxIndicator), 200);
    EXPECT_EQ(IntVal(panelMain, MAIN_MinIndicator), 700);
    EXPECT_EQ(IntVal(panelMain, MAIN_ValueIndicator), 500);
}

TEST_F(Indicators, VerdictColoursByTheBand) {
    struct Case {
        uint16_t teach, upper, lower, value;
        int colour;
    };
    // Both ends belong to the band: with 500 and 10 on each side, 490 and 510 are green, 489 and
    // 511 red. The band is also cut to the line, so 1000 + 100 ends at 1024 and 5 - 100 starts at
    // 1.
    const Case cases[] = {
        {500, 10, 10, 500, VAL_DK_GREEN}, {500, 10, 10, 510, VAL_DK_GREEN},
        {500, 10, 10, 511, VAL_RED},      {500, 10, 10, 490, VAL_DK_GREEN},
        {500, 10, 10, 489, VAL_RED},      {1000, 100, 10, 1024, VAL_DK_GREEN},
        {1000, 100, 10, 1025, VAL_RED},   {5, 10, 100, 1, VAL_DK_GREEN},
        {5, 10, 100, 0, VAL_RED},         {500, 10, 10, 65535, VAL_RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        parameterSet.std0[para0::kTeachValue] = c.teach;
        parameterSet.std0[para0::kUpperTolerance] = c.upper;
        parameterSet.std0[para0::kLowerTolerance] = c.lower;
        measValue = c.value;
        UpdateIndicatorsStandard();
        EXPECT_EQ(Attr(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR), c.colour);
        EXPECT_EQ(Attr(panelMain, MAIN_ValueMmIndicator, ATTR_TEXT_BGCOLOR), c.colour);
    }
}

TEST_F(Indicators, MillimetreIndicatorsAndHardwareTolerance) {
    // Millimetres are tolerance * slope / 1024000, so 100 gives 0.2, 50 gives 0.1 and the sensor's
    // 25 gives 0.05.
    parameterSet.std1.umSlope = 2048;
    parameterSet.std0[para0::kUpperTolerance] = 100;
    parameterSet.std0[para0::kLowerTolerance] = 50;
    sensorTolerance = 25;
    // 0x80000001 is 2147483649, shown divided by 1000 as 2147483.649. Read as a signed number it
    // would come out negative.
    calibratedValue = 0x80000001u;  // top bit set: a large positive value
    for (const uint16_t hardwareMode : {0, 1, 2, 3}) {
        SCOPED_TRACE(hardwareMode);
        parameterSet.std0[para0::kHardwareMode] = hardwareMode;
        UpdateIndicatorsStandard();
        // In modes 1 and 3 the sensor's single tolerance replaces both parameters.
        const bool atSensor = hardwareMode == 1 || hardwareMode == 3;
        EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolUpMmIndicator),
                         (atSensor ? 25 : 100) * 2048 / 1024000.0);
        EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolLoMmIndicator),
                         (atSensor ? 25 : 50) * 2048 / 1024000.0);
        EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_ValueMmIndicator), 2147483.649);
    }
    // The CL layout has no hardware mode and its own slope.
    parameterSet.cl1.umSlope = 1024;
    parameterSet.cl0[para0::kUpperTolerance] = 100;
    parameterSet.cl0[para0::kLowerTolerance] = 50;
    // This word must not bring in the sensor's tolerance. With slope 1024, that 25 would show as
    // 0.025 on both sides instead of 0.1 and 0.05.
    parameterSet.cl0[13] = 1;
    UpdateIndicatorsCl();
    EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolUpMmIndicator), 0.1);
    EXPECT_DOUBLE_EQ(DoubleVal(panelMain, MAIN_TolLoMmIndicator), 0.05);
}

TEST_F(Indicators, PowerSliderFollowsTheSensorInPowerMode1) {
    SetCtrlVal(panelPara2, PARA2_SLIDEpower, 300);
    lightPower = 640;
    lightPowerPending = true;
    parameterSet.std0[para0::kPowerMode] = 0;
    UpdateIndicatorsStandard();
    EXPECT_EQ(IntVal(panelPara2, PARA2_SLIDEpower), 300);
    parameterSet.std0[para0::kPowerMode] = 1;
    // Set again so that this step does not depend on what the update in mode 0 did with the flag.
    lightPowerPending = true;
    UpdateIndicatorsStandard();
    EXPECT_EQ(IntVal(panelPara2, PARA2_SLIDEpower), 640);
    // A sample without light power (the recorder's) leaves the slider as it is.
    lightPower = 0;
    SetCtrlVal(panelPara2, PARA2_SLIDEpower, 500);
    UpdateIndicatorsStandard();
    EXPECT_EQ(IntVal(panelPara2, PARA2_SLIDEpower), 500);
}

TEST_F(Indicators, DecodeMeasurementFollowsTheSensorsTeachValue) {
    // Word 3 is the low half and word 4 the high half of the calibrated value, which gives
    // 0x9ABC5678.
    const uint16_t words[16] = {11, 22, 33, 0x5678, 0x9ABC, 444, 55, 2, 8, 9, 700, 80, 90, 1, 2, 3};
    std::copy(std::begin(words), std::end(words), replyWords);
    DecodeMeasurement();
    EXPECT_EQ(leftEdge, 11);
    EXPECT_EQ(rightEdge, 22);
    EXPECT_EQ(measValue, 33);
    EXPECT_EQ(calibratedValue, 0x9ABC5678u);
    EXPECT_EQ(sensorTolerance, 55);
    EXPECT_EQ(edgeCount, 2);
    EXPECT_EQ(sideSelectA, 8);
    EXPECT_EQ(sideSelectB, 9);
    EXPECT_EQ(lightPower, 700);
    EXPECT_EQ(maxValue, 80);
    EXPECT_EQ(minValue, 90);
    // The teach value goes into both layouts, whichever sensor class is active.
    EXPECT_EQ(parameterSet.std0[para0::kTeachValue], 444);
    EXPECT_EQ(parameterSet.cl0[para0::kTeachValue], 444);
}

}  // namespace
