// The firmware text: the first answer of the handshake, read raw.
#include <algorithm>

#include "link/com232.h"
#include "link/identification.h"
#include "platform/runtime.h"

int32_t ReadFirmwareInfo() {
    RemoveReceiveHandler(comPort);
    DropStaleInput(comPort);
    commandWord = CMD_FIRMWARE_INFO;
    argumentWord = 0;
    BuildCommandFrame(CMD_FIRMWARE_INFO, 0, replyWords);
    ComWrt(comPort, txFrame, kFrameSize);
    SetStatus("Waiting for firmware info ...", true);

    bool timedOut = false;
    const int waiting = WaitForRawAnswer(comPort, kFirmwareTextBytes, &timedOut);
    if (timedOut) statusText = "Timeout - reading firmware info!";

    // Everything waiting is read; only what this read brought counts as text.
    const int read =
        waiting > 0 ? std::max(ComRd(comPort, rxBuffer, std::min(waiting, kLinkBufferSize)), 0) : 0;
    const auto* text = reinterpret_cast<const char*>(rxBuffer);
    const char* end = text + std::min(read, kFirmwareTextBytes);
    firmwareText.assign(text, std::find(text, end, '\0'));
    statusText = firmwareText;

    InstallReceiveHandler(comPort);
    FlushInQ(comPort);
    FlushOutQ(comPort);
    replyFlag = REPLY_NONE;
    return waiting;
}
