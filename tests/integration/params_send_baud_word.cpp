// SEND and the sensor's own baud word (PARA1 "RS-232-Baudrate"): a parameter file's word
// reaches the sensor only when the user says so; the word a baud-rate change gave the
// sensor is the one SEND keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "connect/handshake.h"
#include "link/com232.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

constexpr int kBaud = para1::kRs232Baudrate;

class SendBaudWord : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ConnectAndIdentify(connection.comPort);  // the sensor holds baud word 1
        ClearPopups();
    }

    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    // GET from a file whose PARA1 holds `baudWord`.
    void GetFileWithBaudWord(int baudWord) {
        const std::string path = TempDir() + "/other.ini";
        std::ofstream(path, std::ios::binary)
            << "[PARA1]\r\nRS-232-Baudrate = " << baudWord << "\r\n";
        SelectTransferTarget(kTargetFile);
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);
        ASSERT_EQ(parameterSet.std1.word[kBaud], baudWord);
        ClearPopups();
    }

    static void SendTo(uint16_t target) {
        SelectTransferTarget(target);
        CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
    }

    static int Questions() {
        int count = 0;
        for (const PopupRecord& r : PopupLog()) count += r.kind == "confirm" ? 1 : 0;
        return count;
    }
};

TEST_F(SendBaudWord, AFilesWordGoesOutOnlyWhenTheUserSaysYes) {
    struct Case {
        uint16_t target;
        int answer;
        uint16_t sensorHolds;
        const char* status;
    };
    const Case cases[] = {
        {kTargetRam, 0, 1, "Transmission successful - sensor's 19200 baud kept"},
        {kTargetEeprom, 0, 1, "Transmission successful - sensor's 19200 baud kept"},
        {kTargetRam, 1, 3, "Transmission successful - file's 57600 baud sent"},
        {kTargetEeprom, 1, 3, "Transmission successful - file's 57600 baud sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " answered " + std::to_string(c.answer));
        Sensor().ram(1)[kBaud] = Sensor().eeprom(1)[kBaud] = 1;
        ConnectAndIdentify(connection.comPort);  // the sensor's word as it holds it now
        GetFileWithBaudWord(3);
        QueuePopupAnswer({c.answer, {}});
        SendTo(c.target);
        EXPECT_EQ(Questions(), 1);
        const auto& block = c.target == kTargetRam ? Sensor().ram(1) : Sensor().eeprom(1);
        EXPECT_EQ(block[kBaud], c.sensorHolds);
        EXPECT_EQ(parameterSet.std1.word[kBaud], c.sensorHolds) << "the blocks hold what was sent";
        EXPECT_EQ(StatusLine(), c.status);
        EXPECT_EQ(connection.baudIndex, 1) << "the port's rate is another matter";
    }
}

TEST_F(SendBaudWord, TheWordOfABaudRateChangeIsKeptWithoutAQuestion) {
    Click(panelMain, MAIN_TOGGBTNConnect);
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
    Click(panelConnect, CONNECT_CBTNChangeBaudRate);
    ASSERT_EQ(StatusLine(), "Baudrate-change OK!");
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
    // The ring shows another rate than the sensor's word from now on: SEND does not follow it.
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 0);
    SendTo(kTargetEeprom);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(Sensor().eeprom(1)[kBaud], 4);
    EXPECT_EQ(StatusLine(), "Transmission successful - Line Ok!");
}

}  // namespace
