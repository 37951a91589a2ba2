// The measuring modes when the user or the sensor leaves the tidy path, on the virtual
// clock: STOP in the middle of a mode's exchange, bytes after every reply, lost replies.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <set>

#include "display/display_tables.h"
#include "link/data_block.h"
#include "link/quiet_line.h"
#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

class ModesUnderFaults : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        positionRange = 1024;
        videoFullScale = 1024;  // the simulated sensor's
        dataAxisTop = 1024;
        FillDisplayTables();
        parameterSet.std0[para0::kTriggerMode] = 3;  // DATA is offered
        SetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_VISIBLE, 1);
    }

    // As the user clicks: a dimmed button takes no click.
    static void ClickButton(int control) {
        QTest::mouseClick(CtrlWidget(panelMain, control), Qt::LeftButton);
    }

    // Commands the sensor received from frame `from` on.
    std::set<int> CommandsFrom(size_t from) {
        std::set<int> commands;
        const auto& frames = Sensor().receivedFrames();
        for (size_t i = from; i < frames.size(); ++i) {
            const std::vector<uint8_t> bytes(frames[i].bytes.begin(), frames[i].bytes.end());
            commands.insert(Command(bytes));
        }
        return commands;
    }

    // Every sample of each profile VIDEO drew.
    static std::vector<uint16_t>& DrawnSamples() {
        static std::vector<uint16_t> samples;
        return samples;
    }
    static void OnProfileDrawn(int graph) {
        if (graph == MAIN_VideoGraph)
            DrawnSamples().insert(DrawnSamples().end(), dataBlockBuffer, dataBlockBuffer + 256);
    }
};

// STOP comes while a mode still has an exchange to finish (VIDEO and DATA their blocks,
// RUN the reply on its way). Until that is over the mode buttons stay dimmed, so that the
// next click starts no mode inside it; then they come back.
TEST_F(ModesUnderFaults, ButtonsComeBackOnlyWhenTheModesLastExchangeIsOver) {
    struct Case {
        const char* name;
        int mode;
        int next;               // the button the user clicks right after STOP
        std::set<int> foreign;  // commands of that button's mode
    };
    const Case cases[] = {
        {"VIDEO, then RUN", MAIN_BTNVideo, MAIN_BTNRun, {CMD_DUMMY, CMD_MEASUREMENT}},
        {"DATA, then RUN", MAIN_BTNData, MAIN_BTNRun, {CMD_DUMMY, CMD_MEASUREMENT}},
        {"RUN, then VIDEO", MAIN_BTNRun, MAIN_BTNVideo, {CMD_READ_BLOCK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t runs = runCycleCount;
        const std::function<bool()> midCycle =
            c.mode == MAIN_BTNRun
                ? std::function<bool()>([runs] { return runCycleCount >= runs + 3; })
                : [] { return statusText == "Waiting for Data[64] Block 1 ..."; };
        const double limit = Timer() + 5.0;
        bool stoppedMidCycle = false;
        bool dimmedAfterStop = false;
        size_t framesAtStop = 0;
        When([&] { return midCycle() || Timer() > limit; },
             [&] {
                 stoppedMidCycle = midCycle();
                 ClickButton(MAIN_BTNStop);
                 dimmedAfterStop = ModeButtonsDimmed();
                 framesAtStop = Sensor().receivedFrames().size();
                 ClickButton(c.next);
             });
        // A mode started inside the other one runs until stopped.
        const double end = limit + 5.0;
        When([end] { return Timer() > end; }, PressStop);
        ClickButton(c.mode);

        EXPECT_TRUE(stoppedMidCycle);
        EXPECT_TRUE(dimmedAfterStop);
        EXPECT_TRUE(ModeButtonsUsable());
        ASSERT_GT(framesAtStop, 0u);
        for (int command : CommandsFrom(framesAtStop))
            EXPECT_EQ(c.foreign.count(command), 0u) << "command " << command << " after STOP";
        EXPECT_LT(Timer(), end);
        EXPECT_EQ(statusText.find("Timeout"), std::string::npos) << statusText;
        Pump(0.1);
        Sensor().clearReceivedFrames();
    }
}

// Bytes after every reply trail into the next raw answer unless the line has fallen quiet
// first: every profile drawn is the sensor's, within the video range.
TEST_F(ModesUnderFaults, VideoWithBytesAfterEveryReplyDrawsOnlyProfiles) {
    displayListeners.profileDrawn = OnProfileDrawn;
    for (const int extra : {1, 3, 40}) {
        SCOPED_TRACE(extra);
        Faults().extraBytes = extra;
        DrawnSamples().clear();
        const uint64_t until = videoCycleCount + 3;
        const double limit = Timer() + 10.0;
        When([until, limit] { return videoCycleCount >= until || Timer() > limit; }, PressStop);
        CC_BTNVideo(panelMain, MAIN_BTNVideo, EVENT_COMMIT);

        EXPECT_EQ(DrawnSamples().size(), 3u * 256u);
        for (const uint16_t sample : DrawnSamples()) ASSERT_LE(sample, videoFullScale);
        // The ripple of a real profile: not one value repeated (a block of junk).
        EXPECT_GT(std::set<uint16_t>(DrawnSamples().begin(), DrawnSamples().end()).size(), 10u);
    }
    displayListeners.profileDrawn = nullptr;
}

// Samples above the video range are no profile: the block is refused with a status text
// and nothing is drawn, and VIDEO goes on with its next cycle.
TEST_F(ModesUnderFaults, BlockOutsideTheVideoRangeIsNotDrawn) {
    videoFullScale = 256;  // the sensor's profile runs to 1024
    const auto& frames = Sensor().receivedFrames();
    When([&frames] { return frames.size() >= 6 || Timer() > 10.0; }, PressStop);
    CC_BTNVideo(panelMain, MAIN_BTNVideo, EVENT_COMMIT);

    EXPECT_EQ(GetNumGraphPlots(panelMain, MAIN_VideoGraph), 0);
    EXPECT_EQ(StatusLine(), "Data[64] block out of video range - not drawn!");
    // Refused at the first block, and the next cycle begins with its line check.
    std::vector<std::pair<int, int>> requests;
    for (const auto& f : frames) {
        const std::vector<uint8_t> bytes(f.bytes.begin(), f.bytes.end());
        requests.emplace_back(Command(bytes), Argument(bytes));
    }
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0], std::make_pair(8, 0));
    EXPECT_EQ(requests[1], std::make_pair(9, 0));
    EXPECT_EQ(requests[2], std::make_pair(8, 0));
    EXPECT_EQ(requests[3], std::make_pair(9, 0));
}

// Before each block the line must have fallen quiet: an adapter's latency until blocks
// have found it quiet at once eight times, a few byte times from then on, and the
// latency again once a byte trails an answer.
TEST_F(ModesUnderFaults, QuietWaitBeforeABlockIsShortOnlyOnALineThatProvedQuiet) {
    DistrustQuietLine();
    const uint64_t first = videoCycleCount;
    When([first] { return videoCycleCount >= first + 4; }, [this] { Faults().extraBytes = 1; });
    When([first] { return videoCycleCount >= first + 6 || Timer() > 30.0; }, PressStop);
    CC_BTNVideo(panelMain, MAIN_BTNVideo, EVENT_COMMIT);

    // From the request of block 0 to that of block 1, cycle by cycle.
    std::vector<double> gaps;
    const auto& frames = Sensor().receivedFrames();
    for (size_t i = 1; i < frames.size(); ++i) {
        const std::vector<uint8_t> bytes(frames[i].bytes.begin(), frames[i].bytes.end());
        if (Command(bytes) == CMD_READ_BLOCK && Argument(bytes) == 64)
            gaps.push_back(frames[i].time - frames[i - 1].time);
    }
    ASSERT_GE(gaps.size(), 6u);
    const double longer = QuietLineTime(connection.baudIndex) - 4 * 10.0 / 19200;
    EXPECT_NEAR(gaps[0] - gaps[2], longer, 0.001);  // cycles 1 and 2 wait the latency
    EXPECT_NEAR(gaps[1], gaps[0], 0.001);
    EXPECT_NEAR(gaps[3], gaps[2], 0.001);
    EXPECT_GT(gaps[5] - gaps[2], longer);  // a byte trails every answer now
}

// A reply lost on the line is asked for again, with the same request, 1.5 s after it went
// out; RUN goes on.
TEST_F(ModesUnderFaults, SingleLostRepliesAreAskedForAgain) {
    Faults().dropEvery = 10;  // answers 10, 20, 30, 40
    StopAfterSensorFrames(40);
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);

    EXPECT_NE(statusText, "Timeout RS232-Line!");
    const auto& frames = Sensor().receivedFrames();
    ASSERT_GE(frames.size(), 40u);
    std::vector<size_t> repeated;
    for (size_t i = 1; i < 40; ++i) {
        const double gap = frames[i].time - frames[i - 1].time;
        if (gap > 1.0) {
            repeated.push_back(i);
            EXPECT_NEAR(gap, kReplyTimeout, 0.01) << i;
            EXPECT_EQ(frames[i].bytes, frames[i - 1].bytes) << i;
        } else {
            EXPECT_LT(gap, 0.1) << i;
        }
    }
    EXPECT_EQ(repeated, (std::vector<size_t>{10, 20, 30}));
}

}  // namespace
