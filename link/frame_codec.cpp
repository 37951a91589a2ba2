// The bytes on the wire: command frames built, reply frames and 64-word blocks decoded.
// Words travel high byte first.
#include "link/com232.h"
#include "link/data_block.h"

uint16_t FrameWordAt(const uint8_t* bytes, int offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

namespace {

void PutWord(uint8_t* bytes, int offset, uint16_t word) {
    bytes[offset] = static_cast<uint8_t>(word >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(word & 0xFF);
}

}  // namespace

void BuildCommandFrame(uint16_t command, uint16_t argument, std::span<const uint16_t> payload) {
    txFrame[0] = 0x00;
    txFrame[1] = kCommandSync;
    PutWord(txFrame, 2, command);
    PutWord(txFrame, 4, argument);
    for (int i = 0; i < kPayloadWordCount; ++i) {
        const uint16_t word = i < static_cast<int>(payload.size()) ? payload[i] : 0;
        PutWord(txFrame, 6 + 2 * i, word);
    }
}

int16_t DecodeReply() {
    const auto kind = static_cast<int16_t>(FrameWordAt(rxBuffer, 2));
    if (kind == 18 || kind == 19 || kind == 8) {
        for (int i = 0; i < kReplyWordCount; ++i) replyWords[i] = FrameWordAt(rxBuffer, 4 + 2 * i);
        return kind == 8 ? REPLY_MEASUREMENT : REPLY_RECORDER;
    }
    // An ordinary reply carries its 15 payload words; word 15 keeps its value.
    for (int i = 0; i < kPayloadWordCount; ++i) replyWords[i] = FrameWordAt(rxBuffer, 6 + 2 * i);
    return REPLY_ORDINARY;
}

void DecodeDataBlock(const uint8_t* bytes, uint16_t* words) {
    for (int i = 0; i < kDataBlockWords; ++i) words[i] = FrameWordAt(bytes, 2 * i);
}
