// Connecting as a new user does, through the real Connect popup and the real serial stack
// against the emulator on a pseudo-terminal, in real time: a start-up that gets no answer,
// Try to connect and Discard from the keyboard, and Search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "connect/popup.h"
#include "link/com232.h"
#include "platform/testing.h"
#include "platform/ui/scrolled_panel.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"
#include "tests/support/window_on_emulator.h"

namespace {

using namespace lt::testing;
using bench::EmulatorProcess;

constexpr const char* kMissingDevice = "/dev/lt-no-such-adapter";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConnectFlow : public WindowOnEmulator {
  protected:
    void SetUp() override {
        WindowOnEmulator::SetUp();
        SetStoredConnection({});
    }

    // Start-up as the program makes it, with `device` from the command line.
    static void StartUpOn(const std::string& device) { StartWindowOn(device); }

    // A key pressed while the keyboard is in the popup.
    static void PressKey(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(PanelWidget(panelConnect)->isAncestorOf(focus));
        QTest::keyClick(focus, key);
    }

    static bool Dimmed(int panel, int control) { return Attr(panel, control, ATTR_DIMMED) == 1; }
};

// The popup is above every other panel of the main window and inside it.
void ExpectPopupOnTop() {
    // The panels shown on the main panel lie in its content (what its scroll area shows).
    QWidget* main = lt::platform::PanelContent(PanelWidget(panelMain));
    QWidget* popup = PanelWidget(panelConnect);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(main->rect().contains(popup->geometry())) << "wholly inside the window";
    const QObjectList& stack = main->children();  // bottom to top
    const qsizetype popupAt = stack.indexOf(popup);
    for (int* panel : {&panelPara1, &panelPara2, &panelRecorder, &panelCalib, &panelStats}) {
        QWidget* other = PanelWidget(*panel);
        if (other->isVisible() && other->geometry().intersects(popup->geometry())) {
            EXPECT_LT(stack.indexOf(other), popupAt) << "a sub-panel covers the popup";
        }
    }
}

TEST_F(ConnectFlow, UnansweredStartUpOffersTheDeviceAndTryAndDiscardKeepIt) {
    EmulatorProcess emulator({"--pty", "--baud", "115200"});
    ASSERT_FALSE(emulator.device().empty());
    const std::string device = emulator.device();
    StartUpOn(device);  // the settings' 19200 baud: the sensor does not understand

    ExpectPopupOnTop();
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_ComDeviceField), device);
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 1);
    EXPECT_NE(StatusLine().find("SEARCH"), std::string::npos) << StatusLine();
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState).rfind("Not connected - " + device, 0), 0u)
        << CtrlText(panelMain, MAIN_ConnectionState);
    EXPECT_EQ(CtrlText(panelMain, MAIN_PortDeviceIndicator), device);
    for (int control : {MAIN_BTNRun, MAIN_BTNVideo, MAIN_BTNSend, MAIN_BTNGet})
        EXPECT_TRUE(Dimmed(panelMain, control)) << control;
    // The sub-panels built after the window was on screen are dimmed as well.
    EXPECT_TRUE(Dimmed(panelRecorder, RECORDER_CBTNStartRecord));
    EXPECT_TRUE(Dimmed(panelCalib, CALIB_WriteXFLASH));
    // A sub-panel chosen now does not cover the popup.
    Click(panelMain, MAIN_TOGGBTN_Calib);
    ExpectPopupOnTop();

    // The user sets the rate and presses Enter: the same device, at the new rate.
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(sensorClass, 1) << StatusLine();
    EXPECT_EQ(ResolveComDevice(connection.comPort), device);
    EXPECT_EQ(StatusLine().substr(0, 8), "T-VEK-LT");
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState),
              "Connected - " + device + " at 115200 baud");
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNRun));
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));

    // Escape discards: the connection before the popup, its device included.
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(PanelShown(panelConnect));
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);
    EXPECT_EQ(connection.baudIndex, 1);
    EXPECT_EQ(connection.comDevice, device);
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNRun)) << "the connection before did not answer";
    const std::string path = TempDir() + "/LT-Zazir.ini";
    SaveAppSettings(path);
    EXPECT_NE(ReadFile(path).find("COM Device = \"" + device + "\""), std::string::npos)
        << ReadFile(path);
}

TEST_F(ConnectFlow, FileTransfersNeedNoSensor) {
    StartUpOn(kMissingDevice);
    ExpectPopupOnTop();
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_ComDeviceField), kMissingDevice);
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNSend));
    Click(panelMain, MAIN_RBTFile);
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNSend));
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNGet));
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNRun));
    Click(panelMain, MAIN_RBTRam);
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNSend));
}

TEST_F(ConnectFlow, SearchFindsTheRateTheSensorRunsAt) {
    EmulatorProcess emulator({"--pty", "--baud", "115200"});
    ASSERT_FALSE(emulator.device().empty());
    StartUpOn(emulator.device());
    ASSERT_TRUE(PanelShown(panelConnect));

    Click(panelConnect, CONNECT_CBTNSearch);
    // (The ring then shows the rate the sensor's own PARA1 names.)
    EXPECT_EQ(connection.baudIndex, 4);
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_ComDeviceField), emulator.device());
    EXPECT_EQ(sensorClass, 1) << StatusLine();
    EXPECT_EQ(PopupStatus(),
              "Sensor found: " + emulator.device() + " at 115200 baud - press ACCEPT");
    EXPECT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));

    // Accept keeps the device for the next start.
    Click(panelConnect, CONNECT_CBTNAcceptComSetting);
    const std::string saved = ReadFile(settingsPath);
    EXPECT_NE(saved.find("COM Device = \"" + emulator.device() + "\""), std::string::npos) << saved;
}

TEST_F(ConnectFlow, SearchGoesOnToTheNextAdapter) {
    EmulatorProcess emulator({"--pty"});
    ASSERT_FALSE(emulator.device().empty());
    StartUpOn(kMissingDevice);
    ASSERT_TRUE(PanelShown(panelConnect));
    // The adapters the popup lists (pseudo-terminals are never detected by themselves).
    ComboBoxAddItem(panelConnect, CONNECT_ComDeviceField, emulator.device() + " (emulator)");

    Click(panelConnect, CONNECT_CBTNSearch);
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_ComDeviceField), emulator.device());
    EXPECT_EQ(connection.baudIndex, 1);
    EXPECT_EQ(ResolveComDevice(connection.comPort), emulator.device());
    EXPECT_EQ(sensorClass, 1) << StatusLine();
}

}  // namespace
