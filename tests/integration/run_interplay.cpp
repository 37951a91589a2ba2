// Other operations' exchanges in the middle of RUN: the cycle goes on at once after them,
// and a teach that times out ends RUN.
#include <gtest/gtest.h>

#include "params/send_get.h"
#include "params/teach.h"
#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

class RunInterplay : public DisplayTest {
  protected:
    // Time from the last frame of command `command` to the next measurement request.
    static double GapAfter(uint16_t command, size_t* index = nullptr) {
        const auto& frames = lt::testing::SimulatedSensorLine().sensor().receivedFrames();
        for (size_t i = frames.size(); i-- > 0;) {
            const uint16_t c =
                static_cast<uint16_t>((frames[i].bytes[2] << 8) | frames[i].bytes[3]);
            if (c != command) continue;
            // The operation's own follow-up frames (reads after a teach) come first.
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const uint16_t next =
                    static_cast<uint16_t>((frames[j].bytes[2] << 8) | frames[j].bytes[3]);
                if (next != CMD_MEASUREMENT) continue;
                if (index) *index = j;
                // Measured from the frame before it, the operation's last one.
                return frames[j].time - frames[j - 1].time;
            }
            return -1.0;
        }
        return -1.0;
    }
};

TEST_F(RunInterplay, OperationsDuringRunRestartTheCycleAtOnce) {
    struct Case {
        const char* what;
        int (*callback)(int, int, int);
        int panel;
        int control;
        uint16_t command;
    };
    const Case cases[] = {
        {"teach", CC_ButtonTeach, panelPara2, PARA2_ButtonTeach, CMD_TEACH},
        {"max/min reset", CC_ButtonReset, panelMain, MAIN_ButtonReset, CMD_RESET_MAXMIN},
        {"send to RAM", CC_BTNSend, panelMain, MAIN_BTNSend, CMD_WRITE_RAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sensor().clearReceivedFrames();
        const uint64_t at = runCycleCount + 3;
        uint64_t cyclesAfter = 0;
        When([at] { return runCycleCount >= at; },
             [&] {
                 c.callback(c.panel, c.control, EVENT_COMMIT);
                 const uint64_t until = runCycleCount + 5;
                 When([until] { return runCycleCount >= until; }, PressStop);
                 cyclesAfter = runCycleCount;
             });
        CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);

        EXPECT_NE(statusText, "Timeout RS232-Line!");
        EXPECT_GE(runCycleCount, cyclesAfter + 5);
        size_t next = 0;
        const double gap = GapAfter(c.command, &next);
        ASSERT_GE(gap, 0.0) << "no measurement request after the operation";
        EXPECT_LT(gap, 0.1);  // at once, not after the 1.5 s time-out
        // The request carries the PARA0 of the moment.
        const auto& frame = Sensor().receivedFrames()[next].bytes;
        EXPECT_EQ(Payload({frame.begin(), frame.end()}),
                  std::vector<uint16_t>(parameterSet.std0.begin(), parameterSet.std0.end()));
    }
}

TEST_F(RunInterplay, TeachTimeOutEndsRun) {
    const uint64_t at = runCycleCount + 3;
    When([at] { return runCycleCount >= at; },
         [this] {
             Faults().silent = true;
             CC_ButtonTeach(panelPara2, PARA2_ButtonTeach, EVENT_COMMIT);
         });
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(stopRequest, 1);
    EXPECT_EQ(Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED), 0);
    const auto frames = TakeSensorFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Command(frames.back()), CMD_TEACH);
}

}  // namespace
