// The simulated sensor's answers to the PC's commands.
#include <gtest/gtest.h>

#include <string>

#include "sensor/frame_codec.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"

namespace {

using namespace lt::sensor;

// Goes straight into the model's frame handler, with no serial line between. The time is a
// parameter and defaults to 1.0, so two calls that pass the same `now` see the object at the same
// place; an empty result means the sensor did not answer.
std::vector<uint8_t> Ask(SensorModel& s, uint16_t command, uint16_t arg = 0,
                         const Block& payload = {}, double now = 1.0) {
    return s.handleFrame(MakeCommandFrame(command, arg, payload), now);
}

// Payload word i of an ordinary reply (bytes 6 + 2i), as the PC decodes it.
uint16_t Payload(const std::vector<uint8_t>& reply, int i) {
    // Reply word 0 lies at bytes 4 and 5, in front of the payload, so payload word i is reply word
    // i + 1. Payload word 14, the last one, sits at bytes 34 and 35 of a 36-byte reply.
    return ReplyWord(reply, i + 1);
}

// One preset and what its two identification replies must carry. The series is compared with the
// first eight characters of the firmware text, the numbers with words of the hardware reply.
struct Identity {
    const char* preset;
    const char* series;
    uint16_t family;
    uint16_t positionRange;
    uint16_t firmware;
    uint16_t modelCode;
    uint16_t videoRangeCode;
};

class Identification : public ::testing::TestWithParam<Identity> {};

TEST_P(Identification, FirmwareTextAndHardwareInformation) {
    const Identity id = GetParam();
    SensorConfig config;
    ASSERT_TRUE(SensorConfig::FromName(id.preset, config));
    SensorModel s(config);

    const std::vector<uint8_t> text = Ask(s, kCmdFirmwareInfo);
    // This reply is longer than the ordinary 36 bytes. The size check is an ASSERT because the
    // next line reads eight bytes from the start.
    ASSERT_GE(text.size(), 72u);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 8), id.series);

    const std::vector<uint8_t> info = Ask(s, kCmdHardwareInfo);
    ASSERT_EQ(info.size(), 36u);
    EXPECT_EQ(WordAt(info, 0), 0x00AA);
    EXPECT_EQ(ReplyKind(info), 10);
    // WordAt takes byte offsets, not word numbers: 4 is the first word behind the header, and 20,
    // 22 and 24 are three neighbouring words.
    EXPECT_EQ(WordAt(info, 4), id.family);
    EXPECT_EQ(WordAt(info, 12), id.positionRange);
    EXPECT_EQ(WordAt(info, 20), id.firmware);
    EXPECT_EQ(WordAt(info, 22), id.modelCode);
    EXPECT_EQ(WordAt(info, 24), id.videoRangeCode);
}

// "foreign" differs from "standard" only in the series text and "oldfw" only in firmware 309
// instead of 314, so each isolates one reason to tell sensors apart. The preset also becomes the
// test's name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Presets, Identification,
                         ::testing::Values(Identity{"standard", "T-VEK-LT", 1, 4096, 314, 80, 1024},
                                           Identity{"cl", "T-VEK-LT", 4, 2048, 314, 20050, 256},
                                           Identity{"hs", "T-VEK-LT", 4, 2048, 314, 55, 1024},
                                           Identity{"foreign", "T-VEK-TB", 1, 4096, 314, 80, 1024},
                                           Identity{"oldfw", "T-VEK-LT", 1, 4096, 309, 80, 1024}),
                         [](const auto& info) { return std::string(info.param.preset); });

TEST(SensorModel, UnknownPresetIsRefused) {
    SensorConfig config;
    EXPECT_FALSE(SensorConfig::FromName("lt-9000", config));
}

TEST(SensorModel, EchoReturnsThePayloadBehindSync) {
    SensorModel s(SensorConfig::Standard());
    Block payload{};
    // Fifteen different values, 100 to 114, so that a payload shifted by a word cannot pass.
    for (int i = 0; i < 15; ++i) payload[i] = static_cast<uint16_t>(100 + i);
    const std::vector<uint8_t> r = Ask(s, kCmdEcho, 0, payload);
    ASSERT_EQ(r.size(), 36u);
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(r[1], 0xAA);
    EXPECT_EQ(ReplyKind(r), kCmdEcho);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Payload(r, i), 100 + i);
}

TEST(SensorModel, RamAndEepromBlocksAreSeparate) {
    SensorModel s(SensorConfig::Standard());
    Block block{};
    // The words differ in the high byte and share the low byte 7 (word 14 is 0x0E07), so swapped
    // bytes or shifted words show up.
    for (int i = 0; i < 15; ++i) block[i] = static_cast<uint16_t>(0x0100 * i + 7);
    // Writes answer with the block they stored.
    const std::vector<uint8_t> w = Ask(s, kCmdWriteRam, 1, block);
    EXPECT_EQ(ReplyKind(w), kCmdWriteRam);
    EXPECT_EQ(ReplyWord(w, 0), 1);
    EXPECT_EQ(Payload(w, 14), block[14]);
    EXPECT_EQ(s.ram(1), block);
    // The RAM write must not reach the EEPROM block of the same number, which still holds the
    // preset's values.
    EXPECT_EQ(s.eeprom(1), SensorConfig::Standard().para1);

    const std::vector<uint8_t> ram = Ask(s, kCmdReadRam, 1);
    const std::vector<uint8_t> eeprom = Ask(s, kCmdReadEeprom, 1);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Payload(ram, i), block[i]);
        EXPECT_EQ(Payload(eeprom, i), SensorConfig::Standard().para1[i]);
    }
    // The other direction, on block 0: an EEPROM write leaves the parameters in force in RAM
    // alone.
    Ask(s, kCmdWriteEeprom, 0, block);
    EXPECT_EQ(s.eeprom(0), block);
    EXPECT_EQ(s.ram(0), SensorConfig::Standard().para0);
    // Block numbers other than 0 and 1 are not answered.
    EXPECT_TRUE(Ask(s, kCmdReadRam, 2).empty());
}

// Word 3 of parameter block 0 selects the value: 0 the left edge, 1 the right edge, 2 the width
// between them. Each mode is checked at eleven moments of the object's movement, from 0 to 3.7.
TEST(SensorModel, MeasurementFrameFollowsTheParameters) {
    SensorModel s(SensorConfig::Standard());
    const uint16_t range = s.config().positionRange;
    for (uint16_t mode : {0, 1, 2}) {
        // Starts from the block in force, since a write replaces all 15 words and the window and
        // teach value must survive the change of mode.
        Block p0 = s.ram(0);
        p0[3] = mode;
        Ask(s, kCmdWriteRam, 0, p0);
        for (double t = 0.0; t < 4.0; t += 0.37) {
            const std::vector<uint8_t> r = Ask(s, kCmdMeasure, 0, {}, t);
            ASSERT_EQ(r.size(), 36u);
            ASSERT_EQ(ReplyKind(r), kCmdMeasure);
            const uint16_t left = ReplyWord(r, 0), right = ReplyWord(r, 1);
            const uint16_t value = ReplyWord(r, 2), count = ReplyWord(r, 7);
            SCOPED_TRACE(testing::Message() << "mode " << mode << " t " << t);
            // The whole line is the window and the object lies inside it.
            ASSERT_EQ(count, 2);
            EXPECT_LT(left, right);
            EXPECT_LE(right, range);
            // With edges at 1000 and 1500 the three modes would give 1000, 1500 and 500. The cast
            // is needed because the subtraction is done in int, which braces do not narrow.
            const uint16_t expected[] = {left, right, static_cast<uint16_t>(right - left)};
            EXPECT_EQ(value, expected[mode]);
            EXPECT_EQ(ReplyWord(r, 5), s.ram(0)[6]);  // teach value in force
            // The extremes take in the sample of the same reply, so the bounds already hold on the
            // first frame.
            EXPECT_GE(ReplyWord(r, 11), value);       // maximum
            EXPECT_LE(ReplyWord(r, 12), value);       // minimum
        }
    }
}

TEST(SensorModel, ObjectMovesSmoothly) {
    SensorModel s(SensorConfig::Standard());
    uint16_t last = ReplyWord(Ask(s, kCmdMeasure, 0, {}, 0.0), 0);
    // Without this flag an object that stands still would pass the check on step size.
    bool moved = false;
    for (double t = 0.01; t < 4.0; t += 0.01) {
        const uint16_t left = ReplyWord(Ask(s, kCmdMeasure, 0, {}, t), 0);
        // Both operands are promoted to int, so a step to the left gives a small negative
        // difference and not a wrapped 16-bit value.
        EXPECT_LT(std::abs(left - last), 40) << t;
        moved = moved || left != last;
        last = left;
    }
    EXPECT_TRUE(moved);
}

TEST(SensorModel, NarrowWindowSeesOneEdgeOrNone) {
    SensorModel s(SensorConfig::Standard());
    Block p0 = s.ram(0);
    // Words 4 and 5 of block 0 are the window's two ends.
    p0[4] = 1;
    p0[5] = 2;  // no object ever reaches positions 1 and 2
    Ask(s, kCmdWriteRam, 0, p0);
    const std::vector<uint8_t> r = Ask(s, kCmdMeasure);
    // A window without an edge is still answered: the count is 0, and so is the value.
    EXPECT_EQ(ReplyWord(r, 7), 0);
    EXPECT_EQ(ReplyWord(r, 2), 0);
}

TEST(SensorModel, TeachTakesThePayloadAndTheMeasuredValue) {
    SensorModel s(SensorConfig::Standard());
    Block p0 = s.ram(0);
    p0[3] = 0;  // left edge
    p0[7] = 33;
    // Teach and the measurement below use the same time, 2.0, so the object has not moved between
    // them and the values can be compared exactly.
    const std::vector<uint8_t> r = Ask(s, kCmdTeach, 0, p0, 2.0);
    ASSERT_EQ(ReplyKind(r), kCmdTeach);
    const uint16_t measured = ReplyWord(Ask(s, kCmdMeasure, 0, {}, 2.0), 2);
    // Word 6 is overwritten with the measured value, whatever the payload held there; the other
    // words are taken over, as the 33 in word 7 shows. The reply carries the block after this
    // replacement.
    EXPECT_EQ(s.ram(0)[6], measured);
    EXPECT_EQ(s.ram(0)[7], 33);
    EXPECT_EQ(Payload(r, 6), measured);
    EXPECT_EQ(s.teachCount(), 1);
}

TEST(SensorModel, ResetMaxMinStartsFromTheCurrentValue) {
    SensorModel s(SensorConfig::Standard());
    for (double t = 0; t < 4.0; t += 0.1) Ask(s, kCmdMeasure, 0, {}, t);
    // The sweep must have pulled the extremes apart first; otherwise their being equal after the
    // reset would prove nothing.
    ASSERT_GT(s.maxValue(), s.minValue());
    EXPECT_EQ(ReplyKind(Ask(s, kCmdResetMaxMin, 0, {}, 5.0)), kCmdResetMaxMin);
    EXPECT_EQ(s.maxValue(), s.minValue());
    EXPECT_EQ(s.maxMinResets(), 1);
}

// These replies have no sync word or kind, just 64 data words. The command's argument is the
// offset of the first word, so 0, 64, 128 and 192 together cover 256 words. Payload word 0 picks
// the source, 0 being the video profile.
TEST(SensorModel, DataBlocksAreRaw128Bytes) {
    SensorConfig config = SensorConfig::Standard();
    SensorModel s(config);
    const auto profile = s.videoProfile(1.0);
    for (uint16_t source : {0, 1}) {
        for (uint16_t offset : {0, 64, 128, 192}) {
            Block payload{};
            payload[0] = source;
            const std::vector<uint8_t> r = Ask(s, kCmdDataBlock, offset, payload, 1.0);
            ASSERT_EQ(r.size(), 128u);
            if (source == 0) {
                // For offset 64, bytes 6 and 7 of the reply (i = 3) must be profile word 67.
                for (int i = 0; i < 64; ++i) EXPECT_EQ(WordAt(r, 2 * i), profile[offset + i]);
            }
        }
    }
    // The profile is bright outside the object and dark inside it, within full scale.
    uint16_t lo = 0xFFFF, hi = 0;
    for (uint16_t v : profile) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // 1024 is the standard preset's video range, so 1023 is the highest value allowed.
    EXPECT_LT(hi, 1024);
    EXPECT_LT(lo, hi / 4);
    // The trigger buffer holds measurement values.
    const auto buffer = s.triggerBuffer(1.0);
    // Entry 255 is the value at the moment asked for, equal to what a measurement at that time
    // reports.
    EXPECT_EQ(buffer[255], ReplyWord(Ask(s, kCmdMeasure, 0, {}, 1.0), 2));
}

TEST(SensorModel, XFlashKeepsTheWrittenTable) {
    SensorModel s(SensorConfig::Standard());
    Block clear{};
    clear.fill(0x00AA);
    EXPECT_EQ(ReplyKind(Ask(s, kCmdClearXFlash, 0, clear)), kCmdClearXFlash);
    EXPECT_EQ(s.xflashClears(), 1);

    Block write{};
    write[0] = 3;  // page
    for (int k = 0; k < 8; ++k) write[1 + k] = static_cast<uint16_t>(1000 + k);
    const std::vector<uint8_t> r = Ask(s, kCmdWriteXFlash, 16, write);
    EXPECT_EQ(ReplyKind(r), kCmdWriteXFlash);
    EXPECT_EQ(Payload(r, 0), 16);  // offset, then page: what the PC checks
    EXPECT_EQ(Payload(r, 1), 3);
    // Offset 16 of page 3 lands at word 272 of the table, so this page starts at word 256. The
    // eight words fill 272 to 279; the neighbours on both sides must keep the erased value 0xFFFF.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(s.xflash()[272 + k], 1000 + k);
    EXPECT_EQ(s.xflash()[271], 0xFFFF);
    EXPECT_EQ(s.xflash()[280], 0xFFFF);

    write[0] = 10;  // no such page: answered, nothing written
    EXPECT_EQ(ReplyKind(Ask(s, kCmdWriteXFlash, 0, write)), kCmdWriteXFlash);
    // The count is still the one from page 3: a refused page does not add to it, although its
    // reply looks like that of a successful write.
    EXPECT_EQ(s.xflashWrites(), 1);
}

TEST(SensorModel, RecorderSampleCarriesValueEdgesAndCount) {
    SensorModel s(SensorConfig::Standard());
    // Both requests use time 1.5, so the sample must repeat the measurement's words in its own
    // order: value first, then the left and right edges, words 3 and 4 unchanged, and the edge
    // count from word 7.
    const std::vector<uint8_t> m = Ask(s, kCmdMeasure, 0, {}, 1.5);
    const std::vector<uint8_t> r = Ask(s, kCmdRecorderSample, 0, {}, 1.5);
    ASSERT_EQ(ReplyKind(r), kCmdRecorderSample);
    EXPECT_EQ(ReplyWord(r, 0), ReplyWord(m, 2));
    EXPECT_EQ(ReplyWord(r, 1), ReplyWord(m, 0));
    EXPECT_EQ(ReplyWord(r, 2), ReplyWord(m, 1));
    EXPECT_EQ(ReplyWord(r, 3), ReplyWord(m, 3));
    EXPECT_EQ(ReplyWord(r, 4), ReplyWord(m, 4));
    EXPECT_EQ(ReplyWord(r, 5), ReplyWord(m, 7));
}

TEST(SensorModel, DummyAndUnknownCommandsAreNotAnswered) {
    SensorModel s(SensorConfig::Standard());
    EXPECT_TRUE(Ask(s, kCmdDummy).empty());
    EXPECT_TRUE(Ask(s, 77).empty());
    // Frames without an answer are still recorded, in the order they arrived.
    EXPECT_EQ(s.receivedFrames().size(), 2u);
    EXPECT_EQ(s.receivedFrames()[1].bytes, MakeCommandFrame(77, 0));
}

// RS-232 modes 1 and 3: recorder frames of kind 19 arrive without a request.
class OwnFrames : public ::testing::TestWithParam<int> {};

// The mode is word 1 of parameter block 1. The two periods differ so that the number of frames
// tells which one drives a mode.
TEST_P(OwnFrames, SentOnlyInModesOneAndThree) {
    const int mode = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.triggerPeriod = 0.1;
    config.streamPeriod = 0.05;
    SimulatedLine line(config);
    Block para1 = line.sensor().ram(1);
    para1[1] = static_cast<uint16_t>(mode);
    // The reply to the write is taken off the line here, so what is read next holds only frames
    // the sensor sent by itself.
    Transact(line, MakeCommandFrame(kCmdWriteRam, 1, para1), 0.0, 0.05);
    const std::vector<uint8_t> got = line.pcRead(1.05);
    // One second passes between 0.05 and 1.05: mode 1 sends every 0.1 (10 frames), mode 3 every
    // 0.05 (20 frames), and modes 0 and 2 send none.
    const size_t expected = mode == 1 ? 10 : mode == 3 ? 20 : 0;
    ASSERT_EQ(got.size(), expected * 36);
    for (size_t i = 0; i < got.size(); i += 36) {
        EXPECT_EQ(ReplyKind(std::vector<uint8_t>(got.begin() + i, got.end())),
                  kKindRecorderUnsolicited);
    }
    // Back to mode 0: the stream ends.
    para1[1] = 0;
    Transact(line, MakeCommandFrame(kCmdWriteRam, 1, para1), 2.0, 2.1);
    // Discards what was sent up to the switch, so the read up to 5.0 sees only what mode 0 would
    // send.
    line.pcRead(2.2);
    EXPECT_TRUE(line.pcRead(5.0).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, OwnFrames, ::testing::Values(0, 1, 2, 3));

}  // namespace
