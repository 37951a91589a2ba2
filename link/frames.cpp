// The small link checks built on command and reply frames.
#include <algorithm>
#include <cstring>

#include "link/com232.h"
#include "link/exchange.h"
#include "link/link_hooks.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

int SendDummyFrame(int32_t port) {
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
    if (linkHooks.packEchoPayload) linkHooks.packEchoPayload();
    if (!ExchangeCommand(
            {.command = CMD_ECHO, .payload = replyWords, .awaited = kAnyReply, .port = port})) {
        statusText = "Timeout-RS-232...";
        ShowStatus(true);
        return -1;
    }
    int result = 0;
    if (replyFlag == REPLY_ORDINARY) {
        const uint16_t a = FrameWordAt(rxBuffer, 0);
        const uint16_t b = FrameWordAt(rxBuffer, 2);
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
    frameReceived = 0;
    if (ExchangeCommand({.command = CMD_MEASUREMENT,
                         .payload = replyWords,
                         .sendingText = "Line Ok!",
                         .textWhenWritten = true,
                         .awaited = REPLY_MEASUREMENT}))
        return REPLY_MEASUREMENT;
    SetStatus("Timeout RS232-Line!");
    stopRequest = 1;
    return 0;
}
