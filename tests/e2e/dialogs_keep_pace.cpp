// A save dialog opened during RUN or a recording, as a user opens it (Ctrl+S on a graph,
// Ctrl+Shift+S on the window), against the emulator on a pseudo-terminal in real time:
// the exchange goes on at its pace while the dialog is open, and the name typed in it is
// saved when it closes. What would open a file dialog that waits for its answer is dimmed
// while a mode goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display/gui.h"
#include "platform/graphs/graph_control.h"
#include "tests/support/program_at_line_speed.h"

namespace {

constexpr int kDialogOpenMs = 2000;

QFileDialog* OpenFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Types `path` into the open dialog and presses Enter; false when none is open.
bool TypeAndAccept(const QString& path) {
    QFileDialog* dialog = OpenFileDialog();
    auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!edit) return false;
    edit->clear();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

class DialogsKeepPace : public lt::testing::ProgramAtLineSpeed {
  protected:
    void SetUp() override {
        ProgramAtLineSpeed::SetUp();
        lt::testing::ScriptPopups(false);  // every dialog as the user meets it
    }
    void TearDown() override {
        lt::testing::ScriptPopups(true);
        ProgramAtLineSpeed::TearDown();
    }

    // At `atMs` `open` opens a dialog; kDialogOpenMs later `path` is typed into it. `mark`
    // runs once the dialog is seen open and again before it is answered.
    void DialogDuring(int atMs, std::function<void()> open, const QString& path,
                      std::function<void()> mark) {
        QTimer::singleShot(atMs, [=, this] {
            QTimer::singleShot(0, [=, this] {
                opened_ = OpenFileDialog() != nullptr;
                mark();
                QTimer::singleShot(kDialogOpenMs, [=, this] {
                    mark();
                    answered_ = TypeAndAccept(path);
                });
            });
            open();
        });
    }

    bool opened_ = false;
    bool answered_ = false;
};

TEST_F(DialogsKeepPace, RunGoesOnWhileAGraphsSaveDialogIsOpen) {
    GraphControl* graph = GraphCtrl(panelMain, MAIN_RollGraph);
    const QString target = Path("roll.png");
    std::vector<uint64_t> cycles;
    DialogDuring(
        500,
        [graph] {
            graph->setFocus();
            QTest::keySequence(graph, QKeySequence::Save);
        },
        target, [&cycles] { cycles.push_back(runCycleCount); });
    QTimer::singleShot(500 + kDialogOpenMs + 500, [] {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
    });

    QTest::mouseClick(CtrlWidget(panelMain, MAIN_BTNRun), Qt::LeftButton);

    EXPECT_TRUE(opened_);
    EXPECT_TRUE(answered_);
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    ASSERT_EQ(cycles.size(), 2u);
    // The line allows 160 cycles a second: the two seconds of the dialog carry a good
    // share of them, not the one that was under way.
    EXPECT_GT(cycles[1] - cycles[0], 100u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QImage(target).isNull(); }, 2000));
}

// 100 rows at 0.05 s with the window's save dialog open for 2 s of them: the recording
// takes its 5 s, the rows come on while the dialog is open, and none comes early.
TEST_F(DialogsKeepPace, ARecordingKeepsItsIncrementsWhileTheWindowsSaveDialogIsOpen) {
    const QString target = Path("window.png");
    std::vector<int> rows;
    DialogDuring(
        1000, [] { QTest::keySequence(PanelWidget(panelMain), QKeySequence("Ctrl+Shift+S")); },
        target, [&rows] { rows.push_back(SamplesTaken()); });

    QElapsedTimer took;
    took.start();
    Record(0.05, 100);
    const double seconds = took.elapsed() / 1000.0;

    EXPECT_TRUE(opened_);
    EXPECT_TRUE(answered_);
    EXPECT_EQ(stopRequest, kRecordCompleted) << statusText;
    EXPECT_EQ(SamplesTaken(), 100);
    EXPECT_GE(seconds, 100 * 0.05 - 0.01);
    EXPECT_LT(seconds, 100 * 0.05 + 0.3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GE(rows[1] - rows[0], 35) << "2 s of 0.05 s increments are 40 rows";
    std::ifstream file(recordFilePath, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, 7 + 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QImage(target).isNull(); }, 2000));
}

// What would open a file dialog inside RUN's or VIDEO's loop is dimmed while the mode goes
// on: the FILE target (SEND and GET then stay with RAM) and OPEN RECORDING (its button and
// Ctrl+O). RAM, EEPROM,
// SEND, GET and STOP stay usable, and everything comes back when the mode stops.
TEST_F(DialogsKeepPace, ModesDimWhatWouldOpenAFileDialogInTheirLoop) {
    const auto dimmed = [](int panel, int control) {
        int value = 0;
        GetCtrlAttribute(panel, control, ATTR_DIMMED, &value);
        return value != 0;
    };
    const auto click = [](int panel, int control) {
        QTest::mouseClick(CtrlWidget(panel, control), Qt::LeftButton);
    };
    // A file dialog that opens anyway is noted and closed again after a second.
    bool dialogSeen = false;
    int dialogTicks = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QFileDialog* dialog = OpenFileDialog();
        if (!dialog) return;
        dialogSeen = true;
        if (++dialogTicks >= 10) dialog->reject();
    });
    closer.start(100);

    const struct {
        int button;
        const uint64_t* cycles;
        uint64_t leastInASecond;  // the line allows 160 RUN cycles, 20 VIDEO cycles a second
    } modes[] = {{MAIN_BTNRun, &runCycleCount, 80}, {MAIN_BTNVideo, &videoCycleCount, 10}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.button);
        dialogSeen = false;
        std::vector<uint64_t> cycles;
        QTimer::singleShot(500, [&] {
            EXPECT_TRUE(dimmed(panelMain, MAIN_RBTFile));
            EXPECT_TRUE(dimmed(panelRecorder, RECORDER_BTNOpenRecording));
            EXPECT_TRUE(dimmed(panelStats, STATS_BTNOpenRecording));
            for (int control :
                 {MAIN_RBTRam, MAIN_RBTEeprom, MAIN_BTNSend, MAIN_BTNGet, MAIN_BTNStop})
                EXPECT_FALSE(dimmed(panelMain, control)) << control;

            click(panelMain, MAIN_RBTFile);
            EXPECT_EQ(transferTarget, 1);
            if (mode.button == MAIN_BTNRun) {  // to the sensor's RAM, and RUN goes on
                click(panelMain, MAIN_BTNSend);
                click(panelMain, MAIN_BTNGet);
            }
            click(panelRecorder, RECORDER_BTNOpenRecording);
            // Ctrl+O away from STOP, where any key stops.
            QWidget* ram = CtrlWidget(panelMain, MAIN_RBTRam);
            ram->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ram, Qt::Key_O, Qt::ControlModifier);  // OPEN RECORDING's key
            cycles.push_back(*mode.cycles);
            QTimer::singleShot(1000, [&] {
                cycles.push_back(*mode.cycles);
                click(panelMain, MAIN_BTNStop);
            });
        });

        click(panelMain, mode.button);

        EXPECT_FALSE(dialogSeen) << "a file dialog held the mode";
        EXPECT_NE(statusText, "Timeout RS232-Line!");
        ASSERT_EQ(cycles.size(), 2u);
        EXPECT_GT(cycles[1] - cycles[0], mode.leastInASecond);
        EXPECT_FALSE(dimmed(panelMain, MAIN_RBTFile));
        EXPECT_FALSE(dimmed(panelRecorder, RECORDER_BTNOpenRecording));
        EXPECT_FALSE(dimmed(panelStats, STATS_BTNOpenRecording));
        click(panelMain, MAIN_RBTFile);
        EXPECT_EQ(transferTarget, 3);
    }
}

}  // namespace
