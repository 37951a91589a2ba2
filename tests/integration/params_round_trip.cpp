// Every word the sensor can hold survives GET then SEND, after RUN and after a
// recording, in both layouts; only the clamps of the display change a word. Also: the
// panel and the block always use the same layout.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/startup.h"
#include "connect/handshake.h"
#include "display/gui.h"
#include "link/identification.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

constexpr std::array<uint16_t, 5> kWords = {0, 1, 0x7FFF, 0x8000, 0xFFFF};
constexpr std::array<uint32_t, 5> kLongs = {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 1};

// What SEND gives back for each of kWords, word by word. kR stands for positionRange,
// kSame for the word as it came; kPower for Power as GET showed it, also after RUN showed
// the live light power on its slider while the power mode is 1.
constexpr int kR = -1;
constexpr int kSame = -2;
constexpr int kPower = -3;
using Expected = std::array<int, 5>;
// Power as GET shows it (above 1000: 500).
constexpr std::array<uint16_t, 5> kShownPower = {0, 1, 500, 500, 500};
constexpr Expected kAsItCame = {kSame, kSame, kSame, kSame, kSame};

struct Layout {
    const char* name;
    lt::sensor::SensorConfig (*config)();
    std::array<Expected, 15> para0;
    std::array<Expected, 11> para1;  // then the two 32-bit words, always as they came
};

const Layout kLayouts[] = {
    {"standard",
     lt::sensor::SensorConfig::Standard,
     {{
         {0, kPower, kPower, kPower, kPower},  // Power (above 1000: 500)
         {0, 1, 1, 1, 1},                      // Power-Mode
         {0, 1, 1, 1, 1},                      // Polarity
         {0, 1, 4, 4, 4},                      // Eval-Mode
         {0, 1, 1, 1, 1},                      // Eval-Begin
         {256, 1, kR, kR, kR},                 // Eval-End
         kAsItCame,                            // Teach-Value
         {1, 1, kR, kR, kR},                   // Upper-Tolerance
         {1, 1, kSame, kSame, kSame},          // Lower-Tolerance
         {0, 1, 256, 256, 256},                // Average
         {0, 1, 0, 0, 0},                      // Trigger-Mode
         {0, 1, 0, 0, 0},                      // Analog-Out-Mode
         kAsItCame,                            // CCD-OP-Mode
         {0, 1, 3, 3, 3},                      // Hardware-Mode
         {10, 10, 950, 950, 950},              // Video-Threshold
     }},
     {{
         kAsItCame,        // Trigger-Threshold
         {0, 1, 0, 0, 0},  // RS-232-Mode
         {0, 1, 1, 1, 1},  // RS-232-Baudrate
         {0, 1, 0, 0, 0},  // Analog-Zoom-Mode
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
     }}},
    {"CL",
     lt::sensor::SensorConfig::Cl,
     {{
         {0, kPower, kPower, kPower, kPower},  // Power
         {0, 1, 1, 1, 1},                      // Power-Mode
         {0, 1, 1, 1, 1},                      // Polarity
         {0, 1, 4, 4, 4},                      // Eval-Mode
         {0, 1, 1, 1, 1},                      // Eval-Begin
         {1, 1, kR, kR, kR},                   // Eval-End
         kAsItCame,                            // Teach-Value
         {0, 1, kR, kR, kR},                   // Upper-Tolerance
         {1, 1, kSame, kSame, kSame},          // Lower-Tolerance
         {0, 1, 256, 256, 256},                // Average
         {0, 1, 0, 0, 0},                      // Trigger-Mode
         {0, 1, 0, 0, 0},                      // Analog-Out-Mode
         {0, 1, 0, 0, 0},                      // Analog-Zoom-Mode
         {10, 10, 950, 950, 950},              // Video-Threshold
         kAsItCame,                            // Para15
     }},
     {{
         kAsItCame,        // Trigger-Threshold
         {0, 1, 0, 0, 0},  // RS-232-Mode
         {0, 1, 1, 1, 1},  // RS-232-Baudrate
         kAsItCame,        // Para4
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
         kAsItCame,
     }}},
};

uint16_t Low(uint32_t v) {
    return static_cast<uint16_t>(v);
}
uint16_t High(uint32_t v) {
    return static_cast<uint16_t>(v >> 16);
}

class ParamsRoundTrip : public RecorderTest {
  protected:
    // The payloads of the RAM writes since the last look, PARA0 first.
    std::array<std::vector<uint16_t>, 2> SentPayloads() {
        std::array<std::vector<uint16_t>, 2> payloads;
        for (const auto& f : TakeSensorFrames()) {
            const auto command = static_cast<uint16_t>((f[2] << 8) | f[3]);
            const auto argument = static_cast<uint16_t>((f[4] << 8) | f[5]);
            if (command != CMD_WRITE_RAM || argument > 1) continue;
            auto& words = payloads[argument];
            words.clear();
            for (int i = 0; i < 15; ++i)
                words.push_back(static_cast<uint16_t>((f[6 + 2 * i] << 8) | f[7 + 2 * i]));
        }
        return payloads;
    }

    void RunForAWhile() {
        const uint64_t until = runCycleCount + 5;
        const double limit = Timer() + 20.0;
        When([until, limit] { return runCycleCount >= until || Timer() > limit; },
             [] {
                 CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
                 CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
             });
        CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT);
    }

    // A few rows in whatever RS-232 mode the sensor's words left on the panel; modes
    // that wait for the sensor's own frames are stopped after a while.
    void RecordAFewRows() {
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 0.01);
        SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, 3);
        const double limit = Timer() + 2.0;
        When([limit] { return SamplesTaken() >= 3 || Timer() > limit; }, PressStop);
        std::filesystem::remove(RecordFile());
        PressStart();
        EXPECT_NE(StatusLine().find("Data-Recorder"), std::string::npos) << StatusLine();
    }

    // Sends to RAM and compares both payloads with what the case expects.
    void ExpectSendGivesBack(const Layout& layout, int c, uint16_t power, const char* after) {
        SCOPED_TRACE(after);
        TakeSensorFrames();
        CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
        const auto expected = [&](int rule) -> uint16_t {
            if (rule == kR) return positionRange;
            if (rule == kSame) return kWords[c];
            if (rule == kPower) return power;
            return static_cast<uint16_t>(rule);
        };
        std::vector<uint16_t> para0, para1;
        for (const Expected& e : layout.para0) para0.push_back(expected(e[c]));
        for (const Expected& e : layout.para1) para1.push_back(expected(e[c]));
        para1.insert(para1.end(),
                     {Low(kLongs[c]), High(kLongs[c]), Low(kLongs[c]), High(kLongs[c])});
        const auto sent = SentPayloads();
        EXPECT_EQ(sent[0], para0);
        EXPECT_EQ(sent[1], para1);
    }
};

TEST_F(ParamsRoundTrip, GetThenSendKeepsEveryWordButTheClampedOnes) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Start(layout.config());
        ASSERT_EQ(ConnectAndIdentify(connection.comPort), 0);
        for (int c = 0; c < static_cast<int>(kWords.size()); ++c) {
            SCOPED_TRACE("word " + std::to_string(kWords[c]));
            Sensor().ram(0).fill(kWords[c]);
            Sensor().ram(1).fill(kWords[c]);
            Sensor().ram(1)[11] = Sensor().ram(1)[13] = Low(kLongs[c]);
            Sensor().ram(1)[12] = Sensor().ram(1)[14] = High(kLongs[c]);
            // Recorder frames a sensor in RS-232 mode 1 sent on its own before are no
            // answer to GET.
            Pump(0.2);
            FlushInQ(connection.comPort);
            SelectTransferTarget(kTargetRam);
            CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);

            // A recording before any RUN: its samples carry no light power, and the
            // one of start-up (0) must not replace the Power GET showed.
            lightPower = 0;
            RecordAFewRows();
            ExpectSendGivesBack(layout, c, kShownPower[c], "after a recording");

            RunForAWhile();
            ExpectSendGivesBack(layout, c, kShownPower[c], "after RUN");
            RecordAFewRows();
            ExpectSendGivesBack(layout, c, kShownPower[c], "after RUN and a recording");
        }
        DiscardAllPanels();
        CloseCom(connection.comPort);
    }
}

// A CL model the catalogue does not know: no sensor class, but the CL layout by its
// model code. What the panel shows and the user edits is what SEND packs.
TEST_F(ParamsRoundTrip, SendPacksThePanelOfAnUnlistedClModel) {
    lt::sensor::SensorConfig config = lt::sensor::SensorConfig::Cl();
    config.modelCode = 20001;
    Start(config);
    ConnectAndIdentify(connection.comPort);
    ASSERT_EQ(modelCode, 20001);
    ASSERT_EQ(sensorClass, 0);
    SelectTransferTarget(kTargetRam);
    CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);

    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 777);
    SetCtrlVal(panelPara2, PARA2_SLIDEVideoThreshold, 300);
    TakeSensorFrames();
    CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
    const auto sent = SentPayloads();
    ASSERT_EQ(sent[0].size(), 15u);
    EXPECT_EQ(sent[0][para0::kTeachValue], 777);
    EXPECT_EQ(sent[0][para0::kClVideoThreshold], 300);
    EXPECT_EQ(Sensor().ram(0)[para0::kTeachValue], 777);
}

}  // namespace
}  // namespace lt::testing
