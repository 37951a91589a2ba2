// The Connect popup against the in-process sensor on the virtual clock: CONNECT, Try to
// connect, Accept, Discard, the baud-rate change and TCP failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTcpServer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "app/subpanels.h"
#include "connect/popup.h"
#include "ini/inifile.h"
#include "link/com232.h"
#include "params/dependent_controls.h"
#include "params/parameter_set.h"
#include "sensor/sensor_config.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using lt::sensor::SensorConfig;
using namespace lt::testing;

namespace {

// Works the Connect popup as a user would and checks what each button changes. SetUp starts the
// program; a test then presses CONNECT, which saves the current connection, fills in fields and
// clicks Try to connect, Change baud rate, Accept or Discard. Results are read from the status
// lines, the live `connection`, the settings file, the open ports and the frames the simulated
// sensor recorded. Those frames pile up until TakeSensorFrames fetches them, so tests empty the
// record before the step they want to look at. The constant is the part of the firmware text that
// the status line shows after a full handshake.
const std::string kFirmware = SensorConfig::Standard().firmwareText.substr(0, 72);

// A pseudo-terminal nobody answers on: a port that opens but has no sensor behind it.
class Pty {
  public:
    // path_ stays empty if any step fails, and that is how a test learns that it has no terminal
    // to use.
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~Pty() {
        if (master_ >= 0) close(master_);
    }
    const std::string& path() const { return path_; }

  private:
    // The master stays open as long as the object lives, since closing it would take the device
    // away from a port opened on path(). -1 tells the destructor that there is nothing to close.
    int master_ = -1;
    std::string path_;
};

// A loopback TCP port with nothing listening on it.
int ClosedTcpPort() {
    QTcpServer server;
    // Port 0 lets the system choose a free number. The server is destroyed on return, after the
    // number has been read, and that leaves the port closed.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class PopupFlows : public AppFixture {
  protected:
    void SetUp() override {
        // Has to be cleared before the base SetUp runs for that to take notice of it.
        openPortInSetUp = false;
        AppFixture::SetUp();
        // What an earlier test accepted stays in the process; a fresh start has none.
        SetStoredConnection({});
        StartProgram();
        ShowStartupPanels();
    }

    void OpenPopup() {
        Click(panelMain, MAIN_TOGGBTNConnect);
        ASSERT_TRUE(PanelShown(panelConnect));
    }

    // Fills in the fields without acting on them; `connection` takes the values over at Try or
    // Accept. `baud` is the position in the list, not the rate: 1 means 19200 and 4 means 115200.
    void SetSerialFields(int port, const std::string& device, int baud) {
        SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, port);
        SetCtrlVal(panelConnect, CONNECT_ComDeviceField, device);
        SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, baud);
    }

    void SetTcpFields(const std::string& ip, const std::string& tcpPort) {
        // The type is chosen as a user would choose it, so the popup reacts at once and swaps its
        // groups, while the two fields below are merely filled in.
        Choose(panelConnect, CONNECT_DROPCommType, 1);
        SetCtrlVal(panelConnect, CONNECT_EDITIpAdress, ip);
        SetCtrlVal(panelConnect, CONNECT_TcpPortField, tcpPort);
    }

    // Fetching the frames also removes them, so a second call returns just the commands sent since
    // the first.
    std::vector<uint16_t> SentCommands() {
        std::vector<uint16_t> commands;
        for (const auto& f : TakeSensorFrames()) commands.push_back(FrameCommand(f));
        return commands;
    }

    // A closed port gives a negative error code here and an open one a byte count, so an open port
    // with an empty queue, at 0, still counts as open.
    static bool PortOpen(int port) { return GetInQLen(port) >= 0; }

    // Returns a reference, so an assignment such as Faults().silent = true changes the running
    // sensor.
    lt::sensor::FaultSwitches& Faults() { return SimulatedSensorLine().faults(); }
};

// Reads the file from disk afresh, so it sees what was really written and not what the program
// holds in memory. A file that does not load gives -1, which none of the tests expects.
int IniInt(const std::string& path, const char* section, const char* key) {
    IniDocPtr doc(IniDocCreate());
    int32_t value = -1;
    if (IniDocLoad(doc.get(), path) == 0) IniDocGetInt(doc.get(), section, key, &value);
    return value;
}

TEST_F(PopupFlows, ConnectStaysPressedAndASecondClickKeepsTheSavedValues) {
    OpenPopup();
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 1);
    // Accept waits for a Try that opened a port, while Discard is available from the start.
    EXPECT_TRUE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNDiscardComSetting));
    EXPECT_TRUE(Shown(panelConnect, CONNECT_NUMrs232comport));
    EXPECT_FALSE(Shown(panelConnect, CONNECT_EDITIpAdress));

    // The user edits the port, then tries to release CONNECT: nothing is saved again.
    SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, 7);
    Click(panelMain, MAIN_TOGGBTNConnect);
    // The click on the toggle would release it, so the program has to press it again.
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 1);
    EXPECT_TRUE(PanelShown(panelConnect));

    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
    // The field held 7 at the second click. Had that click saved the values again, Discard would
    // bring back 7 and not 1.
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_NUMrs232comport), 1) << "the value of the first click";
    EXPECT_EQ(connection.comPort, 1);
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);
    EXPECT_FALSE(PanelShown(panelConnect));
}

// One Try with its expected outcome. `acceptEnabled` follows `portOpens` and not the sensor's
// answer: a silent sensor behind an open port still lets the user accept, a missing device does
// not.
struct TryCase {
    const char* name;
    int port;
    const char* device;
    bool sensorSilent;
    bool portOpens;
    std::vector<std::string> statuses;  // the status line starts with one of these
    bool acceptEnabled;
};

class TryToConnect : public PopupFlows, public ::testing::WithParamInterface<TryCase> {};

TEST_P(TryToConnect, ReportsOnBothStatusLinesAndEnablesAcceptOnceThePortOpened) {
    const TryCase& c = GetParam();
    OpenPopup();
    SetSerialFields(c.port, c.device, 1);
    // Set before the click, as the whole handshake runs within it.
    Faults().silent = c.sensorSilent;
    Click(panelConnect, CONNECT_CBTNTryToConnect);

    const std::string status = StatusLine();
    EXPECT_TRUE(std::any_of(c.statuses.begin(), c.statuses.end(), [&](const std::string& s) {
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test.
        return status.rfind(s, 0) == 0;
    })) << status;
    EXPECT_EQ(PopupStatus(), status);
    EXPECT_EQ(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting), !c.acceptEnabled);
    // The live connection takes the popup's port even if the opening fails: after DeviceMissing it
    // is 4, with no port open behind it.
    EXPECT_EQ(connection.comPort, c.port);
    EXPECT_EQ(PortOpen(c.port), c.portOpens);
    EXPECT_TRUE(PanelShown(panelConnect)) << "the popup stays until Accept or Discard";
}

// A missing device may be reported by either of two texts, and one match is enough. The function
// at the end turns `name` into the suffix of the test, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TryToConnect,
    ::testing::Values(
        TryCase{"SensorAnswers", 1, kSimulatedDevice, false, true, {kFirmware}, true},
        TryCase{"SensorSilent", 1, kSimulatedDevice, true, true, {"Timeout-RS-232..."}, true},
        TryCase{"DeviceMissing",
                4,
                "/nonexistent/ttyLT",
                false,
                false,
                {"No serial port found", "Cannot open port"},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupFlows, TryRunsTheWholeHandshakeOnThePopupsPort) {
    OpenPopup();
    // Drops the frames sent while the program started, which would otherwise stand before the
    // handshake in the list.
    TakeSensorFrames();
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    const std::vector<uint16_t> expected = {CMD_DUMMY,         CMD_ECHO,     CMD_FIRMWARE_INFO,
                                            CMD_HARDWARE_INFO, CMD_READ_RAM, CMD_READ_RAM};
    // Compares order and number as well: the dummy command goes first, and RAM is read twice at
    // the end.
    EXPECT_EQ(SentCommands(), expected);
}

TEST_F(PopupFlows, AcceptTakesThePopupsValuesWritesTheSettingsAndOpensNoPort) {
    OpenPopup();
    // Opens the help box so that the test can see Accept hide it again together with the popup.
    RightClick(panelConnect, CONNECT_CBTNTryToConnect);
    ASSERT_TRUE(Shown(panelConnect, CONNECT_PopupHelpBox));
    Click(panelConnect, CONNECT_CBTNAcceptComSetting);  // dimmed until a Try
    EXPECT_TRUE(PanelShown(panelConnect));
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    ASSERT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));

    // Another port, without trying it.
    SetSerialFields(3, "/dev/ttyUSB7", 4);
    // Accept takes the fields as they stand now, not as they were at the Try: port 1 was tried,
    // yet port 3 is stored.
    Click(panelConnect, CONNECT_CBTNAcceptComSetting);
    EXPECT_EQ(connection.comPort, 3);
    EXPECT_EQ(connection.baudIndex, 4);
    EXPECT_EQ(connection.comDevice, "/dev/ttyUSB7");
    EXPECT_EQ(GetComDevice(3), "/dev/ttyUSB7");
    EXPECT_FALSE(PortOpen(3)) << "Accept opens nothing";
    EXPECT_TRUE(PortOpen(1)) << "and closes nothing";
    EXPECT_FALSE(PanelShown(panelConnect));
    EXPECT_FALSE(Shown(panelConnect, CONNECT_PopupHelpBox));
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);

    // The same values must be in the file too, since that is where the next start reads them.
    EXPECT_EQ(IniInt(settingsPath, "CONNECTION", "COM Port"), 3);
    EXPECT_EQ(IniInt(settingsPath, "CONNECTION", "BAUDRATE"), 4);
    EXPECT_EQ(IniInt(settingsPath, "CONNECTION", "Connection Type"), 0);
}

TEST_F(PopupFlows, DiscardAfterTryOnAnotherPortReopensTheSavedPortWithoutHandshake) {
    // Declared first so that the terminal outlives each use of port 2, up to and including the
    // Discard that closes it.
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    OpenPopup();
    SetSerialFields(2, pty.path(), 3);
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    ASSERT_EQ(connection.comPort, 2);
    ASSERT_TRUE(PortOpen(2));
    // Trying another port gives up the first one, so Discard has to open port 1 anew and not just
    // restore the numbers.
    ASSERT_FALSE(PortOpen(1));
    EXPECT_EQ(StatusLine(), "Timeout-RS-232...") << "nobody answers on the pty";
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
    // Empties the record so that the check for no handshake sees what Discard sends and nothing
    // older.
    TakeSensorFrames();

    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
    EXPECT_EQ(connection.comPort, 1);
    EXPECT_EQ(connection.baudIndex, 1);
    EXPECT_FALSE(PortOpen(2)) << "the tried port is closed";
    EXPECT_TRUE(PortOpen(1)) << "the saved port is open again";
    EXPECT_EQ(SimulatedSensorLine().pcBaud(), 19200) << "at the saved rate";
    EXPECT_TRUE(SentCommands().empty()) << "no handshake";
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_NUMrs232comport), 1);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 1);
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_ComDeviceField), kSimulatedDevice);
    // Comes after the check of the sent commands because the echo is itself a command and would
    // show up there.
    EXPECT_EQ(EchoCheck(connection.comPort), 1) << "the sensor answers on the restored port";
}

TEST_F(PopupFlows, DiscardAfterTryOnTheSamePortLeavesItOpen) {
    OpenPopup();
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    ASSERT_EQ(StatusLine(), kFirmware);
    TakeSensorFrames();
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
    EXPECT_TRUE(PortOpen(1));
    // An open port alone does not prove that it still works, so the sensor has to answer on it.
    EXPECT_EQ(EchoCheck(connection.comPort), 1);
}

struct BaudCase {
    const char* name;
    bool sensorSilent;
    const char* status;
    int32_t baudAfter;  // connection.baudIndex, and the ring, afterwards
    long pcBaud;        // the rate the PC's end runs at afterwards
};

class ChangeBaudRate : public PopupFlows, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(ChangeBaudRate, SwitchesSensorAndPortOrKeepsTheOldRate) {
    const BaudCase& c = GetParam();
    OpenPopup();
    // Index 4 is 115200, while the port still runs at index 1, 19200. Setting the field changes no
    // rate yet; the button does.
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
    Faults().silent = c.sensorSilent;
    TakeSensorFrames();
    Click(panelConnect, CONNECT_CBTNChangeBaudRate);

    const auto frames = TakeSensorFrames();
    // One frame in both cases: the sensor's record includes commands it leaves unanswered, and the
    // program does not repeat the command after the time-out.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], CommandBytes(CMD_CHANGE_BAUD, 4));
    EXPECT_EQ(StatusLine(), c.status);
    EXPECT_EQ(PopupStatus(), c.status);
    // The connection, the list in the popup and the parameter set each hold the rate. They must
    // agree afterwards: all at 4 after an answer, all back at 1 after a time-out.
    EXPECT_EQ(connection.baudIndex, c.baudAfter);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), c.baudAfter);
    EXPECT_EQ(parameterSet.std1.word[para1::kRs232Baudrate], c.baudAfter) << "the sensor's PARA1";
    EXPECT_EQ(SimulatedSensorLine().pcBaud(), c.pcBaud);
    ASSERT_TRUE(PortOpen(connection.comPort));

    // The next exchange runs at the rate reported (a sensor that never got the command
    // still runs at its old one).
    if (c.sensorSilent) ResetSimulatedSensor();
    // In the silent case the reset has also ended the silence, or no echo could come back.
    EXPECT_EQ(EchoCheck(connection.comPort), 1);

    // Discard cannot take back a rate the sensor already runs at.
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
    // CONNECT saved index 1, yet after a successful change Discard must leave 4. Going back to 1
    // would set the PC to 19200 while the sensor runs at 115200.
    EXPECT_EQ(connection.baudIndex, c.baudAfter);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), c.baudAfter);
    EXPECT_EQ(EchoCheck(connection.comPort), 1);
}

// The two cases differ in whether the sensor replies: with an answer 19200 becomes 115200, without
// one index 1 and 19200 stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeBaudRate,
    ::testing::Values(BaudCase{"Answered", false, "Baudrate-change OK!", 4, 115200},
                      BaudCase{"NoAnswer", true, "Timeout: changing RS-232-baudrate...", 1, 19200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupFlows, CommTypeShowsOneGroupAtATime) {
    OpenPopup();
    Choose(panelConnect, CONNECT_DROPCommType, 1);
    EXPECT_EQ(connection.commType, 1) << "the live type changes at once";
    for (int c : {CONNECT_NUMrs232comport, CONNECT_DROPBaudRate, CONNECT_ComDeviceField,
                  CONNECT_CBTNChangeBaudRate})
        EXPECT_FALSE(Shown(panelConnect, c)) << c;
    for (int c : {CONNECT_EDITIpAdress, CONNECT_TcpPortField})
        EXPECT_TRUE(Shown(panelConnect, c)) << c;
    // A control's caption goes with it.
    auto* ipLabel = PanelWidget(panelConnect)->findChild<QWidget*>("lblEDITIpAdress");
    auto* portLabel = PanelWidget(panelConnect)->findChild<QWidget*>("lblNUMrs232comport");
    // Stops here if a caption was not found by its object name, as the next lines use both
    // pointers.
    ASSERT_TRUE(ipLabel && portLabel);
    // isHidden() asks about the widget's own state, so the answer does not depend on whether the
    // windows around it are on screen.
    EXPECT_FALSE(ipLabel->isHidden());
    EXPECT_TRUE(portLabel->isHidden());

    Choose(panelConnect, CONNECT_DROPCommType, 0);
    EXPECT_TRUE(Shown(panelConnect, CONNECT_CBTNChangeBaudRate));
    EXPECT_FALSE(Shown(panelConnect, CONNECT_EDITIpAdress));
}

struct TcpFailure {
    const char* name;
    std::string ip;
    std::string tcpPort;  // "closed": a loopback port nobody listens on
    const char* status;
};

class TcpTry : public PopupFlows, public ::testing::WithParamInterface<TcpFailure> {};

TEST_P(TcpTry, FailsWithTheTcpErrorAndTheProgramStaysUsable) {
    const TcpFailure& c = GetParam();
    OpenPopup();
    // Taken before the fields are filled in, so that the comparison below would show an address
    // added by the failed Try.
    const std::vector<std::string> history = ComboBoxItems(panelConnect, CONNECT_EDITIpAdress);
    // The closed port is looked up here and not in the table of cases, so it is picked just before
    // it is used.
    SetTcpFields(c.ip, c.tcpPort == "closed" ? std::to_string(ClosedTcpPort()) : c.tcpPort);
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    EXPECT_EQ(StatusLine(), c.status);
    EXPECT_EQ(PopupStatus(), c.status);
    EXPECT_EQ(tcpConnected, 0);
    EXPECT_TRUE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
    EXPECT_EQ(ComboBoxItems(panelConnect, CONNECT_EDITIpAdress), history)
        << "only an address that connected joins the history";

    // Goes back to the serial group and tries the simulated sensor: the failed TCP attempt must
    // not block a normal connection afterwards.
    Choose(panelConnect, CONNECT_DROPCommType, 0);
    SetSerialFields(1, kSimulatedDevice, 1);
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    EXPECT_EQ(StatusLine(), kFirmware);
}

// Refused gets as far as the network. 70000 is above 65535, the highest TCP port, and is turned
// down as a parameter before that.
INSTANTIATE_TEST_SUITE_P(
    Cases, TcpTry,
    ::testing::Values(TcpFailure{"Refused", "127.0.0.1", "closed", "FailedToConnect"},
                      TcpFailure{"PortOutOfRange", "127.0.0.1", "70000", "InvalidParameter"},
                      TcpFailure{"NoAddress", "", "10001", "InvalidParameter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupFlows, AcceptedTcpConnectionIsWhereTheNextStartConnects) {
    OpenPopup();
    // This Try runs on the serial port and serves to enable Accept. The TCP values set next are
    // accepted untried, so no bridge is needed at that address.
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    SetTcpFields("10.1.2.3", "4001");
    Click(panelConnect, CONNECT_CBTNAcceptComSetting);
    EXPECT_EQ(IniInt(settingsPath, "CONNECTION", "Connection Type"), 1);
    EXPECT_EQ(IniInt(settingsPath, "CONNECTION", "TCP Port"), 4001);

    // From here the test plays a second start: it closes the port, builds the panels anew and
    // loads the settings again.
    CloseCom(connection.comPort);
    DiscardAllPanels();
    ASSERT_TRUE(LoadAllPanels());
    // The live values are wiped first, so what InitGlobals brings back can come only from the
    // stored settings and not from memory.
    connection.commType = 0;
    connection.ipAddress.clear();
    InitGlobals();
    EXPECT_EQ(connection.commType, 1);
    EXPECT_EQ(connection.ipAddress, "10.1.2.3");
    EXPECT_EQ(connection.tcpPortText, "4001");
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPCommType), 1);
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_TcpPortField), "4001");
    // The port number now stands for the bridge: type, address and port are joined into the device
    // name that a later opening will use.
    EXPECT_EQ(GetComDevice(connection.comPort), "tcp:10.1.2.3:4001");
    // Should the bridge not answer, the popup opens on the TCP group.
    RefreshDependentControls();
    EXPECT_TRUE(Shown(panelConnect, CONNECT_EDITIpAdress));
    EXPECT_TRUE(Shown(panelConnect, CONNECT_TcpPortField));
    EXPECT_FALSE(Shown(panelConnect, CONNECT_NUMrs232comport));
}

}  // namespace
