// Command frames, reply decoding and the link's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "link/com232.h"
#include "link/data_block.h"
#include "tests/support/command_bytes.h"

using lt::testing::CommandBytes;

namespace {

// Runs the link's encoders and decoders on fixed bytes. Commands and replies go through shared
// buffers: BuildCommandFrame fills txFrame, which TxBytes copies for comparison, and DecodeReply
// reads rxBuffer, fills replyWords and returns a flag. A reply must therefore be placed with
// PutReply before DecodeReply is called, and words that a reply does not overwrite keep their
// earlier value. Data blocks are decoded between the caller's own arrays. The last tests check the
// tables of baud rates and error texts.
std::vector<uint8_t> TxBytes() {
    return {txFrame, txFrame + kFrameSize};
}

void PutReply(std::vector<uint8_t> bytes) {
    // Padding to a full frame gives memcpy enough bytes to read and clears what an earlier reply
    // left in rxBuffer.
    bytes.resize(kFrameSize, 0);
    std::memcpy(rxBuffer, bytes.data(), kFrameSize);
}

TEST(CommandFrame, BaudChangeFrameIsByteExact) {
    const uint16_t zero[15] = {};
    BuildCommandFrame(190, 3, zero);
    // 190 is 0xBE, and each 16-bit word goes out high byte first. Six leading bytes and 15 payload
    // words of two bytes make 36.
    std::vector<uint8_t> expected = {0x00, 0x55, 0x00, 0xBE, 0x00, 0x03};
    expected.resize(36, 0);
    EXPECT_EQ(TxBytes(), expected);
}

TEST(CommandFrame, EveryCommandPutsWordsHighByteFirst) {
    const std::vector<uint16_t> payload = {0x0102, 0x0304, 0xA0B0, 0,      0xFFFF, 6,      7, 8,
                                           9,      10,     11,     0x0400, 0,      0x7FFF, 0};
    for (uint16_t command : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 101, 102, 190}) {
        for (uint16_t argument : {0, 1, 64, 192, 0x1234}) {
            BuildCommandFrame(command, argument, payload);
            EXPECT_EQ(TxBytes(), CommandBytes(command, argument, payload))
                << "command " << command << " argument " << argument;
        }
    }
}

TEST(ReplyDecoder, KindsAndWordPositions) {
    struct Case {
        uint8_t kindHigh, kindLow;
        int16_t flag;
        bool fromArgumentPosition;
    };
    // With kind 0x08, 0x12 or 0x13 the words start at byte 4, so word 0 is 0x1000 and all 16 are
    // filled. For the other kinds here they start at byte 6: word 0 is 0x1001 and there are 15.
    const Case cases[] = {
        {0x00, 0x08, 8, true},  {0x00, 0x12, 18, true}, {0x00, 0x13, 18, true},
        {0x00, 0x0A, 1, false}, {0x00, 0x01, 1, false}, {0xFF, 0xFF, 1, false},
        {0x00, 0xAA, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = {0x00, 0xAA, c.kindHigh, c.kindLow};
        for (int i = 0; i < 16; ++i) {
            bytes.push_back(0x10);
            bytes.push_back(static_cast<uint8_t>(i));
        }
        PutReply(bytes);
        replyWords[15] = 0xBEEF;
        EXPECT_EQ(DecodeReply(), c.flag);
        if (c.fromArgumentPosition) {
            for (int i = 0; i < 16; ++i) EXPECT_EQ(replyWords[i], 0x1000 + i);
        } else {
            for (int i = 0; i < 15; ++i) EXPECT_EQ(replyWords[i], 0x1001 + i);
            EXPECT_EQ(replyWords[15], 0xBEEF) << "word 15 keeps its value";
        }
    }
}

TEST(DataBlockDecoder, SixtyFourWordsHighByteFirst) {
    // Bytes not set here are zero, which is why word 2 must be 0.
    uint8_t bytes[kDataBlockBytes] = {0x12, 0x34, 0xAB, 0xCD};
    bytes[kDataBlockBytes - 2] = 0xFF;
    bytes[kDataBlockBytes - 1] = 0x01;
    // One word more than a block, to catch a write past the end.
    uint16_t words[kDataBlockWords + 1];
    std::fill(std::begin(words), std::end(words), 0xBEEF);
    DecodeDataBlock(bytes, words);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0xABCD);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[kDataBlockWords - 1], 0xFF01);
    EXPECT_EQ(words[kDataBlockWords], 0xBEEF) << "nothing written past the block";
}

// The cross build of the portable core leaves the serial port code out.
#ifndef LT_CORE_ONLY
TEST(LinkTables, BaudRates) {
    // The indexes tried outside 0 to 4 give the same rate as index 1.
    const std::pair<int, long> cases[] = {{0, 9600},   {1, 19200}, {2, 38400}, {3, 57600},
                                          {4, 115200}, {5, 19200}, {7, 19200}, {-1, 19200}};
    for (auto [index, baud] : cases) EXPECT_EQ(BaudRateOfIndex(index), baud) << index;
}

TEST(LinkTables, OpenErrorTexts) {
    // Codes without a text of their own, such as -5 and -100, share one general text.
    const std::pair<int, const char*> cases[] = {
        {-1, "Unknown system error"}, {-2, "Invalid port number"},
        {-3, "Port is not open"},     {-4, "Unknown I/0 error"},
        {-6, "No serial port found"}, {-7, "Cannot open port"},
        {-13, "Invalid parameter"},   {-99, "Timeout"},
        {-5, "RS-232 error!"},        {-8, "RS-232 error!"},
        {-100, "RS-232 error!"},
    };
    for (auto [code, text] : cases) EXPECT_STREQ(ComErrorText(code), text) << code;
}
#endif

}  // namespace
