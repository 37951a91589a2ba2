// What RAM and EEPROM hold as the program last sent or read them, and the main panel's
// note when they differ: after identification, SEND, GET, teach and a lost reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connect/handshake.h"
#include "link/com232.h"
#include "link/identification.h"
#include "params/held_blocks.h"
#include "params/send_get.h"
#include "params/teach.h"
#include "sensor/simulated_line.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Follows the program's record of what the sensor's RAM and EEPROM hold and checks the count of
// differing values together with the note on the main panel. Each test starts identified with the
// watch switched on, then acts as a user would: it changes a control, picks a target and presses a
// button. The count is 0 when both memories are known to agree, positive when they differ, and -1
// when the contents of one are not known; the note shows only for a positive count.
class HeldBlocks : public AppFixture {
  protected:
    // The watch has to be on before connecting, since it is identification that reads EEPROM for
    // the comparison.
    void SetUp() override {
        AppFixture::SetUp();
        WatchRamAgainstEeprom(true);
        ConnectAndIdentify(connection.comPort);
    }
    // Switched off again so that the setting does not carry over into tests of other fixtures.
    void TearDown() override {
        WatchRamAgainstEeprom(false);
        AppFixture::TearDown();
    }
    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    // A hidden note counts as an empty text, whatever its label still holds.
    static std::string Note() {
        if (!Shown(panelMain, MAIN_RamEepromNote)) return "";
        std::string text;
        GetCtrlAttribute(panelMain, MAIN_RamEepromNote, ATTR_LABEL_TEXT, &text);
        return text;
    }
    // The choice stays in force until the next call, so a later Send or Get may leave it out.
    static void Target(int target) { SelectTransferTarget(static_cast<uint16_t>(target)); }
    static void Send() { CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT); }
    static void Get() { CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT); }
    // Changes the control only; the sensor gets the value with the next Send.
    static void SetTeach(int value) { SetCtrlVal(panelPara2, PARA2_NEDITTeach, value); }
};

TEST_F(HeldBlocks, IdentificationReadsEepromQuietlyAndBothAgree) {
    EXPECT_EQ(RamEepromDifferences(), 0);
    EXPECT_EQ(Note(), "");
    EXPECT_EQ(StatusLine(), firmwareText) << "the status line keeps the sensor's text";
    EXPECT_EQ(Sensor().eeprom(0), Sensor().ram(0));
}

TEST_F(HeldBlocks, TheNoteFollowsWhatRamAndEepromHold) {
    // Word 6 of block 0 is the teach value, noted before any step can change it.
    const uint16_t eepromTeach = Sensor().eeprom(0)[6];
    struct Step {
        const char* what;
        std::function<void()> act;
        int differences;
        const char* note;
    };
    const char* kOne = "RAM differs from EEPROM: 1 value. SEND to EEPROM keeps them.";
    const char* kTwo = "RAM differs from EEPROM: 2 values. SEND to EEPROM keeps them.";
    // Each step starts from the state the one before left, so their order matters. Teach and power
    // sent to RAM make two differences; GET from EEPROM refills the panels but not RAM, so two
    // remain until those panels are sent to RAM.
    const std::vector<Step> steps = {
        {"a value sent to RAM", [] { SetTeach(700), Target(kTargetRam), Send(); }, 1, kOne},
        {"another one", [] { SetCtrlVal(panelPara2, PARA2_SLIDEpower, 800), Send(); }, 2, kTwo},
        {"GET from EEPROM: RAM still holds them", [] { Target(kTargetEeprom), Get(); }, 2, kTwo},
        {"the panels, now EEPROM's, sent to RAM", [] { Target(kTargetRam), Send(); }, 0, ""},
        {"the teach value of the sensor taken into RAM", [] { Teach(); }, 1, kOne},
        {"SEND to EEPROM", [] { Target(kTargetEeprom), Send(); }, 0, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(RamEepromDifferences(), s.differences);
        EXPECT_EQ(Note(), s.note);
    }
    EXPECT_NE(Sensor().eeprom(0)[6], eepromTeach) << "the teach reached EEPROM at the end";
}

TEST_F(HeldBlocks, ASendWithoutAnswerLeavesRamUnknownAndTheNoteGone) {
    SetTeach(700);
    Target(kTargetRam);
    Send();
    // Shows that the count was known and the note due before the sensor falls silent; otherwise
    // the checks at the end would prove little.
    ASSERT_EQ(RamEepromDifferences(), 1);
    SimulatedSensorLine().faults().silent = true;
    SetTeach(800);
    Send();
    EXPECT_EQ(RamEepromDifferences(), -1) << "the sensor may or may not have taken it";
    EXPECT_EQ(Note(), "");
}

TEST_F(HeldBlocks, ANewConnectionThatFindsNoSensorTakesTheNoteAway) {
    SetTeach(700);
    Target(kTargetRam);
    Send();
    ASSERT_NE(Note(), "");
    // With no answers, identification cannot learn the memories anew, so what was recorded for the
    // earlier connection must be dropped.
    SimulatedSensorLine().faults().silent = true;
    ConnectAndIdentify(connection.comPort);
    EXPECT_EQ(RamEepromDifferences(), -1);
    EXPECT_EQ(Note(), "") << "the note spoke of the sensor that was there";
}

}  // namespace
