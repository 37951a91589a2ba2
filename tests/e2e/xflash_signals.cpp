// A signal during the X-FLASH write: the sensor's table is erased before the first page,
// so a first Ctrl+C or SIGTERM lets the write finish and then ends lt-cli, and only a
// second one abandons it, saying the table is incomplete. lt-cli against the emulator on
// a pseudo-terminal, signals sent to the real process.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "bench/bench_support.h"
#include "platform/termination.h"

namespace {

using bench::EmulatorProcess;

class XFlashSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile table(Table());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2048; ++i) table.write(QByteArray::number(3 * i % 65536) + "\r\n");
    }

    QString Table() const { return dir_.filePath("XF-LINEAR.DAT"); }
    std::string Log() const { return dir_.filePath("frames.log").toStdString(); }

    // The write frames (command 102) the sensor has received so far.
    int PagesFramesReceived() const {
        QFile log(QString::fromStdString(Log()));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        return static_cast<int>(log.readAll().count("00 55 00 66"));
    }

    // lt-cli xflash on `device`, interrupted with `interrupts` SIGINTs once the write began;
    // the exit code (-1: killed) and what it wrote to standard error.
    std::pair<int, std::string> WriteInterrupted(const std::string& device, int interrupts) {
        QProcess cli;
        cli.start(LT_BINARY_DIR "/lt-cli", {"xflash", Table(), "--baud", "115200", "--device",
                                            QString::fromStdString(device)});
        EXPECT_TRUE(cli.waitForStarted(3000));
        QDeadlineTimer deadline(10000);
        while (PagesFramesReceived() < 2 && !deadline.hasExpired()) QThread::msleep(5);
        EXPECT_GE(PagesFramesReceived(), 2) << "the write began";
        for (int i = 0; i < interrupts; ++i) {
            ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
            QThread::msleep(200);
        }
        if (!cli.waitForFinished(30000)) cli.kill();
        const int code = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        return {code, cli.readAllStandardError().toStdString()};
    }

    QTemporaryDir dir_;
};

TEST_F(XFlashSignals, AFirstSignalLetsTheWriteFinish) {
    EmulatorProcess emulator({"--pty", "--baud", "115200", "--log", Log()});
    ASSERT_FALSE(emulator.device().empty());
    const auto [code, err] = WriteInterrupted(emulator.device(), 1);
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("Finishing the X-FLASH write"), std::string::npos) << err;
    EXPECT_EQ(err.find("incomplete"), std::string::npos) << err;
    // lt-cli ends with 0 only once the sensor answered the table's last frame.
}

TEST_F(XFlashSignals, ASecondSignalAbandonsItAndSaysTheTableIsIncomplete) {
    EmulatorProcess emulator({"--pty", "--baud", "115200", "--log", Log()});
    ASSERT_FALSE(emulator.device().empty());
    const auto [code, err] = WriteInterrupted(emulator.device(), 2);
    EXPECT_EQ(code, kTerminationAbandonedExit) << err;
    EXPECT_NE(err.find("linearisation table is incomplete"), std::string::npos) << err;
}

}  // namespace
