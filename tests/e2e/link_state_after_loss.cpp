// The link's state after the sensor's port is lost, through the real window against the
// emulator on a pseudo-terminal behind a link that vanishes as an unplugged adapter's node
// does: the status line, the state line under CONNECT, the popup's status box and the
// dimming of the sensor commands tell one story, the same one for the same cause.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace {

using namespace lt::testing;

constexpr const char* kUnplugged =
    " lost: the adapter was unplugged - plug it in again: it reconnects by itself";

// lt_emulator on a pseudo-terminal behind the link `path`: SIGUSR1 unplugs it (the link
// goes), SIGUSR2 plugs it in again; ending it removes the link, killing it leaves the
// link dangling.
class LinkedEmulator {
  public:
    LinkedEmulator(const std::string& path, long baud) {
        process_.start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--baud", QString::number(baud),
                                                      "--link", QString::fromStdString(path)});
        ready_ = process_.waitForReadyRead(5000);
    }
    ~LinkedEmulator() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    bool ready() const { return ready_; }
    void Signal(int sig) { ::kill(static_cast<pid_t>(process_.processId()), sig); }
    void Kill() {
        process_.kill();
        process_.waitForFinished(3000);
    }

  private:
    QProcess process_;
    bool ready_ = false;
};

// Every command that needs the sensor; SEND and GET on RAM (the start target).
const std::pair<int*, int> kSensorCommands[] = {
    {&panelMain, MAIN_BTNRun},        {&panelMain, MAIN_BTNVideo},
    {&panelMain, MAIN_BTNData},       {&panelMain, MAIN_ButtonReset},
    {&panelMain, MAIN_BTNSend},       {&panelMain, MAIN_BTNGet},
    {&panelPara2, PARA2_ButtonTeach}, {&panelRecorder, RECORDER_CBTNStartRecord},
};

class LinkStateAfterLoss : public WindowOnEmulator {
  protected:
    void SetUp() override {
        WindowOnEmulator::SetUp();
        ASSERT_TRUE(dir_.isValid());
        link_ = dir_.filePath("ttyLT").toStdString();
    }

    void StartUpOnLink() { StartWindowOn(link_); }

    static std::string StateLine() { return CtrlText(panelMain, MAIN_ConnectionState); }

    static bool PumpUntil(const std::function<bool()>& done, double seconds) {
        const double end = Timer() + seconds;
        while (!done()) {
            if (Timer() > end) return false;
            ProcessSystemEvents();
        }
        return true;
    }

    static void ExpectSensorCommandsDimmed(bool dimmed) {
        for (auto [panel, control] : kSensorCommands)
            EXPECT_EQ(Dimmed(*panel, control), dimmed) << "control " << control;
    }

    void ExpectConnected(long baud) {
        EXPECT_EQ(StateLine(), "Connected - " + link_ + " at " + std::to_string(baud) + " baud");
        ExpectSensorCommandsDimmed(false);
    }

    // What every text and every button says once the port is lost.
    void ExpectLost() {
        EXPECT_EQ(StatusLine(), "Sensor port " + link_ + kUnplugged);
        EXPECT_EQ(PopupStatus(), StatusLine());
        EXPECT_EQ(StateLine(), "Lost - " + link_ +
                                   ": the adapter was unplugged - plug it in again: it "
                                   "reconnects by itself");
        ExpectSensorCommandsDimmed(true);
    }

    QTemporaryDir dir_;
    std::string link_;
};

// Pulled in the middle of RUN, twice: RUN ends, nothing that needs the sensor can be
// pressed, every line says lost for the same plain reason; plugged in again, the sensor
// is connected again by itself.
TEST_F(LinkStateAfterLoss, LossDuringRunIsShownAlikeEverywhereEachTime) {
    LinkedEmulator emulator(link_, 19200);
    ASSERT_TRUE(emulator.ready());
    StartUpOnLink();
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    ExpectConnected(19200);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("loss " + std::to_string(round + 1));
        QTimer::singleShot(500, [&] { emulator.Signal(SIGUSR1); });
        Click(panelMain, MAIN_BTNRun);  // RUN runs until the loss ends it
        ExpectLost();
        Click(panelMain, MAIN_BTNRun);
        EXPECT_EQ(StatusLine(), "Sensor port " + link_ + kUnplugged) << "RUN cannot start";

        emulator.Signal(SIGUSR2);
        const std::string back = "Sensor port " + link_ + " reconnected: T-VEK-LT";
        EXPECT_TRUE(PumpUntil([&] { return StatusLine().rfind(back, 0) == 0; }, 5.0))
            << StatusLine();
        ExpectConnected(19200);
    }
}

// The emulator is killed and another one comes up on the same link at another rate: the
// port is back, the sensor does not answer at the old rate; the window says it did not
// reconnect and points to SEARCH, which finds the sensor.
TEST_F(LinkStateAfterLoss, SensorBackAtAnotherRateDidNotReconnectAndSearchFindsIt) {
    auto first = std::make_unique<LinkedEmulator>(link_, 19200);
    ASSERT_TRUE(first->ready());
    StartUpOnLink();
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    first->Kill();
    EXPECT_TRUE(PumpUntil([] { return statusText.find(" lost: ") != std::string::npos; }, 3.0))
        << StatusLine();
    ExpectLost();

    LinkedEmulator second(link_, 115200);
    ASSERT_TRUE(second.ready());
    const std::string notBack = "Sensor port " + link_ +
                                " did not reconnect: no answer at 19200 baud - SEARCH in "
                                "the Connect popup tries every rate";
    EXPECT_TRUE(PumpUntil([&] { return StatusLine() == notBack; }, 8.0)) << StatusLine();
    EXPECT_EQ(StateLine(), "Not connected - " + link_ + ": no answer at 19200 baud");
    ExpectSensorCommandsDimmed(true);
    ASSERT_TRUE(PanelShown(panelConnect));

    Click(panelConnect, CONNECT_CBTNSearch);
    EXPECT_EQ(sensorClass, 1) << StatusLine();
    ExpectConnected(115200);
}

// Discard after a Try to connect that got no answer puts the earlier connection back
// without a handshake: the status line says what that connection is, not the port's
// "RS232-Init successful!".
TEST_F(LinkStateAfterLoss, DiscardShowsTheStateItLeaves) {
    LinkedEmulator emulator(link_, 19200);
    ASSERT_TRUE(emulator.ready());
    StartUpOnLink();
    ASSERT_EQ(sensorClass, 1) << StatusLine();

    Click(panelMain, MAIN_TOGGBTNConnect);
    ASSERT_TRUE(PanelShown(panelConnect));
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 2);  // a rate the sensor does not use
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    EXPECT_EQ(StateLine(), "Not connected - " + link_ + ": no answer at 38400 baud");
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);

    EXPECT_FALSE(PanelShown(panelConnect));
    ExpectConnected(19200);
    EXPECT_EQ(StatusLine(), StateLine());
    EXPECT_EQ(EchoCheck(connection.comPort), 1);
}

TEST_F(LinkStateAfterLoss, DiscardOfAnUnansweredStartUpStaysNotConnected) {
    LinkedEmulator emulator(link_, 115200);
    ASSERT_TRUE(emulator.ready());
    StartUpOnLink();  // the settings' 19200 baud: the sensor does not understand
    ASSERT_TRUE(PanelShown(panelConnect));
    const std::string notConnected = "Not connected - " + link_ + ": no answer at 19200 baud";
    EXPECT_EQ(StateLine(), notConnected);

    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 2);
    Click(panelConnect, CONNECT_CBTNTryToConnect);
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);

    EXPECT_EQ(StateLine(), notConnected);
    EXPECT_EQ(StatusLine(), notConnected);
    ExpectSensorCommandsDimmed(true);
}

}  // namespace
