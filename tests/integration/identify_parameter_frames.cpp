// Parameter frames: requests and transmissions of one block, byte for byte, and their
// waits and messages.
#include <gtest/gtest.h>

#include <vector>

#include "link/com232.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "sensor/sensor_config.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Runs RequestParameterFrame and TransmitParameterFrame against the simulated sensor and compares
// both ends of the exchange: the bytes the sensor received, and the parameter set, sensor memory
// and status lines left afterwards. The calls block until the exchange is over, so a message shown
// only in between has to be captured from the event pump. Missing, late and wrong replies are
// produced with the fault switches, set before the call.
class ParameterFrames : public AppFixture {
  protected:
    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }
    lt::sensor::FaultSwitches& Faults() { return SimulatedSensorLine().faults(); }
};

TEST_F(ParameterFrames, ReadOfPara0FromEepromIsByteExact) {
    // The two sides start with different values, so the equality checked at the end holds only if
    // the sensor's block really replaced this one.
    parameterSet.std0 = {700, 0, 1, 2, 10, 1000, 400, 50, 60, 4, 1, 2, 0, 1, 30};
    Sensor().eeprom(0) = {600, 1, 0, 1, 5, 900, 450, 40, 45, 8, 0, 1, 0, 3, 40};
    RequestParameterFrame(kTargetEeprom, 0);

    const auto frames = TakeSensorFrames();
    ASSERT_EQ(frames.size(), 1u);
    // A read request carries the current contents of std0 as well: the frame starts its data with
    // the old 700, not the sensor's 600.
    EXPECT_EQ(frames[0],
              CommandBytes(4, 0, {700, 0, 1, 2, 10, 1000, 400, 50, 60, 4, 1, 2, 0, 1, 30}));
    EXPECT_EQ(parameterSet.std0, Sensor().eeprom(0));
    EXPECT_EQ(StatusLine(), "Parameter-frame received! - Line Ok!");
}

TEST_F(ParameterFrames, WriteOfPara1ToRamIsByteExact) {
    // Both 32-bit values have unequal halves, so swapped words would show: 0x00012345 splits into
    // 2345 and 0001, and -2, which is FFFFFFFE, into FFFE and FFFF.
    parameterSet.std1 = {{300, 1, 2, 5, 11, 12, 13, 14, 15, 16, 17}, 0x00012345, -2};
    std::string waiting;
    // The call replaces the waiting message before it returns, so it is read at the moment the
    // sensor has received command 1.
    OnSensorCommand capture(1, [&waiting] { waiting = StatusLine(); });
    TransmitParameterFrame(kTargetRam, 1);

    const auto frames = TakeSensorFrames();
    ASSERT_EQ(frames.size(), 1u);
    // The 32-bit values travel low word first.
    EXPECT_EQ(frames[0], CommandBytes(1, 1,
                                      {300, 1, 2, 5, 11, 12, 13, 14, 15, 16, 17, 0x2345, 0x0001,
                                       0xFFFE, 0xFFFF}));
    EXPECT_EQ(waiting, "Transmit para1 ...");
    EXPECT_EQ(StatusLine(), "Transmission successful - Line Ok!");
    const lt::sensor::Block expected = {300, 1,  2,  5,      11,     12,     13,    14,
                                        15,  16, 17, 0x2345, 0x0001, 0xFFFE, 0xFFFF};
    EXPECT_EQ(Sensor().ram(1), expected);
}

TEST_F(ParameterFrames, CommandsByTargetAndBlock) {
    struct Case {
        bool transmit;
        uint16_t target;
        uint16_t block;
        uint16_t command;
    };
    // The command depends on direction and target, not on the block: RAM is written with 1 and
    // read with 2, EEPROM written with 3 and read with 4.
    const Case cases[] = {
        {false, kTargetRam, 0, 2}, {false, kTargetRam, 1, 2},   {false, kTargetEeprom, 1, 4},
        {true, kTargetRam, 0, 1},  {true, kTargetEeprom, 0, 3}, {true, kTargetEeprom, 1, 3},
    };
    for (const Case& c : cases) {
        if (c.transmit)
            TransmitParameterFrame(c.target, c.block);
        else
            RequestParameterFrame(c.target, c.block);
        const auto frames = TakeSensorFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(FrameCommand(frames[0]), c.command);
        // Byte 5 is the low byte of the block word that follows the command, which is enough for
        // blocks 0 and 1.
        EXPECT_EQ(frames[0][5], c.block);
    }
}

TEST_F(ParameterFrames, FileTargetOnlyShowsTheBlocks) {
    SetStatus("before");
    parameterSet.std0[para0::kPower] = 1500;
    RequestParameterFrame(kTargetFile, 0);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), 500) << "PARA0 does not refresh";
    // The stored 1500 does not survive this call: slider and parameter set both end at 500, still
    // without a frame being sent.
    RequestParameterFrame(kTargetFile, 1);
    EXPECT_TRUE(TakeSensorFrames().empty());
    EXPECT_EQ(StatusLine(), "before");
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), 500);
    EXPECT_EQ(parameterSet.std0[para0::kPower], 500);
}

TEST_F(ParameterFrames, LateOrWrongRepliesAreNotTaken) {
    struct Case {
        const char* name;
        double lateBy;
        bool wrongKind;
    };
    // A delay of 1.6 s falls just beyond the 1.5 s wait; the measurement frame comes in time but
    // is of the wrong kind.
    const Case cases[] = {{"1.6 s late", 1.6, false}, {"measurement frame", 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Faults().lateBy = c.lateBy;
        Faults().wrongKind = c.wrongKind;
        const ParameterBlock before = parameterSet.std0;
        // If the reply were accepted, this 123 would turn up in std0 and break the comparison with
        // the copy.
        Sensor().ram(0)[para0::kPower] = 123;
        const double start = Timer();
        RequestParameterFrame(kTargetRam, 0);
        EXPECT_GE(Timer() - start, 1.5);
        EXPECT_EQ(parameterSet.std0, before);
        EXPECT_EQ(StatusLine(), "Timeout-RS-232...");
        EXPECT_EQ(PopupStatus(), "Timeout-RS-232...");
        // The late reply is due about 0.1 s after the time-out; pumping for 0.5 s lets it arrive
        // here and not in the next case.
        Pump(0.5);
    }
}

TEST_F(ParameterFrames, TransmitTimeOutShowsOnBothStatusLines) {
    Faults().silent = true;
    TransmitParameterFrame(kTargetEeprom, 0);
    EXPECT_EQ(StatusLine(), "Timeout-RS-232...");
    EXPECT_EQ(PopupStatus(), "Timeout-RS-232...");
}

}  // namespace
