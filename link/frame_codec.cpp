// The bytes on the wire: command frames built, reply frames and 64-word blocks decoded.
// Words travel high byte first.
#include <algorithm>

#include "link/com232.h"
#include "link/data_block.h"

// Reads two bytes, so offset + 1 must lie within the buffer: 0x12, 0x34 gives 0x1234.
uint16_t FrameWordAt(const uint8_t* bytes, int offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

namespace {

void PutWord(uint8_t* bytes, int offset, uint16_t word) {
    bytes[offset] = static_cast<uint8_t>(word >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(word & 0xFF);
}

}  // namespace

// Fills the shared txFrame: 0x00, the sync byte, the command at byte 2, the argument at byte 4 and
// the payload from byte 6.
void BuildCommandFrame(uint16_t command, uint16_t argument, std::span<const uint16_t> payload) {
    txFrame[0] = 0x00;
    txFrame[1] = kCommandSync;
    PutWord(txFrame, 2, command);
    PutWord(txFrame, 4, argument);
    for (int i = 0; i < kPayloadWordCount; ++i) {
        // A short or empty payload is filled up with zeros, and words beyond kPayloadWordCount are
        // ignored.
        const uint16_t word = i < static_cast<int>(payload.size()) ? payload[i] : 0;
        PutWord(txFrame, 6 + 2 * i, word);
    }
}

// Works on the given bytes alone and changes no shared state.
ReplyFrame DecodeReplyFrame(const uint8_t* frame) {
    ReplyFrame reply;
    reply.sync = FrameWordAt(frame, 0);
    reply.kind = FrameWordAt(frame, 2);
    reply.argument = FrameWordAt(frame, 4);
    // The words of these kinds start at byte 4, so words[0] repeats `argument`. In an ordinary
    // reply they start at byte 6.
    if (reply.kind == 18 || reply.kind == 19 || reply.kind == 8) {
        reply.flag = reply.kind == 8 ? REPLY_MEASUREMENT : REPLY_RECORDER;
        reply.wordCount = kReplyWordCount;
        for (int i = 0; i < kReplyWordCount; ++i) reply.words[i] = FrameWordAt(frame, 4 + 2 * i);
        return reply;
    }
    // An ordinary reply carries its 15 payload words.
    reply.flag = REPLY_ORDINARY;
    reply.wordCount = kPayloadWordCount;
    for (int i = 0; i < kPayloadWordCount; ++i) reply.words[i] = FrameWordAt(frame, 6 + 2 * i);
    return reply;
}

int16_t DecodeReply() {
    const ReplyFrame reply = DecodeReplyFrame(rxBuffer);
    std::copy_n(reply.words, reply.wordCount, replyWords);
    return static_cast<int16_t>(reply.flag);
}

// Decodes rxBuffer anew on each call, so the result is the last frame only until something else is
// read into that buffer.
ReplyFrame LastReplyFrame() {
    return DecodeReplyFrame(rxBuffer);
}

// `bytes` must hold 128 bytes; word i comes from bytes 2i and 2i + 1.
void DecodeDataBlock(const uint8_t* bytes, uint16_t* words) {
    for (int i = 0; i < kDataBlockWords; ++i) words[i] = FrameWordAt(bytes, 2 * i);
}
