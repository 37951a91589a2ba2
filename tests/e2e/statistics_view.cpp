// The STATISTICS sub-panel through the real window on the emulator: live figures during
// RUN and a recording, a record file opened through Qt's own file dialog, RESET.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <vector>

#include "display/gui.h"
#include "platform/default_folders.h"
#include "recorder/record_format.h"
#include "recorder/recorder.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

std::string Shown(int control) {
    return CtrlText(panelStats, control);
}

double ShownNumber(int control) {
    return std::stod(Shown(control));
}

class StatisticsView : public WindowOnEmulator {
  protected:
    // RUN with the view on screen until `values` measurements have come; what the view
    // showed half-way lands in *during.
    void RunFor(uint64_t values, std::string* during) {
        Click(panelMain, MAIN_TOGGBTN_Stats);
        ASSERT_TRUE(PanelShown(panelStats));
        const uint64_t start = runCycleCount;
        When([=] { return runCycleCount - start >= values / 2; },
             [=] { *during = Shown(STATS_StatCount); });
        When([=] { return runCycleCount - start >= values; },
             [] { Click(panelMain, MAIN_BTNStop); });
        Click(panelMain, MAIN_BTNRun);
    }
};

TEST_F(StatisticsView, AStillSensorHasNoSpreadAndNoCapability) {
    StartWindow({"--still"});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    std::string during;
    RunFor(30, &during);
    EXPECT_GT(std::stoi(during), 0) << "the figures are live during RUN";
    const int n = std::stoi(Shown(STATS_StatCount));
    EXPECT_GE(n, 30);
    EXPECT_EQ(Shown(STATS_StatSdPx), "0.000");
    EXPECT_EQ(Shown(STATS_StatSdMm), "0.000000");
    EXPECT_EQ(Shown(STATS_StatRangePx), "0");
    EXPECT_EQ(Shown(STATS_StatMinPx), Shown(STATS_StatMaxPx));
    EXPECT_EQ(ShownNumber(STATS_StatMeanPx), measValue);
    EXPECT_EQ(Shown(STATS_StatCp), "-");
    EXPECT_EQ(Shown(STATS_StatCpk), "-");
    EXPECT_EQ(Shown(STATS_StatNoObject), "0");

    // Since the reset: every measurement, also those the window did not draw.
    Choose(panelStats, STATS_DROPstatWindow, 2);
    EXPECT_GE(std::stoul(Shown(STATS_StatCount)), static_cast<unsigned long>(n));
    Click(panelStats, STATS_BTNResetStatistics);
    EXPECT_EQ(Shown(STATS_StatCount), "0");
    EXPECT_EQ(Shown(STATS_StatMeanPx), "-");
    CloseCom(connection.comPort);
}

TEST_F(StatisticsView, TheMeanAndRangeFollowTheRollGraph) {
    StartWindow({});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    std::string during;
    RunFor(40, &during);
    // The window "roll graph": the values the roll graph shows, newest last.
    const auto n = static_cast<size_t>(std::stoi(Shown(STATS_StatCount)));
    ASSERT_GE(n, 40u);
    ASSERT_LE(n, static_cast<size_t>(kRollPoints));
    std::vector<double> trace;
    GetStripChartTrace(panelMain, MAIN_RollGraph, 4, &trace);
    ASSERT_GE(trace.size(), n);
    const std::vector<double> shown(trace.end() - static_cast<long>(n), trace.end());
    const double mean = std::accumulate(shown.begin(), shown.end(), 0.0) / static_cast<double>(n);
    const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
    EXPECT_NEAR(ShownNumber(STATS_StatMeanPx), mean, 0.0005);
    EXPECT_EQ(ShownNumber(STATS_StatMinPx), *low);
    EXPECT_EQ(ShownNumber(STATS_StatMaxPx), *high);
    EXPECT_EQ(ShownNumber(STATS_StatRangePx), *high - *low);
    EXPECT_GT(*high - *low, 0.0) << "the sensor sweeps";
    EXPECT_NE(Shown(STATS_StatCp), "-");
    EXPECT_NE(Shown(STATS_StatCpk), "-");

    // The last N: no more values than came.
    Choose(panelStats, STATS_DROPstatWindow, 1);
    SetCtrlVal(panelStats, STATS_NUMstatWindow, 10);
    Choose(panelStats, STATS_NUMstatWindow, 10);
    EXPECT_EQ(Shown(STATS_StatCount), "10");
    EXPECT_FALSE(Attr(panelStats, STATS_NUMstatWindow, ATTR_DIMMED));
    CloseCom(connection.comPort);
}

// A recording shows its own figures when it ends; a record file opened through the file
// dialog shows its; RESET goes back to the live measurements.
TEST_F(StatisticsView, RecordingsShowTheirFigures) {
    StartWindow({"--baud", "19200"});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    Click(panelMain, MAIN_TOGGBTN_Stats);
    recordFilePath = TempDir() + "/RUN1.DAT";
    SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 0.0);
    SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, 12);
    Click(panelRecorder, RECORDER_CBTNStartRecord);
    ASSERT_EQ(stopRequest, kRecordCompleted) << StatusLine();
    EXPECT_EQ(CtrlText(panelStats, STATS_StatSource), "RECORDING: RUN1.DAT");
    Choose(panelStats, STATS_DROPstatWindow, 2);
    EXPECT_EQ(Shown(STATS_StatCount), "12");

    RecordHeader header;
    header.date = "01-03-2027";
    header.time = "21:00:00";
    std::string text = RecordHeaderText(header);
    for (const int value : {10, 20, 30}) text += RecordRowText(value, 1, 2, 2, value * 1000);
    text += RecordRowText(0, 0, 0, 0, 0);  // no edge found
    // In the recorder's folder, where the dialog opens.
    std::ofstream(MakePathname(DefaultDataDir(), "THREE.DAT"), std::ios::binary) << text;
    TypeIntoNextFileDialog("THREE.DAT");
    Click(panelStats, STATS_BTNOpenRecording);
    EXPECT_EQ(CtrlText(panelStats, STATS_StatSource), "RECORDING: THREE.DAT");
    EXPECT_EQ(Shown(STATS_StatCount), "3");
    EXPECT_EQ(Shown(STATS_StatNoObject), "1");
    EXPECT_EQ(Shown(STATS_StatMeanPx), "20.000");
    EXPECT_EQ(Shown(STATS_StatSdPx), "10.000");
    EXPECT_EQ(Shown(STATS_StatRangePx), "20");
    EXPECT_EQ(Shown(STATS_StatMeanMm), "20.000000");
    EXPECT_EQ(Shown(STATS_StatMaxMm), "30.000");

    Click(panelStats, STATS_BTNResetStatistics);
    EXPECT_EQ(CtrlText(panelStats, STATS_StatSource).rfind("LIVE", 0), 0u);
    EXPECT_EQ(Shown(STATS_StatCount), "0");
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
