// When the recorder asks for its samples in RS-232 mode 0: sample n is due at the start
// plus n increments, whatever held the loop before; a sample due is asked for at once,
// and at increment 0 the requests follow each other at the line's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

// One request and its reply on the simulated line: 72 bytes of 10 bits at 19200 baud.
constexpr double kExchangeSeconds = 72 * 10 / 19200.0;

class RecorderSchedule : public RecorderTest {
  protected:
    std::vector<double> RequestTimes() {
        std::vector<double> times;
        for (const auto& f : FramesOf(CMD_RECORDER_SAMPLE)) times.push_back(f.time);
        return times;
    }
};

// A callback that holds the loop for a while (a SEND to RAM nested in the recording, a
// slow redraw): the samples due meanwhile are asked for right after it, and the later
// ones keep their places on the start's grid, so row n is still n increments in.
TEST_F(RecorderSchedule, SamplesHeldUpAreMadeUpAndTheLaterOnesKeepTheirTimes) {
    Start();
    constexpr double kIncrement = 0.1;
    constexpr int kRows = 30;
    SetSampling(0, kIncrement, kRows);
    WhenSamplesTaken(10, [] { Delay(0.25); });

    PressStart();

    EXPECT_EQ(stopRequest, kRecordCompleted);
    const std::vector<double> times = RequestTimes();
    ASSERT_EQ(times.size(), static_cast<size_t>(kRows));
    // Each frame reaches the sensor half an exchange after it was begun.
    const double start = times.front() - kIncrement;
    for (size_t k = 16; k < times.size(); ++k) {
        const double due = start + static_cast<double>(k + 1) * kIncrement;
        EXPECT_NEAR(times[k], due, 0.002) << "request " << k + 1;
    }
    const std::string file = ReadBytes(RecordFile());
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 7 + kRows);
}

// No period is longer than the increment, however the loop's waits fall on the clock:
// 60 samples take 59 increments from the first, not a little more each.
TEST_F(RecorderSchedule, EveryPeriodIsTheIncrement) {
    Start();
    constexpr int kRows = 60;
    SetSampling(0, 0.043, kRows);
    double increment = 0;
    GetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, &increment);

    PressStart();

    const std::vector<double> times = RequestTimes();
    ASSERT_EQ(times.size(), static_cast<size_t>(kRows));
    EXPECT_NEAR(times.back() - times.front(), (kRows - 1) * increment, 0.0005);
}

// At increment 0 the next request goes out as soon as a row is written: the loop spends
// no wait between a reply and the next request.
TEST_F(RecorderSchedule, AtIncrementZeroRequestsFollowAtTheLinesPace) {
    Start();
    SetSampling(0, 0.0, 100);

    PressStart();

    const std::vector<double> times = RequestTimes();
    ASSERT_EQ(times.size(), 100u);
    const double period = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
    // The virtual clock moves in half-millisecond steps: an exchange takes whole steps.
    EXPECT_LE(period, kExchangeSeconds + 0.0005);
    EXPECT_EQ(stopRequest, kRecordCompleted);
}

}  // namespace
}  // namespace lt::testing
