// The built program ends in order on SIGTERM and SIGHUP, also while a modal popup is open,
// and a settings file that is no regular file neither holds up its start nor is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "tests/support/program_copy.h"

namespace {

using lt::testing::CopyProgramTo;

class ProgramSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = CopyProgramTo(dir_);
        ASSERT_FALSE(program_.isEmpty());
    }
    void TearDown() override {
        app_.kill();
        app_.waitForFinished(3000);
        emulator_.terminate();
        emulator_.waitForFinished(3000);
    }

    // The emulator of `model` on a pseudo-terminal, logging what it receives.
    QString StartEmulator(const QString& model, const QStringList& more = {}) {
        emulator_.start(LT_BINARY_DIR "/lt_emulator",
                        QStringList{"--pty", "--model", model, "--log", Log()} + more);
        if (!emulator_.waitForReadyRead(5000)) return {};
        return QString::fromLatin1(emulator_.readLine()).trimmed().mid(4);
    }

    void StartProgram(const QString& device) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app_.setProcessEnvironment(env);
        app_.start(program_, {"--device", device});
        ASSERT_TRUE(app_.waitForStarted(3000));
    }

    // Waits until the emulator has received `command` (the program got that far).
    bool SensorReceived(const char* command, int milliseconds) {
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            QFile log(Log());
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains(command)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    // `signal`, then the seconds until the program ended (-1: it did not within 5 s).
    double Terminate(int signal = SIGTERM) {
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(app_.processId()), signal);
        if (!app_.waitForFinished(5000)) return -1;
        return clock.elapsed() / 1000.0;
    }

    // `signal` ends the program within 2 s, in order: exit 0 and the settings written
    // with the device it was started on.
    void ExpectEndInOrderOn(int signal, const QString& device) {
        const double seconds = Terminate(signal);
        EXPECT_GE(seconds, 0.0);
        EXPECT_LT(seconds, 2.0);
        EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app_.exitCode(), 0);
        QFile settings(Settings());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "settings written";
        EXPECT_TRUE(settings.readAll().contains(("COM Device = \"" + device + "\"").toLatin1()));
    }

    QString Log() const { return dir_.filePath("frames.log"); }
    QString Settings() const { return dir_.filePath("LT-Zazir.ini"); }

    QTemporaryDir dir_;
    QString program_;
    QProcess emulator_;
    QProcess app_;
};

// A TB sensor: start-up shows its "Incompatible hardware" popup and waits for OK.
TEST_F(ProgramSignals, TerminationWithAPopupOpenEndsInOrder) {
    const QString device = StartEmulator("foreign");
    ASSERT_FALSE(device.isEmpty());
    StartProgram(device);
    ASSERT_TRUE(SensorReceived("00 55 00 07", 5000)) << "the firmware text was asked for";
    QThread::msleep(500);  // the popup is up
    ASSERT_EQ(app_.state(), QProcess::Running) << "waits for the popup";

    ExpectEndInOrderOn(SIGTERM, device);
}

// Closing the terminal the program was started from (SIGHUP) ends it as SIGTERM does:
// the settings of the run, the device given on the command line among them, are kept.
TEST_F(ProgramSignals, HangUpEndsInOrderAndKeepsTheSettings) {
    const QString device = StartEmulator("standard");
    ASSERT_FALSE(device.isEmpty());
    StartProgram(device);
    ASSERT_TRUE(SensorReceived("00 55 00 07", 5000)) << "the firmware text was asked for";
    QThread::msleep(500);

    ExpectEndInOrderOn(SIGHUP, device);
}

// A sensor whose RAM holds a value its EEPROM does not (start-up reads EEPROM to know it):
// a close the user makes asks whether to keep it, one by a signal does not ask, writes
// nothing to the sensor and the settings as every close.
TEST_F(ProgramSignals, TerminationWithRamUnsavedDoesNotAskAndEndsInOrder) {
    const QString device = StartEmulator("standard", {"--ram-word", "0:6=1500"});
    ASSERT_FALSE(device.isEmpty());
    StartProgram(device);
    ASSERT_TRUE(SensorReceived("00 55 00 04 00 01", 8000)) << "start-up read EEPROM";
    QThread::msleep(300);

    ExpectEndInOrderOn(SIGTERM, device);
    EXPECT_FALSE(app_.readAllStandardError().contains("RAM differs")) << "nobody was asked";
    QFile log(Log());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("00 55 00 03")) << "nothing written to EEPROM";
}

// A FIFO in place of the settings file: the program starts with its defaults (and says
// so in a popup) instead of waiting for a writer for ever, and the save at the end leaves
// the FIFO as it is rather than putting a file in its place.
TEST_F(ProgramSignals, FifoSettingsFileStartsWithDefaultsAndStays) {
    ASSERT_EQ(mkfifo(Settings().toLocal8Bit().constData(), 0600), 0);
    const QString device = StartEmulator("standard");
    ASSERT_FALSE(device.isEmpty());
    StartProgram(device);
    QThread::msleep(1000);
    ASSERT_EQ(app_.state(), QProcess::Running);
    EXPECT_LT(Terminate(), 2.0);
    EXPECT_EQ(app_.exitCode(), 0);
    struct stat status {};
    ASSERT_EQ(::lstat(Settings().toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
}

// A settings save that fails when a signal ends the program is told on standard error,
// with the reason, instead of passing without a word (a folder or a dangling link in the
// settings file's place).
TEST_F(ProgramSignals, AFailedSaveAtASignalIsToldOnStandardError) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"folder", "may not be written"}, {"dangling link", "folder does not exist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Settings());
        QDir().rmdir(Settings());
        if (std::string(c.name) == "folder")
            ASSERT_TRUE(QDir().mkdir(Settings()));
        else
            ASSERT_TRUE(QFile::link(dir_.filePath("gone/LT-Zazir.ini"), Settings()));
        const QString device = StartEmulator("standard");
        ASSERT_FALSE(device.isEmpty());
        StartProgram(device);
        QThread::msleep(1000);  // up, a folder's "not a settings file" popup open
        ASSERT_EQ(app_.state(), QProcess::Running);
        EXPECT_LT(Terminate(), 2.0);
        EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
        const QByteArray err = app_.readAllStandardError();
        EXPECT_TRUE(err.contains("Settings not saved")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << err.toStdString();
        emulator_.terminate();
        emulator_.waitForFinished(3000);
        QFile::remove(Log());
    }
}

}  // namespace
