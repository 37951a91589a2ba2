// The parameter controls' limit corrections and dependent controls, teach and the
// max/min reset.
#include <gtest/gtest.h>

#include <functional>

#include "connect/handshake.h"
#include "link/com232.h"
#include "link/identification.h"
#include "params/parameter_controls.h"
#include "params/parameter_set.h"
#include "params/teach.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Gives the limits that the expected numbers in the tests rest on: 4096 positions, numbered from 1
// to 4096. They are set after the base setup so that nothing done there can replace them.
class ParameterControls : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        positionRange = 4096;
        firstPosition = 1;
        lastPosition = 4096;
    }
    // The sensor's own state at the far end of the simulated line, for comparing with what the
    // application holds.
    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }
};

using Callback = int (*)(int, int, int);

// One correction: a value is typed into a control, the callback is called with the event, and the
// control must then show the last number. The teach value goes into the parameter block
// beforehand.
struct Edit {
    const char* name;
    int panel;  // 0 main, 1 Para1, 2 Para2
    int control;
    Callback callback;
    int event;
    uint16_t teach;  // Teach-Value of the block
    int typed;
    int shown;
};

// The tables hold a small index instead of a handle, which is turned into the current panel handle
// when a row runs. Values other than 0 and 1 mean Para2.
int PanelOf(int which) {
    return which == 0 ? panelMain : which == 1 ? panelPara1 : panelPara2;
}

TEST_F(ParameterControls, LimitCorrections) {
    // A value exactly at an upper limit stays, while one beyond it usually falls to one below.
    // With teach value 4000, 96 reaches 4096 and is kept, but 200 becomes 95, giving 4095. A lower
    // tolerance of 80 against 50 becomes 49. No correction goes negative: teach value 0 gives 0.
    // The evaluation end differs, as 5000 becomes the last position itself, 4096.
    const Edit edits[] = {
        {"upper tolerance over the range", 1, PARA1_NEDITToleranceUP, CC_NEDITToleranceUP, 2, 4000,
         200, 95},
        {"upper tolerance up to the range", 1, PARA1_NEDITToleranceUP, CC_NEDITToleranceUP, 2, 4000,
         96, 96},
        {"upper tolerance beside a teach value beyond the range", 1, PARA1_NEDITToleranceUP,
         CC_NEDITToleranceUP, 2, 5000, 10, 0},
        {"lower tolerance over the teach value", 1, PARA1_NEDITToleranceLO, CC_NEDITToleranceLO, 2,
         50, 80, 49},
        {"lower tolerance equal to it", 1, PARA1_NEDITToleranceLO, CC_NEDITToleranceLO, 2, 50, 50,
         50},
        {"lower tolerance with teach value 0", 1, PARA1_NEDITToleranceLO, CC_NEDITToleranceLO, 2, 0,
         5, 0},
        {"teach value 0", 2, PARA2_NEDITTeach, CC_NEDITTeach, 1, 512, 0, 1},
        {"teach value over the range", 2, PARA2_NEDITTeach, CC_NEDITTeach, 1, 512, 5000, 4095},
        {"teach value at the range", 2, PARA2_NEDITTeach, CC_NEDITTeach, 1, 512, 4096, 4096},
        {"evaluation begin 0", 0, MAIN_NEDITEdgeLeft, CC_NEDITEdgeLeft, 1, 512, 0, 1},
        {"evaluation begin over the last position", 0, MAIN_NEDITEdgeLeft, CC_NEDITEdgeLeft, 1, 512,
         5000, 4095},
        {"evaluation end over the last position", 0, MAIN_NEDITEdgeRight, CC_NEDITEdgeRight, 1, 512,
         5000, 4096},
        {"evaluation end 0", 0, MAIN_NEDITEdgeRight, CC_NEDITEdgeRight, 1, 512, 0, 2},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // The tolerance limits depend on the teach value in the block, not on the one in the Para2
        // control, so each row sets it first.
        parameterSet.std0[para0::kTeachValue] = e.teach;
        const int panel = PanelOf(e.panel);
        SetCtrlVal(panel, e.control, e.typed);
        e.callback(panel, e.control, e.event);
        EXPECT_EQ(CtrlInt(panel, e.control), e.shown);
        // Other events leave the value alone.
        SetCtrlVal(panel, e.control, e.typed);
        // Swaps 1 and 2, so each callback is also called with the event it must ignore. The value
        // is typed anew before this, since the first call may have corrected it.
        e.callback(panel, e.control, e.event == 1 ? 2 : 1);
        EXPECT_EQ(CtrlInt(panel, e.control), e.typed);
    }
}

TEST_F(ParameterControls, ToleranceInMillimetres) {
    // Leaves room on both sides: 2000 + 200 stays under 4096 and 100 under 2000, so neither
    // tolerance is corrected and the conversion is tested alone.
    parameterSet.std0[para0::kTeachValue] = 2000;
    parameterSet.std1.umSlope = 5120;  // 5 um per position
    SetCtrlVal(panelPara1, PARA1_NEDITToleranceUP, 200);
    CC_NEDITToleranceUP(panelPara1, PARA1_NEDITToleranceUP, EVENT_VAL_CHANGED);
    // 200 positions at 5 um are 1000 um, shown as 1.0 mm; the 100 positions below give 0.5 mm.
    EXPECT_DOUBLE_EQ(CtrlDouble(panelMain, MAIN_TolUpMmIndicator), 1.0);
    SetCtrlVal(panelPara1, PARA1_NEDITToleranceLO, 100);
    CC_NEDITToleranceLO(panelPara1, PARA1_NEDITToleranceLO, EVENT_VAL_CHANGED);
    EXPECT_DOUBLE_EQ(CtrlDouble(panelMain, MAIN_TolLoMmIndicator), 0.5);
}

TEST_F(ParameterControls, EvaluationWindowCorrectionsReachBothLayouts) {
    SetCtrlVal(panelMain, MAIN_NEDITEdgeLeft, 0);
    CC_NEDITEdgeLeft(panelMain, MAIN_NEDITEdgeLeft, EVENT_COMMIT);
    // A corrected limit is written at once to both parameter layouts, std0 and cl0, which have to
    // agree.
    EXPECT_EQ(parameterSet.std0[para0::kEvalBegin], 1);
    EXPECT_EQ(parameterSet.cl0[para0::kEvalBegin], 1);
    double x = 0, y = 0;
    // Cursor 2 of the line graph marks the evaluation begin and cursor 3 the end, with the
    // position as x.
    GetGraphCursor(panelMain, MAIN_LineGraph, 2, &x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);

    SetCtrlVal(panelMain, MAIN_NEDITEdgeRight, 9000);
    CC_NEDITEdgeRight(panelMain, MAIN_NEDITEdgeRight, EVENT_COMMIT);
    EXPECT_EQ(parameterSet.std0[para0::kEvalEnd], 4096);
    EXPECT_EQ(parameterSet.cl0[para0::kEvalEnd], 4096);
    GetGraphCursor(panelMain, MAIN_LineGraph, 3, &x, &y);
    EXPECT_EQ(x, 4096.0);

    // A value inside the limits changes the control only.
    SetCtrlVal(panelMain, MAIN_NEDITEdgeLeft, 300);
    CC_NEDITEdgeLeft(panelMain, MAIN_NEDITEdgeLeft, EVENT_COMMIT);
    // The block still holds the 1 from the correction above, although the control and the cursor
    // have moved on to 300.
    EXPECT_EQ(parameterSet.std0[para0::kEvalBegin], 1);
    GetGraphCursor(panelMain, MAIN_LineGraph, 2, &x, &y);
    EXPECT_EQ(x, 300.0);
}

TEST_F(ParameterControls, TeachValueMovesTheDataGraphLines) {
    parameterSet.std0[para0::kUpperTolerance] = 200;
    parameterSet.std0[para0::kLowerTolerance] = 100;
    // Differs from every value typed below, so the check that the block is left alone means
    // something.
    parameterSet.std0[para0::kTeachValue] = 512;
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 4000);
    CC_NEDITTeach(panelPara2, PARA2_NEDITTeach, EVENT_COMMIT);
    EXPECT_EQ(teachValueLine[0], 4000);
    // The limits are clipped to the range: 4000 + 200 would be 4200 and is drawn at 4096, while
    // 4000 - 100 = 3900 fits. Further down, 50 - 100 is drawn at 0.
    EXPECT_EQ(upperLimitLine[255], 4096);
    EXPECT_EQ(lowerLimitLine[0], 3900);
    EXPECT_EQ(parameterSet.std0[para0::kTeachValue], 512) << "the block waits for SEND";
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 50);
    CC_NEDITTeach(panelPara2, PARA2_NEDITTeach, EVENT_COMMIT);
    EXPECT_EQ(lowerLimitLine[0], 0);
}

TEST_F(ParameterControls, DependentControls) {
    // The expectation is a function because it has to look at the panels after the callback has
    // run, not when the table is built.
    struct Case {
        const char* name;
        int panel;
        int control;
        Callback callback;
        int value;
        std::function<bool()> expected;
    };
    // The three analog indicators and the reset button appear and disappear as a group, so one
    // control left behind fails the case.
    auto analogShown = [] {
        return Visible(panelMain, MAIN_AnalogIndicator) && Visible(panelMain, MAIN_MaxIndicator) &&
               Visible(panelMain, MAIN_MinIndicator) && Visible(panelMain, MAIN_ButtonReset);
    };
    auto analogHidden = [] {
        return !Visible(panelMain, MAIN_AnalogIndicator) &&
               !Visible(panelMain, MAIN_MaxIndicator) && !Visible(panelMain, MAIN_MinIndicator) &&
               !Visible(panelMain, MAIN_ButtonReset);
    };
    // Returns a check for the wanted state. The flag is captured by value because the returned
    // function is called after this one has ended.
    auto tolerances = [](bool dimmed) {
        return [dimmed] {
            return Dimmed(panelPara1, PARA1_NEDITToleranceUP) == dimmed &&
                   Dimmed(panelPara1, PARA1_NEDITToleranceLO) == dimmed;
        };
    };
    // The two controls react in different ways: without data the button disappears, whereas the
    // trigger threshold stays visible but dimmed.
    auto data = [](bool available) {
        return [available] {
            return Visible(panelMain, MAIN_BTNData) == available &&
                   Dimmed(panelPara2, PARA2_NUMTriggThreshold) == !available;
        };
    };
    // The rows run in order on the same panels, and neighbouring rows for a control expect
    // opposite states, so a callback that does nothing cannot pass them all. The tolerances are
    // dimmed in hardware modes 1 and 3 and open in 0 and 2.
    const Case cases[] = {
        {"trigger mode 0", 2, PARA2_DROPtrigmode, CC_DROPtrigmode, 0, data(false)},
        {"trigger mode 3", 2, PARA2_DROPtrigmode, CC_DROPtrigmode, 3, data(true)},
        {"trigger mode 2", 2, PARA2_DROPtrigmode, CC_DROPtrigmode, 2, data(false)},
        {"analog out 0", 1, PARA1_DROPanaMode, CC_DROPanaMode, 0, analogHidden},
        {"analog out 3", 1, PARA1_DROPanaMode, CC_DROPanaMode, 3, analogShown},
        {"power mode 1", 2, PARA2_DROPpowermode, CC_DROPpowermode, 1,
         [] { return Dimmed(panelPara2, PARA2_SLIDEpower); }},
        {"power mode 0", 2, PARA2_DROPpowermode, CC_DROPpowermode, 0,
         [] { return !Dimmed(panelPara2, PARA2_SLIDEpower); }},
        {"hardware mode 1", 1, PARA1_DROPhardware, CC_DROPhardware, 1, tolerances(true)},
        {"hardware mode 2", 1, PARA1_DROPhardware, CC_DROPhardware, 2, tolerances(false)},
        {"hardware mode 3", 1, PARA1_DROPhardware, CC_DROPhardware, 3, tolerances(true)},
        {"hardware mode 0", 1, PARA1_DROPhardware, CC_DROPhardware, 0, tolerances(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int panel = PanelOf(c.panel);
        SetCtrlVal(panel, c.control, c.value);
        c.callback(panel, c.control, EVENT_COMMIT);
        EXPECT_TRUE(c.expected());
    }
}

// Starts each test with an identified sensor on the simulated line, which teach and reset need to
// get their replies.
class TeachAndReset : public ParameterControls {
  protected:
    void SetUp() override {
        ParameterControls::SetUp();
        ConnectAndIdentify(connection.comPort);
        // Drops the frames sent while connecting, so that the counts in the tests cover only what
        // the callback sends.
        TakeSensorFrames();
    }
};

TEST_F(TeachAndReset, TeachReadsBothBlocksBack) {
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 500);
    SetCtrlVal(panelPara2, PARA2_SLIDEpower, 640);
    stopRequest = 0;  // as in RUN
    CC_ButtonTeach(panelPara2, PARA2_ButtonTeach, EVENT_COMMIT);

    const auto frames = TakeSensorFrames();
    // One teach command with the panel's parameters, then two get commands that fetch block 0 and
    // block 1.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(FrameCommand(frames[0]), 6);
    EXPECT_EQ(frames[0][5], 0);
    // Words travel high byte first from byte 6 on: 640 is 0x0280, sent as 0x02 and 0x80.
    EXPECT_EQ((frames[0][6] << 8) | frames[0][7], 640) << "PARA0 as read from the panel";
    EXPECT_EQ(FrameCommand(frames[1]), 2);
    EXPECT_EQ(frames[1][5], 0);
    EXPECT_EQ(FrameCommand(frames[2]), 2);
    EXPECT_EQ(frames[2][5], 1);
    EXPECT_EQ(Sensor().teachCount(), 1);
    // The simulated sensor determines the taught value, so the expectation is read from its
    // memory; it must replace the 500 typed above in the block, the control and the cursor.
    const uint16_t taught = Sensor().ram(0)[para0::kTeachValue];
    EXPECT_EQ(parameterSet.std0[para0::kTeachValue], taught);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), taught);
    double x = 0, y = 0;
    GetGraphCursor(panelMain, MAIN_LineGraph, 1, &x, &y);
    EXPECT_EQ(x, taught);
    EXPECT_EQ(y, 0.75);
    EXPECT_EQ(stopRequest, 0);
    EXPECT_EQ(replyFlag, 8) << "RUN sends its next request at once";
}

TEST_F(TeachAndReset, TeachWithoutReplyStopsRun) {
    SimulatedSensorLine().faults().silent = true;
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 500);
    stopRequest = 0;
    CC_ButtonTeach(panelPara2, PARA2_ButtonTeach, EVENT_COMMIT);
    EXPECT_EQ(TakeSensorFrames().size(), 1u) << "no get after a missing reply";
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(stopRequest, 1);
    // Stays 0 here, against 8 after a successful teach, as RUN is being stopped and has no next
    // request to send.
    EXPECT_EQ(replyFlag, 0);
    EXPECT_EQ(parameterSet.std0[para0::kTeachValue], 500) << "the value read from the panel";
    double x = 0, y = 0;
    GetGraphCursor(panelMain, MAIN_LineGraph, 1, &x, &y);
    EXPECT_EQ(x, 500.0);
}

TEST_F(TeachAndReset, ResetWithAndWithoutReply) {
    // Both rounds expect the same frame and the same end state; only the status text depends on
    // the reply.
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "no reply" : "reply");
        SimulatedSensorLine().faults().silent = silent;
        // Markers in the first and last word checked. Word 0 starts at byte 6, so word 14 starts
        // at 6 + 2 * 14 = 34 and its low byte, 0x78, is byte 35.
        replyWords[0] = 0x1234;
        replyWords[14] = 0x5678;
        stopRequest = 0;
        CC_ButtonReset(panelMain, MAIN_ButtonReset, EVENT_COMMIT);
        const auto frames = TakeSensorFrames();
        ASSERT_EQ(frames.size(), 1u);
        // The payload is replyWords as they were, not repacked.
        EXPECT_EQ(frames[0][3], 11);
        EXPECT_EQ(frames[0][6], 0x12);
        EXPECT_EQ(frames[0][35], 0x78);
        EXPECT_EQ(StatusLine(),
                  silent ? "Timeout-RS-232..." : "Reset of analog-output Max/Min OK!");
        // Unlike teach, a reset without a reply leaves RUN going, and replyFlag is 8 in both
        // rounds.
        EXPECT_EQ(stopRequest, 0) << "RUN goes on";
        EXPECT_EQ(replyFlag, 8);
    }
    EXPECT_EQ(Sensor().maxMinResets(), 2) << "a sensor that does not answer still acts";
}

}  // namespace
