// The sensor behind a serial-over-TCP bridge: the emulator on a loopback TCP port, in real
// time. The Connect popup connects there, every exchange runs over it, the bridge going
// away is reported; the program started with an accepted TCP connection connects there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <string>

#include "app/settings.h"
#include "app/startup.h"
#include "connect/popup.h"
#include "link/com232.h"
#include "platform/testing.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

#include "tests/support/program_copy.h"

namespace {

using lt::testing::CopyProgramTo;

// lt_emulator on a loopback port; its TCP port, or 0 when it did not start.
int StartEmulator(QProcess& emulator, const QStringList& extra = {}) {
    // Port 0 leaves the choice of port to the emulator, so the number has to be read back from the
    // first line it prints. `extra` is appended after the fixed arguments.
    emulator.start(LT_BINARY_DIR "/lt_emulator", QStringList{"--tcp", "0"} + extra);
    if (!emulator.waitForStarted(3000) || !emulator.waitForReadyRead(3000)) return 0;
    const QString endpoint = QString::fromLatin1(emulator.readLine()).trimmed();
    if (!endpoint.startsWith("TCP 127.0.0.1:")) return 0;
    return endpoint.section(':', 1).toInt();
}

class TcpBridge : public AppFixture {
  protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that it is already in place there; the test connects
        // over TCP through the popup instead.
        openPortInSetUp = false;
        AppFixture::SetUp();
        // The emulator is a separate process running in real time, and WaitForPopup measures its
        // limit with Timer().
        UseRealClock();
        SetStoredConnection({});
        StartProgram();
        ShowStartupPanels();
        tcpPort_ = StartEmulator(emulator_);
        ASSERT_GT(tcpPort_, 0);
    }

    void TearDown() override {
        // A test may have killed the emulator already; killing it again does nothing. The wait
        // lets the process end before its QProcess is destroyed.
        emulator_.kill();
        emulator_.waitForFinished(3000);
        AppFixture::TearDown();
    }

    // Fills the popup as a user would and tries once. The fields keep their values, so a later
    // click on the try button aims at the same address and port.
    void TryTcp() {
        Click(panelMain, MAIN_TOGGBTNConnect);
        Choose(panelConnect, CONNECT_DROPCommType, 1);
        SetCtrlVal(panelConnect, CONNECT_EDITIpAdress, "127.0.0.1");
        SetCtrlVal(panelConnect, CONNECT_TcpPortField, std::to_string(tcpPort_));
        Click(panelConnect, CONNECT_CBTNTryToConnect);
    }

    // Runs the event loop until a popup is logged or the time is up, since a closed connection is
    // noticed only while events are processed. A popup logged earlier makes it return true at
    // once.
    bool WaitForPopup(double seconds) {
        const double end = Timer() + seconds;
        while (PopupLog().empty() && Timer() < end) ProcessSystemEvents();
        return !PopupLog().empty();
    }

    QProcess emulator_;
    int tcpPort_ = 0;
};

TEST_F(TcpBridge, HandshakeAndExchangesRunOverTheBridgeUntilItGoesAway) {
    TryTcp();
    EXPECT_EQ(StatusLine().substr(0, 8), "T-VEK-LT") << StatusLine();
    EXPECT_EQ(tcpConnected, 1);
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
    EXPECT_EQ(ComboBoxItems(panelConnect, CONNECT_EDITIpAdress).front(), "127.0.0.1")
        << "a connected address heads the history";
    EXPECT_EQ(LineCheck(), REPLY_MEASUREMENT) << "an exchange over the bridge";

    // Killing the process makes the system close its socket, which the program sees as the bridge
    // hanging up.
    emulator_.kill();
    ASSERT_TRUE(WaitForPopup(3.0));
    EXPECT_EQ(PopupLog().front().title, "TCP Client");
    EXPECT_EQ(PopupLog().front().text, "Server has closed connection!");
    EXPECT_EQ(tcpConnected, 0);
    EXPECT_EQ(StatusLine(), "ConnectionClosed");
    const std::string bridge = "tcp:127.0.0.1:" + std::to_string(tcpPort_);
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState),
              "Lost - " + bridge +
                  ": the bridge closed the connection - TRY TO CONNECT in the Connect popup "
                  "connects again");
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNRun));

    // The program stays usable: exchanges time out, a new attempt is refused.
    EXPECT_EQ(LineCheck(), 0);
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    // Nothing listens on the emulator's port any more, so this attempt is refused rather than
    // timing out.
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    EXPECT_EQ(StatusLine(), "FailedToConnect");
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState),
              "Not connected - " + bridge + ": FailedToConnect");
}

// A file that cannot be opened reads as empty text, so the checks on its content fail instead of
// the helper.
QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST(TcpStartUp, ProgramConnectsTheWayTheUserLastAccepted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = CopyProgramTo(dir);
    ASSERT_FALSE(program.isEmpty());
    const QString log = dir.filePath("frames.log");
    QProcess emulator;
    const int port = StartEmulator(emulator, {"--log", log});
    ASSERT_GT(port, 0);

    // The settings must be complete and closed before the program starts, with the port this
    // emulator run was given; they are the only place the program learns the address from, as it
    // gets no arguments.
    QFile settings(dir.filePath("LT-Zazir.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QString("[CONNECTION]\nCOM Port = 1\nBAUDRATE = 1\nIP History 0 = 127.0.0.1\n"
                           "Connection Type = 1\nTCP Port = %1\n")
                       .arg(port)
                       .toLatin1());
    settings.close();

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(program, {});
    ASSERT_TRUE(app.waitForStarted(3000));
    // Identification takes a handful of exchanges.
    QThread::msleep(2500);
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    // SIGTERM has to lead to an ordinary exit with code 0. Waiting for it also ensures that the
    // settings file is read only after the program has ended.
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_EQ(app.exitCode(), 0);
    emulator.terminate();
    emulator.waitForFinished(3000);

    QList<int> commands;
    for (const QString& line : ReadAll(log).split('\n', Qt::SkipEmptyParts)) {
        const QStringList bytes = line.split(' ');
        // Fields 2 and 3 are the command's high and low byte in hex: "00 55 00 66" gives 0 * 256 +
        // 102 = 102. Shorter lines hold no command and are skipped.
        if (bytes.size() >= 4)
            commands << bytes[2].toInt(nullptr, 16) * 256 + bytes[3].toInt(nullptr, 16);
    }
    // Each command must occur somewhere in the log; order and repeats do not matter.
    for (int expected : {CMD_ECHO, CMD_FIRMWARE_INFO, CMD_HARDWARE_INFO, CMD_READ_RAM})
        EXPECT_TRUE(commands.contains(expected)) << expected;
    const QString written = ReadAll(dir.filePath("LT-Zazir.ini"));
    EXPECT_TRUE(written.contains("Connection Type = 1")) << written.toStdString();
    EXPECT_TRUE(written.contains(QString("TCP Port = %1").arg(port)));
}

}  // namespace
