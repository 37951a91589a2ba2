// The firmware text: the first answer of the handshake, read raw.
#include <algorithm>

#include "link/com232.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "link/quiet_line.h"
#include "platform/runtime.h"

int32_t ReadFirmwareInfo() {
    RemoveReceiveHandler(connection.comPort);
    DistrustQuietLine();  // a new handshake: whichever sensor answers now
    bool timedOut = false;
    // Everything waiting is read; only what this read brought counts as text.
    const int read = ExchangeRaw({.command = CMD_FIRMWARE_INFO,
                                  .payload = replyWords,
                                  .sendingText = "Waiting for firmware info ...",
                                  .textInPopup = true,
                                  .answerBytes = kFirmwareTextBytes},
                                 rxBuffer, kLinkBufferSize, &timedOut);
    if (timedOut) statusText = "Timeout - reading firmware info!";
    const auto* text = reinterpret_cast<const char*>(rxBuffer);
    const char* end = text + std::min(read, kFirmwareTextBytes);
    firmwareText.assign(text, std::find(text, end, '\0'));
    statusText = firmwareText;

    InstallReceiveHandler(connection.comPort);
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
    replyFlag = REPLY_NONE;
    return read;
}
