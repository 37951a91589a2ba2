/*
 * Sends command frames and waits for the sensor's answer in one of two ways. ExchangeCommand
 * watches replyFlag, which the receive handler sets, while ExchangeRaw reads the bytes itself and
 * relies on its callers to have removed that handler. Both build their frame in the shared
 * txFrame.
 */
#include "link/exchange.h"

#include <algorithm>

#include "link/com232.h"
#include "link/quiet_line.h"
#include "panels/status_line.h"
#include "platform/runtime.h"

namespace {

bool ReplyCame(int32_t awaited) {
    return awaited == kAnyReply ? replyFlag != REPLY_NONE : replyFlag == awaited;
}

// Waits (processing events) until the awaited reply has come or kReplyTimeout seconds
// have passed since `startTime`. True when it came.
bool WaitForReply(int32_t awaited, double startTime) {
    for (;;) {
        ProcessSystemEvents();
        // Tested before the clock, so a reply handled in the last round of events still counts.
        if (ReplyCame(awaited)) return true;
        if (Timer() - startTime > kReplyTimeout) return false;
    }
}

}  // namespace

bool ExchangeCommand(const CommandExchange& exchange) {
    const int32_t port = exchange.port != 0 ? exchange.port : connection.comPort;
    if (exchange.before != BeforeSending::KeepQueues) FlushInQ(port);
    if (exchange.before == BeforeSending::FlushBoth) FlushOutQ(port);
    if (exchange.buildFrame)
        BuildCommandFrame(exchange.command, exchange.argument, exchange.payload);
    // Cleared before the frame goes out; a flag left by an earlier reply would end the wait at
    // once.
    replyFlag = REPLY_NONE;
    const bool written = ComWrt(port, txFrame, kFrameSize) == kFrameSize;
    if (exchange.sendingText && (written || !exchange.textWhenWritten))
        SetStatus(exchange.sendingText, exchange.textInPopup);
    return WaitForReply(exchange.awaited, Timer());
}

bool AwaitLateReply() {
    // replyFlag is not cleared here, so a reply that has already set it counts immediately.
    return WaitForReply(kAnyReply, Timer());
}

int ExchangeRaw(const RawExchange& exchange, uint8_t* answer, int capacity, bool* timedOut) {
    DrainStaleInput(connection.comPort, connection.baudIndex);
    BuildCommandFrame(exchange.command, exchange.argument, exchange.payload);
    ComWrt(connection.comPort, txFrame, kFrameSize);
    if (exchange.sendingText) SetStatus(exchange.sendingText, exchange.textInPopup);
    bool late = false;
    // Capped at the capacity so that ComRd cannot write past the end of the answer buffer.
    const int waiting =
        std::min(WaitForRawAnswer(connection.comPort, exchange.answerBytes, &late), capacity);
    if (timedOut) *timedOut = late;
    // A negative result from ComRd becomes 0, so callers can use the count as a length.
    return waiting > 0 ? std::max(ComRd(connection.comPort, answer, waiting), 0) : 0;
}

void LetRunGoOn() {
    // Sets the flag as an arriving measurement would, which ends a wait for one; once a stop is
    // requested the flag is left alone.
    if (stopRequest == 0) replyFlag = REPLY_MEASUREMENT;
}
