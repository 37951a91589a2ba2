// Recordings in RS-232 mode 0 against the emulator on a pseudo-terminal at 115200 baud, in
// real time, started from the Recorder panel's button: 400 samples at 0.01 s take 400
// increments (no period is longer than its increment), and at increment 0 the rows come
// at the line's pace. bench_recorder_capture gives the figures on a quiet machine.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "tests/support/program_at_line_speed.h"

namespace lt::testing {
namespace {

class RecorderPace : public ProgramAtLineSpeed {
  protected:
    // Seconds from the press of the start button to the end of the recording.
    static double TimedRecord(double increment, int count) {
        QElapsedTimer took;
        took.start();
        Record(increment, count);
        return took.elapsed() / 1000.0;
    }
};

// Every period used to be a millisecond long too (the wait rounded up, a late sample not
// made up): 400 of them came to 4.2 to 4.5 s.
TEST_F(RecorderPace, SamplesAreDueEveryIncrementFromTheStart) {
    const double seconds = TimedRecord(0.01, 400);
    EXPECT_EQ(stopRequest, kRecordCompleted) << statusText;
    EXPECT_EQ(SamplesTaken(), 400);
    EXPECT_GE(seconds, 4.0);
    EXPECT_LT(seconds, 4.1);
}

// The line carries 160 exchanges a second; a wait after every row held it to under 100.
TEST_F(RecorderPace, AtIncrementZeroTheRowsComeAtTheLinesPace) {
    QTimer::singleShot(
        1500, [] { CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT); });
    const double seconds = TimedRecord(0.0, 32000);
    EXPECT_EQ(stopRequest, kRecordStopped) << statusText;
    EXPECT_GT(SamplesTaken() / seconds, 130.0);
}

}  // namespace
}  // namespace lt::testing
