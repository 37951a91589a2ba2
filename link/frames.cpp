// Command frames, reply decoding and the small link checks built on them.
#include <algorithm>
#include <cstring>

#include "app/panels/T-VEK-LT-RevazA314.h"
#include "link/com232.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

uint16_t WordAt(const uint8_t* bytes, int offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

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
    const auto kind = static_cast<int16_t>(WordAt(rxBuffer, 2));
    if (kind == 18 || kind == 19 || kind == 8) {
        for (int i = 0; i < kReplyWordCount; ++i) replyWords[i] = WordAt(rxBuffer, 4 + 2 * i);
        return kind == 8 ? REPLY_MEASUREMENT : REPLY_RECORDER;
    }
    // An ordinary reply carries its 15 payload words; word 15 keeps its value.
    for (int i = 0; i < kPayloadWordCount; ++i) replyWords[i] = WordAt(rxBuffer, 6 + 2 * i);
    return REPLY_ORDINARY;
}

int SendDummyFrame(int32_t port) {
    commandWord = CMD_DUMMY;
    argumentWord = 0;
    std::memset(txFrame, 0, sizeof txFrame);
    std::fill(std::begin(replyWords), std::end(replyWords), 0);
    BuildCommandFrame(CMD_DUMMY, 0, replyWords);
    FlushOutQ(port);
    FlushInQ(port);
    const int written = ComWrt(port, txFrame, kFrameSize);
    const bool ok = written == kFrameSize;
    // Shown before events run: an operation they start (the RUN that a quick click's
    // commit begins) ends later, and its outcome must stay on the status line.
    SetStatus(ok ? "Writing RS-232 dummy frame ok!" : "Error transmit dummy frame!");
    ProcessSystemEvents();
    return ok ? 1 : 0;
}

int EchoCheck(int32_t port) {
    commandWord = CMD_ECHO;
    argumentWord = 0;
    PackParameterBlock(0);
    BuildCommandFrame(CMD_ECHO, 0, replyWords);
    FlushOutQ(port);
    FlushInQ(port);
    ComWrt(port, txFrame, kFrameSize);
    const double start = Timer();
    replyFlag = REPLY_NONE;
    int result = 0;
    while (replyFlag == REPLY_NONE) {
        if (Timer() - start > kReplyTimeout) {
            statusText = "Timeout-RS-232...";
            ShowStatus(true);
            return -1;
        }
        ProcessSystemEvents();
    }
    if (replyFlag == REPLY_ORDINARY) {
        const uint16_t a = WordAt(rxBuffer, 0);
        const uint16_t b = WordAt(rxBuffer, 2);
        replyWords[0] = a;
        replyWords[1] = b;
        if (a == kReplySync || b == kReplySync) {
            statusText = "Echo Check - Line Ok!";
            result = 1;
        } else {
            statusText = "read error - not sync byte 0xAA!";
        }
    }
    ShowStatus(true);
    return result;
}

int LineCheck() {
    FlushInQ(comPort);
    FlushOutQ(comPort);
    commandWord = CMD_MEASUREMENT;
    argumentWord = 0;
    BuildCommandFrame(CMD_MEASUREMENT, 0, replyWords);
    frameReceived = 0;
    replyFlag = REPLY_NONE;
    if (ComWrt(comPort, txFrame, kFrameSize) == kFrameSize) SetStatus("Line Ok!");
    const double start = Timer();
    for (;;) {
        ProcessSystemEvents();
        if (replyFlag == REPLY_MEASUREMENT) return REPLY_MEASUREMENT;
        if (Timer() - start > kReplyTimeout) {
            SetStatus("Timeout RS232-Line!");
            stopRequest = 1;
            return 0;
        }
    }
}
