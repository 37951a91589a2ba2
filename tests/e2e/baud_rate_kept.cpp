// The baud rate through the real window and the real serial stack against the emulator on
// a pseudo-terminal, in real time: the stored rate survives a start-up without a sensor, a
// changed rate is the next start's, a parameter file's baud word never becomes the
// connection's rate, and SEND writes it into the sensor only when the user says so, also
// when the sensor's own word was never read.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "connect/stored_connection.h"
#include "ini/inifile.h"
#include "link/com232.h"
#include "params/parameter_set.h"
#include "platform/testing.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace {

using namespace lt::testing;
using bench::EmulatorProcess;

constexpr const char* kMissingDevice = "/dev/lt-no-such-adapter";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int IniInt(const std::string& path, const char* section, const char* key) {
    IniDocPtr doc(IniDocCreate());
    int32_t value = -1;
    if (IniDocLoad(doc.get(), path) == 0) IniDocGetInt(doc.get(), section, key, &value);
    return value;
}

uint16_t SentBaudWord() {
    return Para1Of(LayoutByModel()).word[para1::kRs232Baudrate];
}

class BaudRateKept : public WindowOnEmulator {
  protected:
    void SetUp() override {
        WindowOnEmulator::SetUp();
        SetStoredConnection({});
        // No newer copy of the settings in the user's configuration directory.
        setenv("XDG_CONFIG_HOME", (TempDir() + "/config").c_str(), 1);
    }
    void TearDown() override {
        WindowOnEmulator::TearDown();
        unsetenv("XDG_CONFIG_HOME");
    }

    std::string Settings() { return TempDir() + "/LT-Zazir.ini"; }

    void WriteSettings(int baudIndex, const std::string& device) {
        std::ofstream(Settings(), std::ios::binary)
            << "[CONNECTION]\r\nCOM Port = 1\r\nBAUDRATE = " << baudIndex << "\r\nCOM Device = \""
            << device << "\"\r\n";
    }

    // Start-up as the program makes it, the port and rate from the settings file.
    void StartFromSettings() {
        ASSERT_TRUE(StartUp(ProgramOptions{}));
        QWidget* window = PanelWidget(panelMain);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The window's close button: the settings are written, the port closed.
    static void CloseWindow() {
        PanelWidget(panelMain)->close();
        DiscardAllPanels();
    }

    static std::string ConnectionLine() { return CtrlText(panelMain, MAIN_ConnectionState); }

    // The sensor at 19200 baud, connected at start-up, and a parameter file "fast.ini"
    // whose PARA1 names 115200 baud.
    void StartOnSensorWithFastFile(const std::string& device) {
        WriteSettings(1, device);
        std::ofstream(TempDir() + "/fast.ini", std::ios::binary)
            << "[PARA1]\r\nTrigger-Threshold = 300\r\nRS-232-Baudrate = 4\r\n";
        StartFromSettings();
        ASSERT_EQ(ConnectionLine(), "Connected - " + device + " at 19200 baud");
    }

    // GET with FILE chosen, the name typed into Qt's own file dialog.
    void GetFromFile(const QString& name) {
        Click(panelMain, MAIN_RBTFile);
        TypeIntoNextFileDialog(name);
        Click(panelMain, MAIN_BTNGet);
        ShowRealFileDialogs(false);
        ASSERT_EQ(StatusLine(), "Parameter read from file!");
    }

    // SEND to RAM with the real popups, a question answered with `button`: its text, empty
    // when none was asked.
    std::string SendToRam(QMessageBox::StandardButton button) {
        Click(panelMain, MAIN_RBTRam);
        auto question = std::make_shared<std::string>();
        AnswerNextQuestion(button, question.get());
        Click(panelMain, MAIN_BTNSend);
        ScriptPopups(true);
        lastQuestion_ = question;  // an unasked one stays pending to the end
        return *question;
    }

  private:
    std::shared_ptr<std::string> lastQuestion_;
};

TEST_F(BaudRateKept, AStartUpWithoutAnAnswerKeepsTheStoredRate) {
    struct Case {
        const char* name;
        bool emulator;  // a silent sensor on a pseudo-terminal, else no adapter at all
    };
    for (const Case& c : {Case{"no adapter", false}, Case{"silent sensor", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EmulatorProcess> sensor;
        if (c.emulator)
            sensor = std::make_unique<EmulatorProcess>(
                std::vector<std::string>{"--pty", "--fault", "silent"});
        WriteSettings(4, sensor ? sensor->device() : kMissingDevice);
        StartFromSettings();
        EXPECT_TRUE(PanelShown(panelConnect)) << "the popup offers another port or rate";
        EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 4);
        CloseWindow();
        EXPECT_EQ(IniInt(Settings(), "CONNECTION", "BAUDRATE"), 4) << ReadFile(Settings());
    }
}

TEST_F(BaudRateKept, AChangedRateIsTheNextStartsRateAndThePara1Word) {
    // The adapter's name stays while it is unplugged and plugged in again (SIGUSR1, SIGUSR2).
    const std::string device = TempDir() + "/ttyLT";
    QProcess sensor;
    sensor.start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--link", QString::fromStdString(device)});
    ASSERT_TRUE(sensor.waitForReadyRead(5000));
    const auto plug = [&sensor, device](int signal, bool in) {
        ::kill(static_cast<pid_t>(sensor.processId()), signal);
        return QTest::qWaitFor([&] { return std::filesystem::exists(device) == in; }, 3000);
    };
    WriteSettings(1, device);
    StartFromSettings();
    ASSERT_EQ(ConnectionLine(), "Connected - " + device + " at 19200 baud");

    // Tried at the rate the sensor runs at (which enables ACCEPT), then changed.
    Click(panelMain, MAIN_TOGGBTNConnect);
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    ASSERT_FALSE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
    Click(panelConnect, CONNECT_CBTNChangeBaudRate);
    ASSERT_EQ(StatusLine(), "Baudrate-change OK!");
    EXPECT_EQ(SentBaudWord(), 4) << "the sensor's PARA1 holds the new index";
    Click(panelConnect, CONNECT_CBTNAcceptComSetting);
    EXPECT_EQ(IniInt(Settings(), "CONNECTION", "BAUDRATE"), 4);
    EXPECT_EQ(IniInt(Settings(), "PARA1", "RS-232-Baudrate"), 4) << ReadFile(Settings());
    CloseWindow();

    // The next start before the adapter is plugged in, then one with it.
    ASSERT_TRUE(plug(SIGUSR1, false));
    StartFromSettings();
    EXPECT_TRUE(PanelShown(panelConnect));
    CloseWindow();
    EXPECT_EQ(IniInt(Settings(), "CONNECTION", "BAUDRATE"), 4) << ReadFile(Settings());
    EXPECT_EQ(IniInt(Settings(), "PARA1", "RS-232-Baudrate"), 4);
    ASSERT_TRUE(plug(SIGUSR2, true));
    StartFromSettings();
    EXPECT_EQ(ConnectionLine(), "Connected - " + device + " at 115200 baud");
    EXPECT_EQ(SentBaudWord(), 4);
    CloseWindow();
    sensor.terminate();
    sensor.waitForFinished(3000);
}

TEST_F(BaudRateKept, AParameterFileNeverChangesTheConnectionRate) {
    EmulatorProcess sensor({"--pty"});
    ASSERT_FALSE(sensor.device().empty());
    StartOnSensorWithFastFile(sensor.device());

    GetFromFile("fast");
    EXPECT_EQ(SentBaudWord(), 4) << "the file's word is in the blocks";
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 1);
    EXPECT_EQ(connection.baudIndex, 1);
    CloseWindow();
    EXPECT_EQ(IniInt(Settings(), "CONNECTION", "BAUDRATE"), 1) << ReadFile(Settings());

    StartFromSettings();
    EXPECT_EQ(ConnectionLine(), "Connected - " + sensor.device() + " at 19200 baud");
}

// The frames of PARA1 written to the sensor's RAM (command 1, block 1), from its log: the
// baud word of the last one.
int LastWrittenBaudWord(const std::string& log) {
    int word = -1;
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("00 55 00 01 00 01 ", 0) != 0) continue;
        word = std::stoi(line.substr(30, 2), nullptr, 16) * 256 +
               std::stoi(line.substr(33, 2), nullptr, 16);
    }
    return word;
}

TEST_F(BaudRateKept, SendKeepsTheSensorsBaudWordUnlessTheUserAsksForTheFiles) {
    const std::string log = TempDir() + "/frames.log";
    EmulatorProcess sensor({"--pty", "--log", log});
    ASSERT_FALSE(sensor.device().empty());
    StartOnSensorWithFastFile(sensor.device());

    struct Case {
        QMessageBox::StandardButton answer;
        int written;
        const char* status;
    };
    const Case cases[] = {
        {QMessageBox::No, 1, "Transmission successful - sensor's 19200 baud kept"},
        {QMessageBox::Yes, 4, "Transmission successful - file's 115200 baud sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        GetFromFile("fast");
        const std::string question = SendToRam(c.answer);
        EXPECT_NE(question.find("115200 baud"), std::string::npos) << question;
        EXPECT_NE(question.find("19200 baud"), std::string::npos) << question;
        EXPECT_EQ(LastWrittenBaudWord(log), c.written);
        EXPECT_EQ(StatusLine(), c.status);
        EXPECT_EQ(SentBaudWord(), c.written);
    }
    // The same word as the sensor's: nothing to ask.
    EXPECT_EQ(SendToRam(QMessageBox::No), "");
    EXPECT_EQ(StatusLine(), "Transmission successful - Line Ok!");
    EXPECT_EQ(LastWrittenBaudWord(log), 4);
    EXPECT_EQ(connection.baudIndex, 1);
}

// The sensor's PARA1 was not read at start-up (its answer lost): SEND takes the rate the
// sensor answers at for its word, so a file's other word still goes out only on a yes.
TEST_F(BaudRateKept, AWordNeverReadIsTheRateTheSensorAnswersAt) {
    const std::string log = TempDir() + "/frames.log";
    // Answers 1 to 4: echo, firmware text, hardware information, PARA0; PARA1's is lost.
    EmulatorProcess sensor({"--pty", "--log", log, "--fault", "drop-every=5"});
    ASSERT_FALSE(sensor.device().empty());
    StartOnSensorWithFastFile(sensor.device());

    GetFromFile("fast");
    const std::string question = SendToRam(QMessageBox::No);
    EXPECT_NE(question.find("115200 baud"), std::string::npos) << question;
    EXPECT_NE(question.find("answers at 19200 baud"), std::string::npos) << question;
    EXPECT_EQ(LastWrittenBaudWord(log), 1);
    EXPECT_EQ(StatusLine(), "Transmission successful - sensor's 19200 baud kept");
    EXPECT_EQ(SentBaudWord(), 1);

    // From now on the word is the one sent.
    GetFromFile("fast");
    EXPECT_NE(SendToRam(QMessageBox::Yes).find("sensor holds 1 (19200 baud)"), std::string::npos);
    EXPECT_EQ(LastWrittenBaudWord(log), 4);  // (the tenth answer, to its PARA0, is lost)
}

}  // namespace
