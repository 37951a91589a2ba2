// The parameter blocks on the panels: clamps, the controls of each word, the derived
// displays and the dimming rules, for both layouts.
#include <gtest/gtest.h>

#include <vector>

#include "params/dependent_controls.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Moves parameter blocks to the panels and back and checks what changes on the way. Showing a
// block clamps its words in place, sets the controls, and updates displays that derive from them;
// reading the controls writes the words back and refills the limit lines. The tests work on the
// program's global blocks and ranges, so each sets the ranges its expectations depend on before
// showing or reading. Most run for both layouts, where the same word index can mean different
// things.
class PanelMapping : public AppFixture {};

// Block 0 is PARA0 and any other number PARA1; shown is the value expected after clamping.
struct ClampCase {
    int block;
    int word;
    uint16_t input;
    uint16_t shown;
};

// Tests each clamp twice: once on the block after showing it, and once after reading the controls
// back. The second check would fail if the control had been given something other than the clamped
// value.
void RunClampCases(ParameterLayout layout, const std::vector<ClampCase>& cases) {
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "block " << c.block << " word " << c.word << " value " << c.input);
        // Each case starts from defaults, so a word changed by an earlier case cannot influence
        // this one.
        SetParameterDefaults();
        // A reference into the live block, so both checks see what showing and reading write
        // there.
        uint16_t& word = c.block == 0 ? Para0Of(layout)[c.word] : Para1Of(layout).word[c.word];
        word = c.input;
        ShowBlocksOf(layout);
        EXPECT_EQ(word, c.shown) << "the block keeps the clamped value";
        ReadControlsOf(layout);
        EXPECT_EQ(word, c.shown) << "the control shows it";
    }
}

TEST_F(PanelMapping, StandardClamps) {
    using namespace para0;
    // The position range is the upper bound for Eval-End and Upper-Tolerance, so it must be set
    // before the cases run.
    positionRange = 4096;
    // Not every clamp goes to the nearest limit. Video-Threshold does, 960 becoming 950 and 5
    // becoming 10, but Power falls from 1500 to 500 and an Eval-Begin beyond the range becomes 1.
    // Lower-Tolerance has only a lower bound here: 5000 stays although the range is 4096.
    RunClampCases(ParameterLayout::Standard, {
                                                 {0, kPower, 1500, 500},
                                                 {0, kPower, 1000, 1000},
                                                 {0, kVideoThreshold, 960, 950},
                                                 {0, kVideoThreshold, 5, 10},
                                                 {0, kAnalogOutMode, 4, 0},
                                                 {0, kPolarity, 2, 1},
                                                 {0, kEvalMode, 7, 4},
                                                 {0, kEvalMode, 3, 3},
                                                 {0, kUpperTolerance, 5000, 4096},
                                                 {0, kUpperTolerance, 0, 1},
                                                 {0, kLowerTolerance, 0, 1},
                                                 {0, kLowerTolerance, 5000, 5000},
                                                 {0, kTriggerMode, 4, 0},
                                                 {0, kEvalBegin, 4097, 1},
                                                 {0, kEvalBegin, 0, 0},
                                                 {0, kEvalEnd, 5000, 4096},
                                                 {0, kEvalEnd, 0, 256},
                                                 {0, kHardwareMode, 9, 3},
                                                 {0, kAverage, 512, 256},
                                                 {0, kPowerMode, 2, 1},
                                                 {1, para1::kRs232Baudrate, 7, 1},
                                                 {1, para1::kRs232Mode, 3, 0},
                                                 {1, para1::kAnalogZoomMode, 8, 0},
                                             });
}

TEST_F(PanelMapping, ClClamps) {
    using namespace para0;
    positionRange = 2048;
    // The bounds differ from the standard layout in places: Eval-End 0 becomes 1 instead of 256,
    // Upper-Tolerance may be 0, and trigger mode 3 is already out of range.
    RunClampCases(ParameterLayout::Cl,
                  {
                      {0, kPower, 1500, 500},        {0, kClVideoThreshold, 960, 950},
                      {0, kClVideoThreshold, 5, 10}, {0, kAnalogOutMode, 4, 0},
                      {0, kClAnalogZoomMode, 8, 0},  {0, kPolarity, 2, 1},
                      {0, kEvalMode, 7, 4},          {0, kAverage, 512, 256},
                      {0, kPowerMode, 2, 1},         {1, para1::kRs232Baudrate, 7, 1},
                      {1, para1::kRs232Mode, 3, 0},  {0, kUpperTolerance, 3000, 2048},
                      {0, kUpperTolerance, 0, 0},    {0, kLowerTolerance, 0, 1},
                      {0, kTriggerMode, 3, 0},       {0, kTriggerMode, 2, 2},
                      {0, kEvalBegin, 2049, 1},      {0, kEvalEnd, 3000, 2048},
                      {0, kEvalEnd, 0, 1},
                  });
}

// Every word the panel shows comes back from it unchanged, and the words the PC does not
// use are carried through.
TEST_F(PanelMapping, BlocksSurviveTheRoundTripThroughThePanel) {
    // Wide enough for the 3000 used below as Eval-End; a smaller range would clamp it and break
    // the comparison.
    positionRange = 4096;
    for (ParameterLayout layout : {ParameterLayout::Standard, ParameterLayout::Cl}) {
        SCOPED_TRACE(layout == ParameterLayout::Cl ? "CL" : "standard");
        const bool cl = layout == ParameterLayout::Cl;
        // Words 10 and 12 to 14 differ by layout (trigger modes, zoom, video threshold).
        const ParameterBlock p0 =
            cl ? ParameterBlock{700, 0, 0, 2, 11, 3000, 1500, 70, 80, 16, 2, 2, 5, 40, 999}
               : ParameterBlock{700, 0, 0, 2, 11, 3000, 1500, 70, 80, 16, 3, 2, 1, 2, 45};
        // Word 3 is the zoom mode in the standard layout, where 5 is valid. In the CL layout it
        // has no control, so it can be any number, here 6000.
        const Para1Block p1 = {
            {300, 1, 3, static_cast<uint16_t>(cl ? 6000 : 5), 5, 6, 7, 8, 9, 10, 11}, 5000, -1234};
        Para0Of(layout) = p0;
        Para1Of(layout) = p1;
        // Differs from the 3 in the block's baud word, so a rate copied over by mistake would be
        // noticed.
        SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
        ShowBlocksOf(layout);
        // The sensor's baud word is no connection rate: the Connect popup keeps its own.
        EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 4);
        // Clearing both blocks ensures that whatever they hold after the read came from the
        // controls.
        Para0Of(layout) = {};
        Para1Of(layout) = {};
        ReadControlsOf(layout);
        for (int w = 0; w < kBlockWordCount; ++w) {
            // Para15 has no control in the CL layout, so after clearing it remains 0.
            const bool shown = !(cl && w == para0::kClPara15);
            EXPECT_EQ(Para0Of(layout)[w], shown ? p0[w] : 0) << "PARA0 word " << w;
        }
        for (int w = 0; w < kPara1WordCount; ++w) {
            // Only the RS-232 mode returns from the controls in both layouts; trigger threshold
            // and zoom do so in the standard one alone. The remaining words stay at the 0 set
            // above, which shows that reading does not touch them.
            const bool shown = w == 1 || (!cl && (w == 0 || w == 3));
            EXPECT_EQ(Para1Of(layout).word[w], shown ? p1.word[w] : 0) << "PARA1 word " << w;
        }
        EXPECT_EQ(Para1Of(layout).umSlope, 5000u);
        EXPECT_EQ(Para1Of(layout).umOffset, -1234);
    }
}

TEST_F(PanelMapping, SlopeIsReadAsFixedPoint) {
    // The factor is 1024 and the fraction is cut off, not rounded: 0.0009 * 1024 is about 0.92 and
    // gives 0.
    const std::pair<double, uint32_t> cases[] = {
        {1.5, 1536}, {0.0009, 0}, {1.0, 1024}, {2.0, 2048}, {0.0, 0}};
    for (auto [value, slope] : cases) {
        SetCtrlVal(panelCalib, CALIB_NUMumSlope, value);
        ReadStandardControls();
        EXPECT_EQ(parameterSet.std1.umSlope, slope) << value;
    }
    // Every slope the sensor can hold comes back from the panel as it went in.
    for (uint32_t slope : {1u, 5000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        // Dividing a 32-bit number by 1024 is exact in a double, so even the largest slopes return
        // without losing a step.
        parameterSet.std1.umSlope = slope;
        ShowStandardBlocks();
        ReadStandardControls();
        EXPECT_EQ(parameterSet.std1.umSlope, slope);
    }
    // Values outside the unsigned 32-bit range stop at its ends instead of wrapping round.
    EXPECT_EQ(UmSlopeOfValue(-3.0), 0u);
    EXPECT_EQ(UmSlopeOfValue(1e12), 0xFFFFFFFFu);
}

TEST_F(PanelMapping, DerivedDisplays) {
    positionRange = 2048;
    videoFullScale = 1024;
    parameterSet.std0[para0::kEvalBegin] = 100;
    parameterSet.std0[para0::kEvalEnd] = 1900;
    parameterSet.std0[para0::kTeachValue] = 1000;
    parameterSet.std0[para0::kUpperTolerance] = 100;
    parameterSet.std0[para0::kLowerTolerance] = 50;
    parameterSet.std0[para0::kVideoThreshold] = 30;
    parameterSet.std1.word[para1::kTriggerThreshold] = 222;
    parameterSet.std1.umSlope = 2048;
    // Counted beforehand, because the number of existing plots is also the index of the one added
    // next.
    const int plots = GetNumGraphPlots(panelMain, MAIN_LineGraph);
    ShowStandardBlocks();

    // Tolerances are converted with the slope: 2048 / 1024 = 2 µm per pixel, so 100 pixels are 200
    // µm or 0.2 mm, and 50 pixels 0.1 mm.
    EXPECT_DOUBLE_EQ(CtrlDouble(panelMain, MAIN_TolUpMmIndicator), 0.2);
    EXPECT_DOUBLE_EQ(CtrlDouble(panelMain, MAIN_TolLoMmIndicator), 0.1);
    EXPECT_DOUBLE_EQ(CtrlDouble(panelCalib, CALIB_NUMumSlope), 2.0);
    double x = 0, y = 0;
    // Cursors 2 and 3 mark the start and end of the evaluation range.
    GetGraphCursor(panelMain, MAIN_LineGraph, 2, &x, &y);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 0.75);
    GetGraphCursor(panelMain, MAIN_LineGraph, 3, &x, &y);
    EXPECT_EQ(x, 1900.0);
    // Showing adds exactly one plot, which must exist before its data is fetched.
    ASSERT_EQ(GetNumGraphPlots(panelMain, MAIN_LineGraph), plots + 1);
    std::vector<double> xs, ys;
    GetGraphPlotData(panelMain, MAIN_LineGraph, plots, &xs, &ys);
    EXPECT_EQ(xs, (std::vector<double>{0.0, 2048.0}));
    EXPECT_EQ(ys, (std::vector<double>{0.0, 1.0}));
    // Integer arithmetic: 1024 * 30 / 100 gives 307, without the fraction.
    EXPECT_EQ(videoThresholdLine[0], 1024 * 30 / 100);
    // Limits lie around the teach value: 1000 + 100 above and 1000 - 50 below.
    EXPECT_EQ(upperLimitLine[255], 1100);
    EXPECT_EQ(lowerLimitLine[0], 950);
    EXPECT_EQ(teachValueLine[0], 1000);
    EXPECT_EQ(triggerThresholdLine[0], 222);
}

TEST_F(PanelMapping, ReadingTheControlsFillsTheLines) {
    positionRange = 4096;
    videoFullScale = 256;
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 4000);
    SetCtrlVal(panelPara1, PARA1_NEDITToleranceUP, 200);
    SetCtrlVal(panelPara1, PARA1_NEDITToleranceLO, 100);
    SetCtrlVal(panelPara2, PARA2_SLIDEVideoThreshold, 50);
    SetCtrlVal(panelPara2, PARA2_NUMTriggThreshold, 77);
    // Reading alone must refill the lines, as nothing is shown in this test. 4000 + 200 would be
    // 4200, above the range of 4096, while 4000 - 100 = 3900 fits. The video line is 256 * 50 /
    // 100 = 128.
    ReadStandardControls();
    EXPECT_EQ(upperLimitLine[0], 4096) << "lowered to the position range";
    EXPECT_EQ(lowerLimitLine[0], 3900);
    EXPECT_EQ(videoThresholdLine[0], 128);
    EXPECT_EQ(triggerThresholdLine[0], 77);
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 50);
    // The lower limit would now be 50 - 100 = -50.
    ReadStandardControls();
    EXPECT_EQ(lowerLimitLine[0], 0) << "raised to 0";
}

TEST_F(PanelMapping, DimmingRules) {
    struct Case {
        ParameterLayout layout;
        uint16_t powerMode, hardwareMode, triggerMode, analogOut;
        bool powerDimmed, tolerancesDimmed, dataDimmed, analogVisible;
    };
    const auto S = ParameterLayout::Standard;
    const auto C = ParameterLayout::Cl;
    // Power is dimmed in power mode 1, and the analog displays are hidden when the analog output
    // mode is 0, in both layouts. In the standard rows the tolerances are dimmed for hardware
    // modes 1 and 3, and the DATA button unless the trigger mode is 3. The CL rows expect neither,
    // whatever those two modes are.
    const Case cases[] = {
        {S, 1, 1, 0, 0, true, true, true, false},   {S, 0, 0, 3, 1, false, false, false, true},
        {S, 0, 3, 2, 3, false, true, true, true},   {S, 1, 2, 3, 2, true, false, false, true},
        {C, 1, 1, 0, 0, true, false, false, false}, {C, 0, 3, 2, 1, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The loop variable refers into the array, so the difference of the addresses is the index
        // of the case.
        SCOPED_TRACE(&c - cases);
        SetParameterDefaults();
        ParameterBlock& p0 = Para0Of(c.layout);
        p0[para0::kPowerMode] = c.powerMode;
        // The CL layout keeps its video threshold in this word, so writing a hardware mode there
        // would change another parameter.
        if (c.layout == S) p0[para0::kHardwareMode] = c.hardwareMode;
        p0[para0::kTriggerMode] = c.triggerMode;
        p0[para0::kAnalogOutMode] = c.analogOut;
        // The CL layout leaves the DATA button and the trigger threshold as they are.
        SetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_DIMMED, 0);
        SetCtrlAttribute(panelPara2, PARA2_NUMTriggThreshold, ATTR_DIMMED, 0);
        // Starting from dimmed edits means that an expected false proves that showing the blocks
        // enabled them.
        SetToleranceEditsDimmed(true);
        ShowBlocksOf(c.layout);
        EXPECT_EQ(Dimmed(panelPara2, PARA2_SLIDEpower), c.powerDimmed);
        EXPECT_EQ(Dimmed(panelPara1, PARA1_NEDITToleranceUP), c.tolerancesDimmed);
        EXPECT_EQ(Dimmed(panelPara1, PARA1_NEDITToleranceLO), c.tolerancesDimmed);
        EXPECT_EQ(Dimmed(panelMain, MAIN_BTNData), c.dataDimmed);
        // The trigger threshold follows the same rule as the DATA button, so one expectation
        // serves both.
        EXPECT_EQ(Dimmed(panelPara2, PARA2_NUMTriggThreshold), c.dataDimmed);
        for (int id :
             {MAIN_AnalogIndicator, MAIN_MaxIndicator, MAIN_MinIndicator, MAIN_ButtonReset})
            EXPECT_EQ(Visible(panelMain, id), c.analogVisible);
    }
}

}  // namespace
