// A CL model the catalogue does not list (model code 20001, family 4) on the emulator:
// lt-cli get, SEND to FILE through the window's real dialog, and the settings the program
// writes when it ends keep the blocks read, in the CL layout.
#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/program_copy.h"
#include "tests/support/tool_process.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

const std::vector<std::string> kUnlistedCl = {"--model", "20001", "--family", "4"};

QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The emulator's CL blocks (2048 positions, its own calibration) in the CL sections.
void ExpectTheSensorsClBlocks(const QString& text) {
    EXPECT_TRUE(text.startsWith("[PARA0-CL]\r\nPower = 500\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Eval-End = 2048\r\nTeach-Value = 1024\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[PARA1-CL]\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("um-Slope = 22500\r\num-Offset = 35000\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("[PARA0]")) << text.toStdString();
}

TEST(UncataloguedModel, LtCliGetWritesTheClBlocks) {
    QTemporaryDir dir;
    std::vector<std::string> args = {"--pty"};
    args.insert(args.end(), kUnlistedCl.begin(), kUnlistedCl.end());
    bench::EmulatorProcess emulator(args);
    ASSERT_FALSE(emulator.device().empty());
    const QString file = dir.filePath("unlisted.ini");
    ToolProcess get("lt-cli", {"get", "-o", file.toStdString(), "--device", emulator.device()});
    EXPECT_EQ(get.wait(), 0);
    ExpectTheSensorsClBlocks(FileText(file));
    // And back: the file is what the sensor holds.
    ToolProcess diff("lt-cli", {"diff", file.toStdString(), "--device", emulator.device()});
    EXPECT_EQ(diff.wait(), 0);
}

class UncataloguedWindow : public WindowOnEmulator {};

TEST_F(UncataloguedWindow, SendToFileSavesTheBlocksRead) {
    StartWindow(kUnlistedCl);
    ASSERT_EQ(modelCode, 20001);
    ASSERT_EQ(sensorClass, 0) << "the catalogue does not list it";
    Click(panelMain, MAIN_RBTFile);
    TypeIntoNextFileDialog("unlisted");
    Click(panelMain, MAIN_BTNSend);
    EXPECT_EQ(StatusLine(), "Parameter saved to file!");
    ExpectTheSensorsClBlocks(FileText(QString::fromStdString(TempDir() + "/unlisted.ini")));
    CloseCom(connection.comPort);
}

// The program itself, ended by SIGTERM once it has read the blocks: its settings name the
// CL layout and hold the sensor's blocks, for the next start to show.
TEST(UncataloguedModel, TheProgramsSettingsKeepTheBlocksRead) {
    QTemporaryDir dir;
    const QString program = CopyProgramTo(dir);
    ASSERT_FALSE(program.isEmpty());
    const QString log = dir.filePath("frames.log");
    std::vector<std::string> args = {"--pty", "--log", log.toStdString()};
    args.insert(args.end(), kUnlistedCl.begin(), kUnlistedCl.end());
    bench::EmulatorProcess emulator(args);
    ASSERT_FALSE(emulator.device().empty());

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(program, {"--device", QString::fromStdString(emulator.device())});
    ASSERT_TRUE(app.waitForStarted(3000));
    // PARA1 read from RAM ("00 55 00 02 00 01 ..."), the last exchange of the handshake.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileText(log).contains("00 55 00 02 00 01"); }, 8000));
    QTest::qWait(300);
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(5000));

    const QString settings = FileText(dir.filePath("LT-Zazir.ini"));
    EXPECT_TRUE(settings.contains("[HARDWAREINFO]\r\nHardware-Type = 3\r\n"))
        << settings.toStdString();
    ExpectTheSensorsClBlocks(settings.mid(settings.indexOf("[PARA0-CL]")));
}

}  // namespace
}  // namespace lt::testing
