// The built program against the emulator on a pseudo-terminal, in real time: it opens
// the device given with --device at the configured rate, identifies the sensor and
// closes in order on SIGTERM, writing its settings. Its copy is its program file, panel
// file and logo only: nothing else is needed to reach the sensor.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <csignal>

#include "tests/support/program_copy.h"

namespace {

using lt::testing::CopyProgramTo;

QStringList ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Command code of a logged frame ("00 55 00 05 ...").
int CommandOf(const QString& line) {
    const auto bytes = line.split(' ');
    return bytes.size() < 4 ? -1 : bytes[2].toInt(nullptr, 16) * 256 + bytes[3].toInt(nullptr, 16);
}

// The emulator of `model` on a pseudo-terminal, logging what it receives into `log`: its
// device.
QString StartEmulatorPty(QProcess* emulator, const QString& log, const QString& model) {
    emulator->start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--model", model, "--log", log});
    if (!emulator->waitForStarted(3000) || !emulator->waitForReadyRead(3000)) return {};
    const QString endpoint = QString::fromLatin1(emulator->readLine()).trimmed();
    return endpoint.startsWith("PTY ") ? endpoint.mid(4) : QString();
}

void StartProgram(QProcess* app, const QString& program, const QString& device) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app->setProcessEnvironment(env);
    app->start(program, {"--device", device});
    ASSERT_TRUE(app->waitForStarted(3000));
}

// Expects the program to end in order on SIGTERM.
void EndInOrder(QProcess* app) {
    ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
    ASSERT_TRUE(app->waitForFinished(5000));
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->exitCode(), 0);
}

// Runs the program on `device` for `milliseconds`, then expects it to end in order on SIGTERM.
void RunProgramFor(const QString& program, const QString& device, int milliseconds) {
    QProcess app;
    StartProgram(&app, program, device);
    QThread::msleep(milliseconds);
    EndInOrder(&app);
}

// Whether a frame starting with `head` ("00 55 00 0A") is in the emulator's log.
bool Logged(const QString& log, const QString& head) {
    for (const auto& line : ReadLines(log))
        if (line.startsWith(head)) return true;
    return false;
}

// A copy of the program in a directory of its own, and the emulator on a pseudo-terminal
// logging what it receives.
class ProgramOnDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = CopyProgramTo(dir_);
        ASSERT_FALSE(program_.isEmpty());
    }
    void TearDown() override { StopEmulator(); }

    // Starts the emulator: its device.
    QString StartEmulator(const QString& model = "standard") {
        return StartEmulatorPty(&emulator_, Log(), model);
    }
    void StopEmulator() {
        emulator_.terminate();
        emulator_.waitForFinished(3000);
    }

    QString Log() const { return dir_.filePath("frames.log"); }

    QTemporaryDir dir_;
    QString program_;
    QProcess emulator_;
};

TEST_F(ProgramOnDevice, IdentifiesTheSensorAndClosesInOrder) {
    const QString device = StartEmulator();
    ASSERT_FALSE(device.isEmpty());

    // Identification takes a handful of exchanges at 19200 baud.
    RunProgramFor(program_, device, 3000);
    StopEmulator();

    const QStringList frames = ReadLines(Log());
    ASSERT_GE(frames.size(), 4);
    EXPECT_EQ(frames[0], "00 55" + QString(" 00").repeated(34)) << "the dummy frame wakes the line";
    QList<int> commands;
    for (const auto& f : frames) commands << CommandOf(f);
    for (int expected : {5, 7, 10, 2}) EXPECT_TRUE(commands.contains(expected)) << expected;

    const QStringList settings = ReadLines(dir_.filePath("LT-Zazir.ini"));
    EXPECT_TRUE(settings.join('\n').contains("COM Device = \"" + device + "\""))
        << "settings written on close";
}

TEST_F(ProgramOnDevice, MissingResourceFileEndsWithMinusOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(LT_BINARY_DIR "/T-VEK-LT-Zazir", dir.filePath("T-VEK-LT-Zazir")));
    QFile::setPermissions(dir.filePath("T-VEK-LT-Zazir"),
                          QFile::permissions(LT_BINARY_DIR "/T-VEK-LT-Zazir"));
    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(dir.filePath("T-VEK-LT-Zazir"), {"--simulate"});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 255) << "exit code -1";
}

// What a packager ships or a user copies to a stick: the program file, its panel file and
// its logo in an otherwise empty folder open the serial device, identify the sensor (a CL
// model here, so that the settings name its hardware type) and read its parameters.
TEST_F(ProgramOnDevice, ItsThreeFilesAloneIdentifyTheSensor) {
    const QStringList copied = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(copied, QStringList({"T-VEK-LT-RevazA314.uir", "T-VEK-LT-Zazir", "logo_zu.bmp"}));
    const QString device = StartEmulator("cl");
    ASSERT_FALSE(device.isEmpty());
    QProcess app;
    StartProgram(&app, program_, device);

    const QString readPara1 = "00 55 00 02 00 01";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Logged(Log(), readPara1); }, 10000))
        << "PARA1 read from the sensor's RAM";
    EXPECT_TRUE(Logged(Log(), "00 55 00 0A")) << "hardware information asked for";
    EXPECT_TRUE(Logged(Log(), "00 55 00 02 00 00")) << "PARA0 read from the sensor's RAM";
    EndInOrder(&app);

    const QString settings = ReadLines(dir_.filePath("LT-Zazir.ini")).join('\n');
    EXPECT_TRUE(settings.contains("Hardware-Type = 3")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("[PARA0-CL]")) << "the CL sections of the identified sensor";
}

}  // namespace
