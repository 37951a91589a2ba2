// Recordings in RS-232 mode 0 against the emulator on a pseudo-terminal at 115200 baud, in
// real time, started from the Recorder panel's button: 400 samples at 0.01 s take 400
// increments (no period is longer than its increment), and at increment 0 the rows come
// at the line's pace. bench_recorder_capture gives the figures on a quiet machine.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "recorder/recorder.h"

namespace {

class RecorderPace : public ::testing::Test {
  protected:
    void SetUp() override {
        lt::testing::UseRealClock();
        ASSERT_FALSE(emulator_.device().empty());
        ASSERT_TRUE(bench::StartProgram(emulator_.device(), 115200));
        ASSERT_EQ(sensorClass, 1) << statusText;
        ASSERT_TRUE(dir_.isValid());
        recordFilePath = dir_.filePath("RECORD.DAT").toStdString();
        QTest::mouseClick(CtrlWidget(panelMain, MAIN_TOGGBTN_Recorder), Qt::LeftButton);
        SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 0);
    }
    void TearDown() override { CloseCom(connection.comPort); }

    // Seconds from the press of the start button to the end of the recording.
    static double Record(double increment, int count) {
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, increment);
        SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, count);
        QElapsedTimer took;
        took.start();
        QTest::mouseClick(CtrlWidget(panelRecorder, RECORDER_CBTNStartRecord), Qt::LeftButton);
        return took.elapsed() / 1000.0;
    }

    static int SamplesTaken() {
        double rows = 0;
        GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
        return static_cast<int>(rows);
    }

    bench::EmulatorProcess emulator_{{"--pty", "--baud", "115200"}};
    QTemporaryDir dir_;
};

// Every period used to be a millisecond long too (the wait rounded up, a late sample not
// made up): 400 of them came to 4.2 to 4.5 s.
TEST_F(RecorderPace, SamplesAreDueEveryIncrementFromTheStart) {
    const double seconds = Record(0.01, 400);
    EXPECT_EQ(stopRequest, kRecordCompleted) << statusText;
    EXPECT_EQ(SamplesTaken(), 400);
    EXPECT_GE(seconds, 4.0);
    EXPECT_LT(seconds, 4.1);
}

// The line carries 160 exchanges a second; a wait after every row held it to under 100.
TEST_F(RecorderPace, AtIncrementZeroTheRowsComeAtTheLinesPace) {
    QTimer::singleShot(
        1500, [] { CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT); });
    const double seconds = Record(0.0, 32000);
    EXPECT_EQ(stopRequest, kRecordStopped) << statusText;
    EXPECT_GT(SamplesTaken() / seconds, 130.0);
}

}  // namespace
