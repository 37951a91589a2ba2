// RUN for a second against the built emulator on a pseudo-terminal, through the real
// serial stack and the real clock.
#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

TEST(RunEmulator, RunsForASecondAtTheSpeedOfTheLine) {
    lt::testing::UseRealClock();
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200"});
    ASSERT_FALSE(emulator.device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 115200));
    ASSERT_EQ(sensorClass, 1);  // identified as the standard model

    std::fill(std::begin(rollBuffer), std::end(rollBuffer), 0.0);
    const uint64_t before = runCycleCount;
    bool dimmed = false;
    QTimer::singleShot(500, [&] {
        int value = 0;
        GetCtrlAttribute(panelMain, MAIN_BTNRun, ATTR_DIMMED, &value);
        dimmed = value == 1;
    });
    QTimer::singleShot(1000, [] {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
    });
    const double start = Timer();
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
    const double seconds = Timer() - start;

    EXPECT_TRUE(dimmed);
    EXPECT_GT(seconds, 0.95);
    EXPECT_LT(seconds, 1.5);
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    // The line allows 160 cycles a second; well over half of them, whatever the load.
    EXPECT_GT(runCycleCount - before, 80u);
    // The history is full and every point is a position on the line.
    for (int point = 0; point < kRollPoints; ++point) {
        const double value = rollBuffer[kRollTraces * point + 3];
        EXPECT_GE(value, 1) << point;
        EXPECT_LE(value, positionRange) << point;
    }
    int shown = 0;
    GetCtrlVal(panelMain, MAIN_ValueIndicator, &shown);
    EXPECT_EQ(shown, measValue);
    EXPECT_EQ(rollBuffer[kRollTraces * (kRollPoints - 1) + 3], measValue);

    CloseCom(connection.comPort);
}

// The sensor's end goes away in the middle of RUN (a pulled adapter, a closed emulator):
// RUN ends with the loss of the port, nothing hangs, and RUN stays dimmed while the port
// is lost.
TEST(RunEmulator, SensorGoneMidRunEndsRun) {
    lt::testing::UseRealClock();
    auto emulator = std::make_unique<bench::EmulatorProcess>(
        std::vector<std::string>{"--pty", "--baud", "115200"});
    ASSERT_FALSE(emulator->device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator->device(), 115200));
    double gone = 0;
    QTimer::singleShot(300, [&] {
        emulator.reset();
        gone = Timer();
    });
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
    EXPECT_GT(gone, 0);
    EXPECT_LT(Timer() - gone, 1.7);
    EXPECT_EQ(
        statusText.rfind("Sensor port " + ResolveComDevice(connection.comPort) + " lost: ", 0), 0u)
        << statusText;
    int dimmed = 0;
    GetCtrlAttribute(panelMain, MAIN_BTNRun, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    CloseCom(connection.comPort);
    DiscardAllPanels();
}

}  // namespace
