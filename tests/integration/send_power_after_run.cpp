// The Power slider during and after RUN in automatic light power (Power-Mode 1): it shows
// the sensor's regulated power, and SEND, teach and file saves still take the Power the
// user set or last read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "connect/handshake.h"
#include "display/gui.h"
#include "link/com232.h"
#include "params/parameter_controls.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {
namespace {

constexpr uint16_t kSetPower = 400;  // the sensor regulates around 500

class SendPowerAfterRun : public AppFixture {
  protected:
    void SetUp() override {
        openPortInSetUp = false;
        AppFixture::SetUp();
        lt::sensor::SensorConfig config = lt::sensor::SensorConfig::Standard();
        config.para0[para0::kPower] = kSetPower;
        config.para0[para0::kPowerMode] = 1;
        StartProgram(config);
        ConnectAndIdentify(connection.comPort);
        ClearPopups();
    }

    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    static void PressStop() {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
    }

    // RUN until the slider shows a live power other than the one it showed; `during` runs
    // then, from inside the loop, and STOP follows a few cycles later.
    void RunUntilLivePower(std::function<void()> during = [] {}) {
        const int before = Slider();
        const double limit = Timer() + 30.0;
        When([before, limit] { return Slider() != before || Timer() > limit; },
             [this, during] {
                 during();
                 const uint64_t until = runCycleCount + 3;
                 When([until] { return runCycleCount >= until; }, PressStop);
             });
        CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
        ASSERT_NE(Slider(), before) << "the slider shows the regulated power";
    }

    static int Slider() { return CtrlInt(panelPara2, PARA2_SLIDEpower); }

    // Power in the last PARA0 written to the sensor's RAM.
    uint16_t PowerSent() {
        for (auto it = Sensor().receivedFrames().rbegin(); it != Sensor().receivedFrames().rend();
             ++it) {
            const auto& b = it->bytes;
            if (b[3] == CMD_WRITE_RAM && b[5] == 0) return static_cast<uint16_t>(b[6] << 8 | b[7]);
        }
        return 0;
    }

    static void Send() { CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT); }
};

TEST_F(SendPowerAfterRun, SendTakesTheSetPowerNotTheLiveReading) {
    struct Case {
        const char* when;
        bool duringRun;
    };
    for (const Case c : {Case{"after RUN", false}, Case{"during RUN", true}}) {
        SCOPED_TRACE(c.when);
        Sensor().clearReceivedFrames();
        Sensor().ram(0)[para0::kPower] = 0;
        SelectTransferTarget(kTargetRam);
        RunUntilLivePower(c.duringRun ? std::function<void()>(Send) : [] {});
        const int live = Slider();
        if (!c.duringRun) Send();

        EXPECT_EQ(PowerSent(), kSetPower);
        EXPECT_EQ(Sensor().ram(0)[para0::kPower], kSetPower);
        EXPECT_EQ(parameterSet.std0[para0::kPower], kSetPower);
        if (!c.duringRun) {
            EXPECT_EQ(Slider(), live) << "the live display stays";
        }
    }
}

TEST_F(SendPowerAfterRun, AFileSavedAfterRunHoldsTheSetPower) {
    RunUntilLivePower();
    SelectTransferTarget(kTargetFile);
    const std::string path = TempDir() + "/power.ini";
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, path});
    Send();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nPower = " + std::to_string(kSetPower) + "\r\n"), std::string::npos)
        << text.str();
}

// What the user does to the slider or the blocks after RUN counts again.
TEST_F(SendPowerAfterRun, TheUsersOwnPowerAndAGetReplaceTheSetPower) {
    RunUntilLivePower();
    Choose(panelPara2, PARA2_DROPpowermode, 0);
    EXPECT_EQ(Slider(), kSetPower) << "the movable slider shows what would be sent";
    SetCtrlVal(panelPara2, PARA2_SLIDEpower, 650);
    CC_SLIDEpower(panelPara2, PARA2_SLIDEpower, EVENT_COMMIT);
    Send();
    EXPECT_EQ(PowerSent(), 650);

    // Automatic power again, RUN, then the blocks read back: the read Power is the set one.
    Choose(panelPara2, PARA2_DROPpowermode, 1);
    Send();
    Sensor().ram(0)[para0::kPower] = 300;
    RunUntilLivePower();
    CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);
    EXPECT_EQ(Slider(), 300);
    Send();
    EXPECT_EQ(PowerSent(), 300);
}

}  // namespace
}  // namespace lt::testing
