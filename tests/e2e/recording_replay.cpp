// A recording made through the real window on the emulator, replayed with OPEN
// RECORDING... (Ctrl+O) through Qt's own file dialog: the replay shows the file's rows at
// the file's times, or over the row number where the file keeps no time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <iterator>

#include "platform/default_folders.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_cursors.h"
#include "platform/graphs/graph_interaction.h"
#include "recorder/record_format.h"
#include "recorder/recorder.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/integration/replay_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

struct RecordFile {
    RecordHeader header;
    std::vector<RecordRow> rows;
};

RecordFile ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    RecordFile file;
    int badLine = 0;
    EXPECT_TRUE(ParseRecordText(text, &file.header, &file.rows, &badLine)) << badLine;
    return file;
}

class RecordingReplayWindow : public WindowOnEmulator {
  protected:
    // Ctrl+O in the window, the recorder panel shown, `name` typed into the file dialog.
    void OpenWithKeys(const QString& name) {
        // The offscreen platform gives the window no focus back after a dialog.
        QWidget* window = PanelWidget(panelMain)->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        TypeIntoNextFileDialog(name);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return PanelShown(panelReplay); }, 5000));
    }

    // The replay shows every row of `file` with its value, at `x(i)` for row index i.
    template <typename X>
    static void ExpectReplayOf(const RecordFile& file, X x) {
        std::vector<double> values;
        const std::vector<double> xs = ReplayedPoints(&values);
        ASSERT_EQ(xs.size(), file.rows.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(xs[i], x(i)) << i;
            EXPECT_EQ(values[i], file.rows[i].measValue) << i;
        }
    }
};

TEST_F(RecordingReplayWindow, ARequestedRecordingIsReplayedAtItsTimes) {
    StartWindow({"--baud", "19200"});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    Click(panelMain, MAIN_TOGGBTN_Recorder);
    TypeIntoNextFileDialog("REPLAY.DAT");
    Click(panelRecorder, RECORDER_PICBTNrecfile);
    ASSERT_EQ(recordFilePath, MakePathname(DefaultDataDir(), "REPLAY.DAT"));
    SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 0.05);
    SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, 25);
    // No file dialog while the recording runs: it would hold the recording.
    bool dimmedWhileRecording = false;
    When([] { return CtrlInt(panelRecorder, RECORDER_SamplesTakenIndicator) > 2; },
         [&] { dimmedWhileRecording = Dimmed(panelRecorder, RECORDER_BTNOpenRecording); });
    Click(panelRecorder, RECORDER_CBTNStartRecord);
    ASSERT_EQ(stopRequest, kRecordCompleted) << StatusLine();
    EXPECT_TRUE(dimmedWhileRecording);
    EXPECT_FALSE(Dimmed(panelRecorder, RECORDER_BTNOpenRecording));
    CtrlWidget(panelRecorder, RECORDER_CBTNStartRecord)->setFocus();

    OpenWithKeys("REPLAY.DAT");
    const RecordFile file = ReadBack(recordFilePath);
    ASSERT_EQ(file.rows.size(), 25u);
    ExpectReplayOf(file, [&](size_t i) { return (i + 1) * file.header.timeIncrement; });
    EXPECT_DOUBLE_EQ(file.header.timeIncrement, 0.05);
    EXPECT_EQ(ReplayTimeAxis(), "time since the start [s]");
    EXPECT_EQ(CtrlText(panelStats, STATS_StatSource), "RECORDING: REPLAY.DAT");
    EXPECT_TRUE(PanelShown(panelStats));

    // The replay's cursors (C on its graph) read the file's rows and the time between them.
    auto* graph = qobject_cast<GraphControl*>(CtrlWidget(panelReplay, REPLAY_ReplayGraph));
    ASSERT_NE(graph, nullptr);
    graph->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph->window()));
    graph->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(graph, Qt::Key_C);
    lt::platform::MeasuringCursors& cursors = graph->interaction()->cursors();
    ASSERT_TRUE(cursors.shown());
    cursors.moveTo(0, 0.151);  // row 3
    cursors.moveTo(1, 0.499);  // row 10
    const auto a = cursors.reading(0), b = cursors.reading(1);
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->x, 0.15);
    EXPECT_EQ(a->y, file.rows[2].measValue);
    EXPECT_DOUBLE_EQ(b->x, 0.5);
    EXPECT_EQ(b->y, file.rows[9].measValue);
    EXPECT_TRUE(
        cursors.readout().contains(QStringLiteral("\u0394x 0.35 s, \u0394y %1 pixel")
                                       .arg(file.rows[9].measValue - file.rows[2].measValue)))
        << cursors.readout().toStdString();
    CloseCom(connection.comPort);
}

// The sensor sends on its own (RS-232 mode 3): the header's increment is not the time
// between the rows, and the replay says so on its axis.
TEST_F(RecordingReplayWindow, AStreamedRecordingIsReplayedOverItsRowNumbers) {
    StartWindow({"--baud", "19200", "--rs232-mode", "3", "--stream-rate", "50"});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    Click(panelMain, MAIN_TOGGBTN_Recorder);
    auto* ring = CtrlWidget(panelRecorder, RECORDER_DROPrs232mode);
    ring->setFocus();
    // Straight to the last item: mode 2 on the way would dim the start button.
    QTest::keyClick(ring, Qt::Key_End);
    ASSERT_EQ(CtrlInt(panelRecorder, RECORDER_DROPrs232mode), 3);
    recordFilePath = MakePathname(DefaultDataDir(), "STREAM.DAT");
    const double limit = Timer() + 5.0;
    When(
        [limit] {
            return CtrlInt(panelRecorder, RECORDER_SamplesTakenIndicator) >= 10 || Timer() > limit;
        },
        [] { Click(panelRecorder, RECORDER_PICBTNStopRecord); });
    Click(panelRecorder, RECORDER_CBTNStartRecord);
    ASSERT_EQ(stopRequest, kRecordStopped) << StatusLine();
    CtrlWidget(panelRecorder, RECORDER_CBTNStartRecord)->setFocus();

    OpenWithKeys("STREAM.DAT");
    const RecordFile file = ReadBack(recordFilePath);
    ASSERT_GE(file.rows.size(), 10u);
    ExpectReplayOf(file, [](size_t i) { return i + 1.0; });
    EXPECT_EQ(ReplayTimeAxis().rfind("row number", 0), 0u) << ReplayTimeAxis();
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
