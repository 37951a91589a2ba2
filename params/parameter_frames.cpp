#include "params/parameter_frames.h"

#include "link/com232.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

// Exchanges the frame already in txFrame; true when an ordinary reply came in time.
bool SendAndWait(const char* waitingText) {
    replyFlag = REPLY_NONE;
    if (ComWrt(comPort, txFrame, kFrameSize) == kFrameSize) SetStatus(waitingText);
    return WaitForReply(REPLY_ORDINARY, Timer());
}

}  // namespace

void RequestParameterFrame(uint16_t target, uint16_t block) {
    bool timedOut = false;
    if (target != kTargetFile) {
        const uint16_t command = target == kTargetRam ? CMD_READ_RAM : CMD_READ_EEPROM;
        commandWord = command;
        argumentWord = block;
        // The request carries the current values of the block.
        PackParameterBlock(block);
        FlushInQ(comPort);
        FlushOutQ(comPort);
        BuildCommandFrame(command, block, replyWords);
        if (SendAndWait("Waiting for parameter-frame ...")) {
            UnpackParameterBlock(block);
            statusText = "Parameter-frame received! - Line Ok!";
        } else {
            statusText = "Timeout-RS-232...";
            timedOut = true;
        }
    }
    ShowStatus(timedOut);
    if (block == 1) ShowBlocksOf(LayoutByModel());
}

void TransmitParameterFrame(uint16_t target, uint16_t block) {
    headerWord = 0x0055;
    argumentWord = block;
    const uint16_t command = target == kTargetEeprom ? CMD_WRITE_EEPROM : CMD_WRITE_RAM;
    commandWord = command;
    PackParameterBlock(block);
    BuildCommandFrame(command, block, replyWords);
    FlushInQ(comPort);  // what is still on its way out is left to go
    const bool ok = SendAndWait(block == 0 ? "Transmit para0 ..." : "Transmit para1 ...");
    statusText = ok ? "Transmission successful - Line Ok!" : "Timeout-RS-232...";
    ShowStatus(!ok);
}
