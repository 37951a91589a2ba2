/*
 * Asks before closing whether RAM values that differ from EEPROM are to be written there. Only
 * Cancel makes KeepRamBeforeClosing return false and so holds up the close.
 */
#include "params/unsaved_ram.h"

#include <string>

#include "link/link_state.h"
#include "params/held_blocks.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

enum { kNobody = 0, kWrite = 1, kLeave = 2, kCancel = 3 };

// The blocks RAM holds, as last sent or read, into EEPROM.
void WriteRamToEeprom() {
    LayoutBlocks ram;
    // The source is the noted RAM content, not the parameter set, which a panel read or a loaded
    // file can change without the sensor. With nothing noted, nothing is written.
    if (!HeldBlocks(kTargetRam, &ram)) return;
    for (uint16_t block : {0, 1})
        TransmitBlockPayload(kTargetEeprom, block, PayloadOfBlocks(ram, block));
}

}  // namespace

bool KeepRamBeforeClosing() {
    if (!RamAgainstEepromWatched()) return true;
    const int differences = RamEepromDifferences();
    if (differences <= 0) return true;
    const std::string count =
        std::to_string(differences) + (differences == 1 ? " value" : " values");
    const int answer = GenericMessagePopup(
        "ATTENTION!",
        "RAM differs from EEPROM: " + count +
            ".\nThe sensor loses them at its next power-off unless they are written to EEPROM.",
        {"Write to EEPROM", "Close without writing", "Cancel"}, kCancel);
    if (answer == kCancel) return false;
    if (answer == kWrite) WriteRamToEeprom();
    return true;
}
