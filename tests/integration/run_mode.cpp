// The RUN loop against the simulated sensor on the virtual clock.
#include <gtest/gtest.h>

#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

class RunLoop : public DisplayTest {
  protected:
    static void PressRun() { CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT); }
};

TEST_F(RunLoop, RequestsInTurnEachCarryingTheCurrentPara0) {
    parameterSet.std0[para0::kEvalBegin] = 17;
    // A pattern that PARA0 does not have, so the line check's payload can be told from those of
    // the later requests.
    std::fill(std::begin(replyWords), std::end(replyWords), 0x0101);
    // The transfer target and the graphs start out opposite to what RUN has to select, so the
    // checks after it cannot pass on values left as they were.
    SetCtrlVal(panelMain, MAIN_RBTEeprom, 1);
    transferTarget = 2;
    SetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelMain, MAIN_VideoGraph, ATTR_VISIBLE, 1);

    bool dimmedWhileRunning = false;
    When([] { return runCycleCount > 0; }, [&] { dimmedWhileRunning = ModeButtonsDimmed(); });
    StopRunAfter(5);
    PressRun();

    EXPECT_TRUE(dimmedWhileRunning);
    EXPECT_TRUE(ModeButtonsUsable());
    EXPECT_EQ(IntVal(panelMain, MAIN_RBTRam), 1);
    EXPECT_EQ(IntVal(panelMain, MAIN_RBTEeprom), 0);
    EXPECT_EQ(IntVal(panelMain, MAIN_RBTFile), 0);
    EXPECT_EQ(transferTarget, 1);
    EXPECT_EQ(Attr(panelMain, MAIN_RollGraph, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attr(panelMain, MAIN_VideoGraph, ATTR_VISIBLE), 0);
    EXPECT_EQ(Attr(panelMain, MAIN_DataGraph, ATTR_VISIBLE), 0);
    EXPECT_EQ(Attr(panelMain, MAIN_ZoomToggle, ATTR_VISIBLE), 1);

    // The line check carries replyWords as they were; each later request the PARA0 of
    // the moment, whose teach value follows the sensor's.
    const auto frames = TakeSensorFrames();
    // One line check plus at least five cycles. Both use command 8, so only the payload separates
    // them.
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(Command(frames[0]), 8);
    EXPECT_EQ(Payload(frames[0]), std::vector<uint16_t>(15, 0x0101));
    // Copied after RUN, because the teach value in PARA0 is brought into line with the sensor's
    // during RUN.
    const ParameterBlock para0 = parameterSet.std0;
    for (size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Command(frames[i]), 8);
        EXPECT_EQ(Argument(frames[i]), 0);
        EXPECT_EQ(Payload(frames[i]), std::vector<uint16_t>(para0.begin(), para0.end()));
    }
    EXPECT_EQ(para0[para0::kTeachValue], Sensor().ram(0)[para0::kTeachValue]);
    // Every reply was shown: the newest point is the value on the indicator.
    EXPECT_EQ(rollBuffer[6 * 99 + 3], IntVal(panelMain, MAIN_ValueIndicator));
    // The buffer holds 100 points of six values; 6 * 99 + 3 = 597 is the measured value of the
    // newest point. The check against zero keeps the equality above from passing on an empty
    // buffer and an empty indicator.
    EXPECT_NE(rollBuffer[6 * 99 + 3], 0);
}

// The first request without an answer goes out once more; when that one is not answered
// either, RUN ends with the time-out.
TEST_F(RunLoop, SilentSensorIsAskedOnceMoreThenRunEnds) {
    Faults().silentAfterFrames = 4;
    PressRun();
    EXPECT_EQ(statusText, "Timeout RS232-Line!");
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(stopRequest, 1);
    EXPECT_TRUE(ModeButtonsUsable());
    const auto& frames = Sensor().receivedFrames();
    ASSERT_EQ(frames.size(), 6u);  // four answered, the fifth never, nor its repetition
    EXPECT_EQ(frames[5].bytes, frames[4].bytes);
    EXPECT_NEAR(frames[5].time - frames[4].time, kReplyTimeout, 0.01);
    const double sinceLastRequest = Timer() - frames.back().time;
    EXPECT_GT(sinceLastRequest, 1.4);
    EXPECT_LT(sinceLastRequest, 1.55);
}

TEST_F(RunLoop, RepliesThatAreNoMeasurementAreNotDrawn) {
    // A value no measurement has put there, so any drawing of a wrong reply would overwrite it.
    SetCtrlVal(panelMain, MAIN_ValueIndicator, 4321);
    Faults().wrongKind = true;
    PressRun();
    EXPECT_EQ(statusText, "Timeout RS232-Line!");
    EXPECT_EQ(IntVal(panelMain, MAIN_ValueIndicator), 4321);
    EXPECT_TRUE(std::all_of(std::begin(rollBuffer), std::end(rollBuffer),
                            [](double v) { return v == 0.0; }));
    EXPECT_TRUE(ModeButtonsUsable());
}

// Replies come 2 s late, past the 1.5 s time-out. RUN fails at its opening line check, and the
// cycle count does not move.
TEST_F(RunLoop, LateRepliesEndRun) {
    Faults().lateBy = 2.0;
    const uint64_t first = runCycleCount;
    PressRun();
    EXPECT_EQ(statusText, "Timeout RS232-Line!");
    EXPECT_EQ(runCycleCount, first);  // the answer to the line check came too late
}

TEST_F(RunLoop, BytesBeyondTheFrameNeitherCorruptNorEndRun) {
    // The extra bytes trail each reply and spoil the next one: RUN lets the line fall
    // quiet, asks again and draws only real measurements.
    Faults().extraBytes = 3;
    StopRunAfter(20);
    PressRun();
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    int drawn = 0;
    // A point at 0 has not been drawn. Any other value must lie within the position range, or
    // damaged bytes were taken for a measurement.
    for (int point = 0; point < 100; ++point) {
        const double value = rollBuffer[6 * point + 3];
        if (value != 0.0) ++drawn;
        EXPECT_TRUE(value == 0.0 || (value >= 1 && value <= positionRange)) << value;
    }
    // If each good reply spoils the one after it, about half of the 20 cycles draw a point; 8
    // leaves some slack.
    EXPECT_GE(drawn, 8);
}

// The dummy frame is expected as soon as one of the two layouts has RS-232 mode 2, whichever
// layout it is.
TEST_F(RunLoop, StopWithTheMouseSendsTheDummyFrameInRs232Mode2) {
    struct Case {
        uint16_t stdMode, clMode;
        bool dummy;
    };
    const Case cases[] = {{0, 0, false}, {2, 0, true}, {0, 2, true}, {1, 3, false}};
    for (const auto& c : cases) {
        // The trace shows both modes as two digits: 20 means standard mode 2 and CL mode 0.
        SCOPED_TRACE(c.stdMode * 10 + c.clMode);
        parameterSet.std1.word[para1::kRs232Mode] = c.stdMode;
        parameterSet.cl1.word[para1::kRs232Mode] = c.clMode;
        Sensor().clearReceivedFrames();
        bool stopSetOnMouseDown = false;
        // The cycle count runs on from one RUN to the next, so the target is set relative to its
        // present value.
        const uint64_t until = runCycleCount + 3;
        When([until] { return runCycleCount >= until; },
             [&] {
                 CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
                 // Read straight after the mouse-down event, before the release, to show that
                 // pressing alone requests the stop.
                 stopSetOnMouseDown = stopRequest == 1;
             });
        PressRun();
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);  // the release, after RUN ended
        // Gives a dummy frame time to reach the sensor before the frames are collected.
        Pump(0.1);
        EXPECT_TRUE(stopSetOnMouseDown);
        EXPECT_NE(statusText, "Timeout RS232-Line!");
        const auto frames = TakeSensorFrames();
        ASSERT_FALSE(frames.empty());
        const bool sawDummy = std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f == lt::testing::CommandBytes(0, 0);
        });
        EXPECT_EQ(sawDummy, c.dummy);
        EXPECT_TRUE(ModeButtonsUsable());
    }
}

TEST_F(RunLoop, KeyPressOnStopEndsRun) {
    const uint64_t until = runCycleCount + 2;
    When([until] { return runCycleCount >= until; },
         [] { CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_KEYPRESS); });
    PressRun();
    EXPECT_EQ(stopRequest, 1);
    EXPECT_TRUE(ModeButtonsUsable());
    EXPECT_NE(statusText, "Timeout RS232-Line!");
}

// Pressing the mouse button sends a single dummy frame and does not start RUN; a started RUN would
// add its line check to the frames.
TEST_F(RunLoop, RunButtonMouseDownWakesTheLine) {
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_LEFT_CLICK);
    Pump(0.05);
    const auto frames = TakeSensorFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], lt::testing::CommandBytes(0, 0));
    EXPECT_EQ(StatusLine(), "Writing RS-232 dummy frame ok!");
}

TEST_F(RunLoop, DataButtonAfterStopFollowsTheTriggerMode) {
    for (const uint16_t triggerMode : {0, 1, 2, 3}) {
        SCOPED_TRACE(triggerMode);
        parameterSet.std0[para0::kTriggerMode] = triggerMode;
        // Set to 3 throughout, so that reading the wrong layout would show the DATA button for
        // modes 0 to 2 as well.
        parameterSet.cl0[para0::kTriggerMode] = 3;  // the CL layout's is not consulted
        StopRunAfter(2);
        PressRun();
        EXPECT_EQ(Attr(panelMain, MAIN_BTNData, ATTR_VISIBLE), triggerMode >= 3 ? 1 : 0);
    }
}

TEST_F(RunLoop, UnansweredLineCheckEndsRunAtOnce) {
    Faults().silent = true;
    const double start = Timer();
    const uint64_t before = runCycleCount;
    PressRun();
    EXPECT_EQ(statusText, "Timeout RS232-Line!");
    // Room for one time-out of 1.5 s but not for a second attempt.
    EXPECT_LT(Timer() - start, 1.6);
    EXPECT_EQ(runCycleCount, before);
    EXPECT_TRUE(ModeButtonsUsable());
}

// A reply still on its way when RUN stops must not spoil the next exchange.
TEST_F(RunLoop, LineIsUsableRightAfterStop) {
    // The pauses put the next exchange at different moments after the stop, from at once to well
    // after a late reply has come in. Each must get the answer with command 8.
    for (const double pause : {0.0, 0.003, 0.01, 0.1}) {
        SCOPED_TRACE(pause);
        StopRunAfter(5);
        PressRun();
        Pump(pause);
        EXPECT_EQ(LineCheck(), 8);
    }
}

}  // namespace
