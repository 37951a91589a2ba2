// A recording in EXTERNAL TRIGGER mode on the emulator while its RAM still holds RS-232
// mode 0: the window asks to SEND the mode first (a real question box), and lt-cli record
// sends it itself, says so and puts the old mode back at the end.
#include <gtest/gtest.h>

#include <signal.h>

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "recorder/recorder.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

constexpr int kHeaderLines = 7;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int RowsIn(const QString& path) {
    return std::max(0, static_cast<int>(FileBytes(path).count('\n')) - kHeaderLines);
}

// RS-232 mode (PARA1 word 1) of each PARA1 written to RAM, from the emulator's log
// ("00 55 00 01 00 01 w0hi w0lo w1hi w1lo ...").
std::vector<int> ModesWritten(const QString& log) {
    std::vector<int> modes;
    for (const QByteArray& line : FileBytes(log).split('\n')) {
        const QList<QByteArray> bytes = line.split(' ');
        if (line.startsWith("00 55 00 01 00 01") && bytes.size() == 36)
            modes.push_back(bytes[8].toInt(nullptr, 16) * 256 + bytes[9].toInt(nullptr, 16));
    }
    return modes;
}

TEST(RecorderTriggerModes, LtCliSendsTheModeAndPutsTheOldOneBack) {
    QTemporaryDir dir;
    const QString log = dir.filePath("frames.log");
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200", "--log", log.toStdString()});
    ASSERT_FALSE(emulator.device().empty());
    const QString file = dir.filePath("trigger.dat");
    QProcess cli;
    cli.start(LT_BINARY_DIR "/lt-cli", {"record", "-o", file, "--mode", "1", "--baud", "115200",
                                        "--device", QString::fromStdString(emulator.device())});
    ASSERT_TRUE(cli.waitForStarted());
    // The emulator triggers ten times a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return RowsIn(file) >= 5; }, 5000));
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(10000));
    const std::string err = cli.readAllStandardError().toStdString();

    EXPECT_EQ(cli.exitCode(), 0) << err;
    EXPECT_GE(RowsIn(file), 5) << err;
    EXPECT_NE(err.find("RS-232 mode 1 sent to the sensor's RAM (it held 0)"), std::string::npos)
        << err;
    EXPECT_NE(err.find("RS-232 mode 0 put back in the sensor's RAM"), std::string::npos) << err;
    EXPECT_EQ(ModesWritten(log), (std::vector<int>{1, 0}));
}

class RecorderTriggerWindow : public WindowOnEmulator {
  protected:
    // The Recorder panel shown and EXTERNAL TRIGGER chosen in its ring with the keyboard.
    void ChooseExternalTrigger() {
        Click(panelMain, MAIN_TOGGBTN_Recorder);
        auto* ring = qobject_cast<QComboBox*>(CtrlWidget(panelRecorder, RECORDER_DROPrs232mode));
        ASSERT_NE(ring, nullptr);
        ASSERT_EQ(ring->currentIndex(), 0);
        ring->setFocus();
        QTest::keyClick(ring, Qt::Key_Down);
        ASSERT_EQ(CtrlInt(panelRecorder, RECORDER_DROPrs232mode), 1);
        file_ = QString::fromStdString(TempDir() + "/trigger.dat");
        recordFilePath = file_.toStdString();
    }

    QString file_;
};

TEST_F(RecorderTriggerWindow, AgreeingSendsTheModeAndTheFramesAreRecorded) {
    StartWindow({"--baud", "19200"});
    ChooseExternalTrigger();
    std::string question;
    AnswerNextQuestion(QMessageBox::Yes, &question);
    const double limit = Timer() + 5.0;
    When([this, limit] { return RowsIn(file_) >= 5 || Timer() > limit; },
         [] { Click(panelRecorder, RECORDER_PICBTNStopRecord); });
    Click(panelRecorder, RECORDER_CBTNStartRecord);

    EXPECT_NE(question.find("RAM holds RS-232 mode 0"), std::string::npos) << question;
    EXPECT_EQ(stopRequest, kRecordStopped) << StatusLine();
    EXPECT_GE(RowsIn(file_), 5) << StatusLine();
    CloseCom(connection.comPort);
}

TEST_F(RecorderTriggerWindow, RefusingStartsNothing) {
    StartWindow({"--baud", "19200"});
    ChooseExternalTrigger();
    std::string question;
    AnswerNextQuestion(QMessageBox::No, &question);
    Click(panelRecorder, RECORDER_CBTNStartRecord);

    EXPECT_NE(question.find("SEND the parameters"), std::string::npos) << question;
    EXPECT_EQ(StatusLine(), "Data-Recorder not started: the sensor's RAM holds RS-232 mode 0");
    EXPECT_FALSE(QFile::exists(file_));
    EXPECT_FALSE(Dimmed(panelRecorder, RECORDER_CBTNStartRecord));
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNRun));
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
