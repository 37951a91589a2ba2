// VIDEO and DATA against the simulated sensor, the threshold slider and the trigger field.
#include <gtest/gtest.h>

#include "display/display_tables.h"
#include "link/data_block.h"
#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

// Presses VIDEO and DATA through their callbacks, lets the whole mode run against the simulated
// sensor, and then checks the requests sent, the graph in front and its plots. PressVideo returns
// only when the mode has ended, so a STOP hook or a fault must be set up before it; DATA ends by
// itself after one fetch. The slider and trigger field tests call their callbacks on a prepared
// dataBlockBuffer instead. SetUp sets the ranges first and fills the display tables last.
class VideoData : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        positionRange = 1024;
        videoFullScale = 1024;
        dataAxisTop = 1024;
        FillDisplayTables();
    }

    static void PressVideo() { CC_BTNVideo(panelMain, MAIN_BTNVideo, EVENT_COMMIT); }
    static void PressData() { CC_BTNData(panelMain, MAIN_BTNData, EVENT_COMMIT); }

    static bool Visible(int control) { return Attr(panelMain, control, ATTR_VISIBLE) == 1; }

    static std::vector<double> PlotY(int graph, int index) {
        std::vector<double> x, y;
        PlotPoints(graph, index, &x, &y);
        return y;
    }
    static std::vector<double> PlotX(int graph, int index) {
        std::vector<double> x, y;
        PlotPoints(graph, index, &x, &y);
        return x;
    }
    // A reference line is plotted as 256 equal values, one for each word of the buffer.
    static std::vector<double> Flat(double value) { return std::vector<double>(256, value); }
    static int PlotColour(int graph, int index) {
        auto* plottable = Graph(graph)->plottable(index);
        return static_cast<int>(plottable->pen().color().rgb() & 0xFFFFFF);
    }

    // Commands and arguments of the frames the sensor received.
    std::vector<std::pair<int, int>> Requests() {
        std::vector<std::pair<int, int>> list;
        for (const auto& f : TakeSensorFrames()) list.emplace_back(Command(f), Argument(f));
        return list;
    }
};

TEST_F(VideoData, VideoCyclesFetchAndDrawTheProfile) {
    // Shown first, so that the later check proves VIDEO hides it.
    SetCtrlAttribute(panelMain, MAIN_ZoomToggle, ATTR_VISIBLE, 1);
    std::fill(std::begin(videoThresholdLine), std::end(videoThresholdLine), 300);
    bool teachDimmed = false;
    // The counter is global and may not start at 0, so the target is relative.
    const uint64_t until = videoCycleCount + 2;
    // The dimmed state exists only while the mode runs, so the hook samples it just before STOP.
    // The captured local stays alive because PressVideo does not return before the mode ends.
    When([until] { return videoCycleCount >= until; },
         [&] {
             teachDimmed = Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED) == 1;
             PressStop();
         });
    PressVideo();

    EXPECT_TRUE(teachDimmed);
    EXPECT_EQ(Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED), 0);
    EXPECT_TRUE(Visible(MAIN_VideoGraph));
    EXPECT_FALSE(Visible(MAIN_RollGraph));
    EXPECT_FALSE(Visible(MAIN_DataGraph));
    EXPECT_FALSE(Visible(MAIN_ZoomToggle));

    // One cycle is a line check followed by the four blocks at 0, 64, 128 and 192.
    const std::vector<std::pair<int, int>> cycle = {{8, 0}, {9, 0}, {9, 64}, {9, 128}, {9, 192}};
    const auto requests = Requests();
    // Two cycles make at least 10 requests. The index modulo 5 checks the order however many more
    // were sent.
    ASSERT_GE(requests.size(), 10u);
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i], cycle[i % 5]) << i;

    // Two cycles have drawn, yet only one profile and one threshold line remain.
    ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_VideoGraph), 2);
    EXPECT_EQ(PlotX(MAIN_VideoGraph, 0), std::vector<double>(videoAxisTable, videoAxisTable + 256));
    EXPECT_EQ(PlotY(MAIN_VideoGraph, 0),
              std::vector<double>(dataBlockBuffer, dataBlockBuffer + 256));
    EXPECT_EQ(PlotY(MAIN_VideoGraph, 1), Flat(300));
    EXPECT_EQ(PlotColour(MAIN_VideoGraph, 0), VAL_RED);
    EXPECT_EQ(PlotColour(MAIN_VideoGraph, 1), VAL_DK_GREEN);
    EXPECT_EQ(Graph(MAIN_VideoGraph)->yAxis->range().upper, 1024);
    EXPECT_EQ(Graph(MAIN_VideoGraph)->xAxis->range().upper, 1024);
    // The indicators follow the measurement of each cycle.
    EXPECT_EQ(IntVal(panelMain, MAIN_ValueIndicator), measValue);
}

TEST_F(VideoData, FailingThirdBlockSkipsTheDrawingNotTheMode) {
    // A failed block ends its cycle, so block 3 is not requested. Each cycle is therefore four
    // requests long and the dropped fourth one is block 2 each time.
    Faults().dropEvery = 4;  // every cycle: line check, blocks 0 and 1 answered, block 2 not
    // Stops after three such cycles. The frames are counted because videoCycleCount does not
    // advance when nothing is drawn.
    StopAfterSensorFrames(12);
    const uint64_t drawn = videoCycleCount;
    PressVideo();

    EXPECT_EQ(videoCycleCount, drawn);
    EXPECT_EQ(GetNumGraphPlots(panelMain, MAIN_VideoGraph), 0);
    const std::vector<std::pair<int, int>> cycle = {{8, 0}, {9, 0}, {9, 64}, {9, 128}};
    const auto requests = Requests();
    ASSERT_GE(requests.size(), 12u);
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i], cycle[i % 4]) << i;
    EXPECT_EQ(Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED), 0);
}

TEST_F(VideoData, VideoEndsWhenTheLineCheckFails) {
    // No STOP hook is needed here, since the failed line check ends the mode and sets stopRequest
    // itself.
    Faults().silent = true;
    PressVideo();
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(stopRequest, 1);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED), 0);
    // The failed line check is neither repeated nor followed by block requests.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(VideoData, ThresholdSliderRedrawsTheLineOverTheProfile) {
    struct Case {
        uint16_t fullScale;
        int slider;
        double line;
    };
    // The line is the slider's percentage of the full scale, cut to a whole number: 33 % of 1024
    // is 337.92 and gives 337.
    const Case cases[] = {{1024, 50, 512}, {256, 50, 128}, {1024, 33, 337}};
    std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 0);
    // Starts with another graph in front, so that the callback has to switch.
    ShowModeGraph(MAIN_RollGraph);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        videoFullScale = c.fullScale;
        SetCtrlVal(panelPara2, PARA2_SLIDEVideoThreshold, c.slider);
        CC_SLIDEVideoThreshold(panelPara2, PARA2_SLIDEVideoThreshold, EVENT_VAL_CHANGED);
        EXPECT_TRUE(Visible(MAIN_VideoGraph));
        EXPECT_FALSE(Visible(MAIN_RollGraph));
        // The count stays at two over all cases, so each slider move replaces the old plots.
        ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_VideoGraph), 2);
        EXPECT_EQ(PlotY(MAIN_VideoGraph, 0), Flat(0));
        EXPECT_EQ(PlotY(MAIN_VideoGraph, 1), Flat(c.line));
    }
}

TEST_F(VideoData, DataFetchesTheTriggerBufferOnceWithItsReferenceLines) {
    parameterSet.std0[para0::kTriggerMode] = 3;
    // Each line gets its own value so that a mix-up in the plotting order shows.
    std::fill(std::begin(triggerThresholdLine), std::end(triggerThresholdLine), 256);
    std::fill(std::begin(upperLimitLine), std::end(upperLimitLine), 600);
    std::fill(std::begin(lowerLimitLine), std::end(lowerLimitLine), 400);
    std::fill(std::begin(teachValueLine), std::end(teachValueLine), 500);
    const uint64_t runs = runCycleCount;
    PressData();

    // DATA does not count as a RUN cycle.
    EXPECT_EQ(runCycleCount, runs);
    const std::vector<std::pair<int, int>> expected = {{8, 0}, {9, 0}, {9, 64}, {9, 128}, {9, 192}};
    EXPECT_EQ(Requests(), expected);
    EXPECT_TRUE(Visible(MAIN_DataGraph));
    EXPECT_FALSE(Visible(MAIN_VideoGraph));
    EXPECT_EQ(Attr(panelMain, MAIN_BTNData, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED), 0);

    ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_DataGraph), 5);
    EXPECT_EQ(PlotX(MAIN_DataGraph, 0), std::vector<double>(dataAxisTable, dataAxisTable + 256));
    EXPECT_EQ(PlotY(MAIN_DataGraph, 0),
              std::vector<double>(dataBlockBuffer, dataBlockBuffer + 256));
    const double lines[] = {256, 600, 400, 500};
    const int colours[] = {VAL_GRAY, VAL_DK_GREEN, VAL_DK_GREEN, VAL_BLACK};
    // Plot 0 is the data; after it come the trigger threshold, the upper limit, the lower limit
    // and the teach value.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PlotY(MAIN_DataGraph, i + 1), Flat(lines[i]));
        EXPECT_EQ(PlotColour(MAIN_DataGraph, i + 1), colours[i]);
    }
    // Only the teach line's dashes set it apart in style from the solid trigger threshold checked
    // next.
    EXPECT_EQ(Graph(MAIN_DataGraph)->plottable(4)->pen().style(), Qt::DashLine);
    EXPECT_EQ(Graph(MAIN_DataGraph)->plottable(1)->pen().style(), Qt::SolidLine);
    EXPECT_EQ(Graph(MAIN_DataGraph)->xAxis->range().lower, 1);
    EXPECT_EQ(Graph(MAIN_DataGraph)->xAxis->range().upper, 256);
    EXPECT_EQ(Graph(MAIN_DataGraph)->yAxis->range().upper, 1024);
}

TEST_F(VideoData, DataLinesOfTheTeachExample) {
    // Teach value 10, lower tolerance 20, upper 2000 on a 1024 line: 0 and 1024.
    positionRange = 1024;
    parameterSet.std0[para0::kTeachValue] = 10;
    parameterSet.std0[para0::kLowerTolerance] = 20;
    parameterSet.std0[para0::kUpperTolerance] = 2000;
    // 10 - 20 is raised to 0 and 10 + 2000 is cut to 1024. The lines have to be filled before
    // PlotData, which draws them as they stand.
    FillLimitLinesOf(ParameterLayout::Standard);
    PlotData(dataBlockBuffer, dataAxisTable);
    EXPECT_EQ(PlotY(MAIN_DataGraph, 2), Flat(1024));
    EXPECT_EQ(PlotY(MAIN_DataGraph, 3), Flat(0));
    EXPECT_EQ(PlotY(MAIN_DataGraph, 4), Flat(10));
}

TEST_F(VideoData, DataWithAFailingSecondBlockDrawsNothing) {
    std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 0xEEEE);
    // Has to be drawn before the failing DATA, so that there is an earlier picture to keep.
    PlotData(dataBlockBuffer, dataAxisTable);  // what an earlier DATA left
    Faults().dropEvery = 3;                    // line check, block 0, then block 1 unanswered
    PressData();
    EXPECT_EQ(StatusLine(), "Timeout-RS-232 while reading 64 data-words!");
    // Block 0 was answered before the failure, so words 0 to 63 are left out of the check.
    for (int i = 64; i < 256; ++i) ASSERT_EQ(dataBlockBuffer[i], 0xEEEE) << i;
    EXPECT_EQ(PlotY(MAIN_DataGraph, 0), Flat(0xEEEE));  // the earlier plots stay
    EXPECT_EQ(Attr(panelMain, MAIN_BTNData, ATTR_DIMMED), 0);
    // The receive handler is back: the next exchange gets its reply.
    Faults().dropEvery = 0;
    EXPECT_EQ(LineCheck(), 8);
}

TEST_F(VideoData, TriggerFieldRedrawsTheBufferInFront) {
    std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 77);
    ShowModeGraph(MAIN_VideoGraph);
    // The test calls the callback itself after setting the field, and the new threshold of 300 has
    // to appear in plot 1.
    SetCtrlVal(panelPara2, PARA2_NUMTriggThreshold, 300);
    CC_NUMTriggThreshold(panelPara2, PARA2_NUMTriggThreshold, EVENT_VAL_CHANGED);
    EXPECT_TRUE(Visible(MAIN_DataGraph));
    EXPECT_FALSE(Visible(MAIN_VideoGraph));
    EXPECT_FALSE(Visible(MAIN_RollGraph));
    ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_DataGraph), 5);
    // The values are those already in the buffer, so the redraw needs no new fetch from the
    // sensor.
    EXPECT_EQ(PlotY(MAIN_DataGraph, 0), Flat(77));
    EXPECT_EQ(PlotY(MAIN_DataGraph, 1), Flat(300));
    EXPECT_EQ(PlotColour(MAIN_DataGraph, 1), VAL_GRAY);
}

}  // namespace
