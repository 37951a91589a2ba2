// Block transfer of 64-word data: the request, the raw answer and its three outcomes.
#include <gtest/gtest.h>

#include "link/data_block.h"
#include "tests/integration/display_fixture.h"

namespace {

using lt::testing::DisplayTest;

// Drives ReadDataBlock and ReadDataBlocks against the simulated sensor and checks the result code,
// the status line, the request frames and the contents of dataBlockBuffer. The buffer starts full
// of a marker word, so whatever a read did not write can be recognised. The receive handler comes
// off the port, which leaves raw answer bytes to the block reader. Single-block tests silence the
// sensor and arm AnswerWith before the read, because the read returns only once its outcome is
// known; the sequence tests reinstall the handler and let the sensor answer.
class DataBlocks : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // 0xEEEE is 61166, far above the words Block() builds here (at most 1063), so it cannot
        // pass for data.
        std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 0xEEEE);
        // Limit of the range check: Block() ends at 963 by default and passes, while a start of
        // 1000 ends at 1063 and fails.
        videoFullScale = 1024;
        RemoveReceiveHandler(connection.comPort);
    }

    // Bytes that arrive once the request is out; remembers the status line of the wait.
    void AnswerWith(std::vector<unsigned char> bytes) {
        // Counted when the answer is armed, so frames left from earlier cases do not set it off.
        const size_t before = Sensor().receivedFrames().size();
        When([this, before] { return Sensor().receivedFrames().size() > before; },
             [this, bytes] {
                 // Read before the bytes go in, because the outcome text replaces the waiting
                 // text.
                 waitingText = StatusLine();
                 lt::testing::InjectPortInput(connection.comPort, bytes);
             });
    }

    // 64 words first + i, high byte first, plus `extra` more bytes.
    static std::vector<unsigned char> Block(size_t extra = 0, int first = 900) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 64; ++i) {
            // 900 is 0x0384 and goes out as 0x03, 0x84.
            bytes.push_back(static_cast<unsigned char>((first + i) >> 8));
            bytes.push_back(static_cast<unsigned char>((first + i) & 0xFF));
        }
        bytes.insert(bytes.end(), extra, 0x77);
        return bytes;
    }

    std::string waitingText;
};

TEST_F(DataBlocks, BlockFillsItsWordsAndTellsWhichItWaitsFor) {
    struct Case {
        uint16_t offset;
        uint16_t source;
        const char* waiting;
    };
    // A multiple of 64 is shown as its block number, 128 as 2; 32 is none and shows x, yet is
    // still read.
    const Case cases[] = {
        {0, 0, "Waiting for Data[64] Block 0 ..."},   {64, 1, "Waiting for Data[64] Block 1 ..."},
        {128, 0, "Waiting for Data[64] Block 2 ..."}, {192, 1, "Waiting for Data[64] Block 3 ..."},
        {32, 0, "Waiting for Data[64] Block x ..."},
    };
    Faults().silent = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Each case writes other words, so those of the case before must be wiped for the check
        // outside the block.
        std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 0xEEEE);
        AnswerWith(Block());
        EXPECT_EQ(ReadDataBlock(c.offset, c.source), 1);
        EXPECT_EQ(waitingText, c.waiting);
        EXPECT_EQ(StatusLine(), "Data[64] block received!");
        for (int i = 0; i < 256; ++i) {
            // With offset 32, words 32 to 95 hold 900 to 963 and the rest keep the marker.
            const bool inBlock = i >= c.offset && i < c.offset + 64;
            ASSERT_EQ(dataBlockBuffer[i], inBlock ? 900 + i - c.offset : 0xEEEE) << i;
        }
        const auto frames = TakeSensorFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], lt::testing::CommandBytes(9, c.offset, {c.source}));
    }
}

TEST_F(DataBlocks, FailuresCopyNothing) {
    struct Case {
        std::vector<unsigned char> answer;
        const char* status;
        double minSeconds;
    };
    // A full answer is 128 bytes: Block(2) has 130, and 100 bytes time out just as none do.
    const Case cases[] = {
        {Block(2), "More than 64 data-words !", 0.0},
        {{}, "Timeout-RS-232 while reading 64 data-words!", 1.5},
        {std::vector<unsigned char>(100, 1), "Timeout-RS-232 while reading 64 data-words!", 1.5},
        // 1000 + i runs past the video range of 1024 (a trigger buffer may hold them).
        {Block(0, 1000), "Data[64] block out of video range - not drawn!", 0.0},
    };
    Faults().silent = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        AnswerWith(c.answer);
        const double start = Timer();
        EXPECT_EQ(ReadDataBlock(64, 0), 0);
        EXPECT_GE(Timer() - start, c.minSeconds);
        EXPECT_LT(Timer() - start, 1.6);
        EXPECT_EQ(StatusLine(), c.status);
        // The out-of-range block starts with words that are within range; they must not be copied
        // either, so the whole block is judged before the copy.
        EXPECT_TRUE(std::all_of(std::begin(dataBlockBuffer), std::end(dataBlockBuffer),
                                [](uint16_t w) { return w == 0xEEEE; }));
    }
}

// The trigger buffer holds positions, which may lie above the video range.
TEST_F(DataBlocks, TriggerBlockAboveTheVideoRangeIsTaken) {
    Faults().silent = true;
    AnswerWith(Block(0, 1000));
    // The same bytes are refused for source 0 in FailuresCopyNothing; only the source differs.
    EXPECT_EQ(ReadDataBlock(0, kSourceTrigger), 1);
    EXPECT_EQ(StatusLine(), "Data[64] block received!");
    EXPECT_EQ(dataBlockBuffer[63], 1063);
}

TEST_F(DataBlocks, OffsetPastTheBufferIsRefused) {
    // 192 is the last offset with room for 64 words, as 193 + 64 is 257. For 0xFFFF, a sum kept in
    // 16 bits would wrap to 63 and seem to fit.
    EXPECT_EQ(ReadDataBlock(193, 0), 0);
    EXPECT_EQ(ReadDataBlock(0xFFFF, 0), 0);
    // Gives a wrongly sent request time to reach the sensor before the frames are checked.
    Pump(0.05);
    EXPECT_TRUE(TakeSensorFrames().empty());
    EXPECT_TRUE(std::all_of(std::begin(dataBlockBuffer), std::end(dataBlockBuffer),
                            [](uint16_t w) { return w == 0xEEEE; }));
}

TEST_F(DataBlocks, SequenceFromTheSensorThenTheHandlerIsBack) {
    InstallReceiveHandler(connection.comPort);
    ASSERT_EQ(LineCheck(), 8);
    EXPECT_EQ(ReadDataBlocks(kSourceVideo), 1);
    const auto frames = TakeSensorFrames();
    // The line check, then one request for each of the offsets 0, 64, 128 and 192.
    ASSERT_EQ(frames.size(), 5u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(frames[1 + k], lt::testing::CommandBytes(9, static_cast<uint16_t>(64 * k), {0}));
    EXPECT_TRUE(std::any_of(std::begin(dataBlockBuffer), std::end(dataBlockBuffer),
                            [](uint16_t w) { return w != 0xEEEE; }));
    // The receive handler decodes frames again.
    EXPECT_EQ(LineCheck(), 8);
}

TEST_F(DataBlocks, SequenceStopsAtTheFirstFailure) {
    InstallReceiveHandler(connection.comPort);
    Faults().dropEvery = 2;  // answers 2 and 4: blocks 1 and 3 if the sequence went on
    ASSERT_EQ(ReadDataBlocks(kSourceTrigger), 0);
    const auto frames = TakeSensorFrames();
    // Block 0 was answered and block 1 was not; no request for block 2 may follow.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Argument(frames[1]), 64);
    EXPECT_EQ(StatusLine(), "Timeout-RS-232 while reading 64 data-words!");
    for (int i = 64; i < 256; ++i) ASSERT_EQ(dataBlockBuffer[i], 0xEEEE) << i;
}

}  // namespace
