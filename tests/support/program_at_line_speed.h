// The program on the emulator on a pseudo-terminal at 115200 baud, in real time, brought
// up as the benchmarks bring it up: the sensor identified, the window active, the Recorder
// panel shown in RS-232 mode 0 with its record file in a directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "bench/bench_support.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "recorder/recorder.h"

namespace lt::testing {

class ProgramAtLineSpeed : public ::testing::Test {
  protected:
    void SetUp() override {
        UseRealClock();
        ASSERT_FALSE(emulator_.device().empty());
        ASSERT_TRUE(bench::StartProgram(emulator_.device(), 115200));
        ASSERT_EQ(sensorClass, 1) << statusText;
        QWidget* window = PanelWidget(panelMain);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(dir_.isValid());
        recordFilePath = dir_.filePath("RECORD.DAT").toStdString();
        QTest::mouseClick(CtrlWidget(panelMain, MAIN_TOGGBTN_Recorder), Qt::LeftButton);
        SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 0);
    }
    void TearDown() override { CloseCom(connection.comPort); }

    // Increment and count on the Recorder panel; the start button as the user presses it
    // (returns when the recording has ended).
    static void Record(double increment, int count) {
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, increment);
        SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, count);
        QTest::mouseClick(CtrlWidget(panelRecorder, RECORDER_CBTNStartRecord), Qt::LeftButton);
    }

    static int SamplesTaken() {
        double rows = 0;
        GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
        return static_cast<int>(rows);
    }

    QString Path(const char* name) const { return dir_.filePath(name); }

  private:
    bench::EmulatorProcess emulator_{{"--pty", "--baud", "115200"}};
    QTemporaryDir dir_;
};

}  // namespace lt::testing
