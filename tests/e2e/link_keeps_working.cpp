// The link through the real serial stack when the line is not tidy: bytes after every
// reply, a sensor that sends on its own, an adapter pulled and plugged in again.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "recorder/recorder.h"

namespace {

void PressRun() {
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
}

void PressStop() {
    CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
    CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
}

// Runs events until `done` holds or `seconds` have passed; true when it held.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const double end = Timer() + seconds;
    while (!done()) {
        if (Timer() > end) return false;
        ProcessSystemEvents();
    }
    return true;
}

bool PortUsable() {
    return GetInQLen(connection.comPort) >= 0 && portLostText.empty();
}

// The flush after every reply used to race the tty's read notifier: the port was given up
// as if unplugged within a second.
TEST(LinkKeepsWorking, RunWithBytesAfterEveryReplyKeepsPortAndMeasuring) {
    lt::testing::UseRealClock();
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200", "--fault", "extra-bytes=40"});
    ASSERT_FALSE(emulator.device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 115200));
    ASSERT_EQ(sensorClass, 1) << statusText;

    const uint64_t before = runCycleCount;
    uint64_t atHalf = 0;
    QTimer::singleShot(1500, [&] { atHalf = runCycleCount; });
    QTimer::singleShot(3000, PressStop);
    PressRun();

    EXPECT_TRUE(PortUsable()) << statusText;
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    // Whatever the load of the machine: measuring in both halves.
    EXPECT_GT(atHalf - before, 20u);
    EXPECT_GT(runCycleCount - atHalf, 20u);
    CloseCom(connection.comPort);
}

// A sensor stored in RS-232 mode 1 sends recorder frames on its own at the line's top
// rate: start-up still identifies it, and the port stays while nothing is asked.
TEST(LinkKeepsWorking, StreamingSensorIsIdentifiedAndKept) {
    lt::testing::UseRealClock();
    bench::EmulatorProcess emulator({"--pty", "--rs232-mode", "1", "--stream-rate", "50"});
    ASSERT_FALSE(emulator.device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 19200));
    EXPECT_EQ(sensorClass, 1);
    EXPECT_EQ(statusText.rfind("T-VEK-LT", 0), 0u) << statusText;

    EXPECT_FALSE(PumpUntil([] { return !PortUsable(); }, 3.0)) << statusText;
    EXPECT_EQ(EchoCheck(connection.comPort), 1)
        << "an exchange gets its own reply, not a streamed frame";
    CloseCom(connection.comPort);
}

// Rows of a record file (the header has seven lines).
int RowsIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines - 7;
}

long NumberIn(const std::string& path) {
    long number = 0;
    std::ifstream(path) >> number;
    return number;
}

// A mode-1 recording while the sensor sends at the line's top rate: the port stays and
// the streamed frames become rows (their share on a quiet machine is
// bench_recorder_capture's figure; here the machine's load decides how many arrive two
// within one look of the recorder, of which only the last counts).
TEST(LinkKeepsWorking, StreamedFramesAreRecorded) {
    lt::testing::UseRealClock();
    QTemporaryDir dir;
    const std::string stats = dir.filePath("sent").toStdString();
    bench::EmulatorProcess emulator(
        {"--pty", "--rs232-mode", "1", "--stream-rate", "50", "--stats", stats});
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 19200));
    recordFilePath = dir.filePath("RECORD.DAT").toStdString();
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 1);

    long sentBefore = 0, sent = 0;
    QTimer::singleShot(0, [&] { sentBefore = NumberIn(stats); });
    QTimer::singleShot(2500, [&] {
        sent = NumberIn(stats) - sentBefore;
        CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT);
    });
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);

    EXPECT_TRUE(PortUsable()) << statusText;
    EXPECT_EQ(stopRequest, kRecordStopped);
    double rows = 0;
    GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
    EXPECT_GT(sent, 100);
    EXPECT_GE(rows, sent / 2);
    EXPECT_LE(rows, sent + 2);
    EXPECT_EQ(RowsIn(recordFilePath), static_cast<int>(rows));
    CloseCom(connection.comPort);
}

// The adapter goes away while recording: the recording stops with its own code and the
// loss on the status line, and every row written stays.
TEST(LinkKeepsWorking, PulledAdapterStopsARecordingAndKeepsItsRows) {
    lt::testing::UseRealClock();
    QTemporaryDir dir;
    const std::string link = dir.filePath("ttyLT").toStdString();
    QProcess emulator;
    emulator.start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--rs232-mode", "3", "--stream-rate",
                                                  "50", "--link", QString::fromStdString(link)});
    ASSERT_TRUE(emulator.waitForReadyRead(5000));
    ASSERT_TRUE(bench::StartProgram(link, 19200));
    recordFilePath = dir.filePath("RECORD.DAT").toStdString();
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 3);

    QTimer::singleShot(1000, [&] { ::kill(static_cast<pid_t>(emulator.processId()), SIGUSR1); });
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);

    EXPECT_EQ(stopRequest, kRecordPortLost);
    EXPECT_EQ(statusText.rfind("Sensor port " + link + " lost: ", 0), 0u) << statusText;
    std::string box;
    GetCtrlVal(panelRecorder, RECORDER_RecorderStatusBox, &box);
    EXPECT_EQ(box, "DATA-REC. ERROR - PORT LOST!");
    double rows = 0;
    GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
    EXPECT_GT(rows, 20);
    EXPECT_EQ(RowsIn(recordFilePath), static_cast<int>(rows));
    CloseCom(connection.comPort);
    emulator.terminate();
    emulator.waitForFinished(3000);
}

// A short unplug while the recorder waits for a reply: the port is back (and the sensor
// identified again) before the loop sees the stop. The recording still ends as lost, not
// as stopped, and the status line keeps the reconnect's words.
TEST(LinkKeepsWorking, AShortUnplugDuringARecordingEndsItAsLost) {
    lt::testing::UseRealClock();
    QTemporaryDir dir;
    const std::string link = dir.filePath("ttyLT").toStdString();
    QProcess emulator;
    emulator.start(LT_BINARY_DIR "/lt_emulator",
                   {"--pty", "--baud", "115200", "--link", QString::fromStdString(link)});
    ASSERT_TRUE(emulator.waitForReadyRead(5000));
    ASSERT_TRUE(bench::StartProgram(link, 115200));
    recordFilePath = dir.filePath("RECORD.DAT").toStdString();
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, 0);
    // As fast as the replies come: the recorder is nearly always waiting for one.
    SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 0.0);
    SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, 30000);
    const auto signalEmulator = [&](int sig) {
        ::kill(static_cast<pid_t>(emulator.processId()), sig);
    };
    QTimer::singleShot(1000, [&] { signalEmulator(SIGUSR1); });
    QTimer::singleShot(1400, [&] { signalEmulator(SIGUSR2); });
    CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);

    EXPECT_EQ(stopRequest, kRecordPortLost) << statusText;
    std::string box;
    GetCtrlVal(panelRecorder, RECORDER_RecorderStatusBox, &box);
    EXPECT_EQ(box, "DATA-REC. ERROR - PORT LOST!");
    EXPECT_EQ(statusText.find("Data-Recorder stopped!"), std::string::npos) << statusText;
    EXPECT_TRUE(PumpUntil([] { return portLostText.empty(); }, 5.0)) << "the port came back";
    EXPECT_NE(statusText.find("Sensor port " + link), std::string::npos) << statusText;
    double rows = 0;
    GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &rows);
    EXPECT_EQ(RowsIn(recordFilePath), static_cast<int>(rows));
    CloseCom(connection.comPort);
    emulator.terminate();
    emulator.waitForFinished(3000);
}

// The adapter goes away in the middle of RUN and comes back under the same name: RUN ends
// with the loss, then the port is reopened and the sensor identified again by itself.
TEST(LinkKeepsWorking, PulledAdapterIsReportedAndTakenBack) {
    lt::testing::UseRealClock();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string link = dir.filePath("ttyLT").toStdString();
    const QString log = dir.filePath("frames.log");
    QProcess emulator;
    emulator.start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--baud", "115200", "--link",
                                                  QString::fromStdString(link), "--log", log});
    ASSERT_TRUE(emulator.waitForReadyRead(5000));
    ASSERT_EQ(QString::fromLatin1(emulator.readLine()).trimmed().toStdString(), "PTY " + link);
    const auto signalEmulator = [&](int sig) {
        ::kill(static_cast<pid_t>(emulator.processId()), sig);
    };
    ASSERT_TRUE(bench::StartProgram(link, 115200));
    ASSERT_EQ(sensorClass, 1) << statusText;

    QTimer::singleShot(300, [&] { signalEmulator(SIGUSR1); });
    const double start = Timer();
    PressRun();
    EXPECT_LT(Timer() - start, 2.0);
    const std::string lost = "Sensor port " + link + " lost: ";
    EXPECT_EQ(statusText.rfind(lost, 0), 0u) << statusText;

    QFile(log).resize(0);
    signalEmulator(SIGUSR2);
    const std::string back = "Sensor port " + link + " reconnected: T-VEK-LT";
    EXPECT_TRUE(PumpUntil([&] { return statusText.rfind(back, 0) == 0; }, 5.0)) << statusText;
    int dimmed = 1;
    GetCtrlAttribute(panelMain, MAIN_BTNRun, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
    EXPECT_EQ(EchoCheck(connection.comPort), 1);

    QFile frames(log);
    ASSERT_TRUE(frames.open(QIODevice::ReadOnly));
    const QString sent = QString::fromLatin1(frames.readAll());
    for (const char* command : {"00 55 00 05", "00 55 00 07", "00 55 00 0A"})
        EXPECT_TRUE(sent.contains(command)) << "a new handshake: " << command;
    CloseCom(connection.comPort);
    emulator.terminate();
    emulator.waitForFinished(3000);
}

}  // namespace
