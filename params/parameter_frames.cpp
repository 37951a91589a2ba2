/*
 * Moves one block at a time between the parameter set and the sensor, with replyWords as the
 * shared buffer for packed words and replies. The payload functions do the exchange and note what
 * the sensor holds; the frame functions add the parameter set around them. Panels are refreshed on
 * block 1 only, so a full get has to ask for block 0 first.
 */
#include "params/parameter_frames.h"

#include <algorithm>

#include "link/com232.h"
#include "link/exchange.h"
#include "params/held_blocks.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "params/ram_mode.h"
#include "params/sensor_baud.h"
#include "platform/runtime.h"

bool RequestBlockPayload(uint16_t target, uint16_t block, ParameterBlock* payload, bool quiet) {
    // Targets other than RAM read the EEPROM, so the caller has to keep the file target out, as
    // RequestParameterFrame does.
    const uint16_t command = target == kTargetRam ? CMD_READ_RAM : CMD_READ_EEPROM;
    // The request carries the current values of the block.
    PackParameterBlock(block);
    const bool answered =
        ExchangeCommand({.command = command,
                         .argument = block,
                         .payload = replyWords,
                         .sendingText = quiet ? nullptr : "Waiting for parameter-frame ...",
                         .textWhenWritten = true});
    if (!quiet)
        statusText = answered ? "Parameter-frame received! - Line Ok!" : "Timeout-RS-232...";
    // By now the reply has replaced the packed words; on a timeout *payload keeps its earlier
    // content.
    if (answered) std::copy_n(replyWords, kBlockWordCount, payload->begin());
    NoteHeldBlock(target, block, answered ? payload : nullptr);
    return answered;
}

bool RequestParameterFrame(uint16_t target, uint16_t block) {
    bool timedOut = false;
    if (target != kTargetFile) {
        ParameterBlock payload{};
        if (RequestBlockPayload(target, block, &payload)) {
            // Works from the reply still in replyWords, not from the local payload, so it must run
            // before another pack or exchange.
            UnpackParameterBlock(block);
            if (target == kTargetRam && block == 1) NoteRamRs232Mode();
        } else {
            timedOut = true;
        }
    }
    ShowStatus(timedOut);
    // Runs after a timeout and for the file target too, showing the blocks as they stand.
    if (block == 1) ShowBlocksOf(LayoutByModel());
    if (block == 1 && target != kTargetFile && !timedOut) NoteSensorBaudWordOfBlocks();
    return !timedOut;
}

bool TransmitBlockPayload(uint16_t target, uint16_t block, const ParameterBlock& payload) {
    // The default is the reverse of reading: targets other than EEPROM write to RAM.
    const uint16_t command = target == kTargetEeprom ? CMD_WRITE_EEPROM : CMD_WRITE_RAM;
    // What is still on its way out is left to go.
    const bool ok =
        ExchangeCommand({.command = command,
                         .argument = block,
                         .payload = payload,
                         .before = BeforeSending::FlushInput,
                         .sendingText = block == 0 ? "Transmit para0 ..." : "Transmit para1 ...",
                         .textWhenWritten = true});
    statusText = ok ? "Transmission successful - Line Ok!" : "Timeout-RS-232...";
    ShowStatus(!ok);
    NoteHeldBlock(target, block, ok ? &payload : nullptr);
    return ok;
}

bool TransmitParameterFrame(uint16_t target, uint16_t block) {
    PackParameterBlock(block);
    ParameterBlock payload{};
    // Copied out because replyWords is also where replies arrive.
    std::copy_n(replyWords, kBlockWordCount, payload.begin());
    const bool ok = TransmitBlockPayload(target, block, payload);
    if (ok && target != kTargetEeprom && block == 1) NoteRamRs232Mode();
    if (ok && block == 1) NoteSensorBaudWordOfBlocks();
    return ok;
}
