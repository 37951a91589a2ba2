// What the sensor's RAM and EEPROM hold, as the program last sent or read them block by
// block, and whether RAM holds other values than EEPROM: values sent to RAM alone are lost
// at the sensor's next power-off.
#pragma once

#include <cstdint>

#include "params/parameter_set.h"

// After an answered parameter frame of RAM or EEPROM (`payload` as it went or came); after
// one that was not answered the block is no longer known (the sensor may have taken it).
void NoteHeldBlock(uint16_t target, uint16_t block, const ParameterBlock* payload);
// Another sensor may answer: nothing is known, and the note goes.
void ForgetHeldBlocks();
// The blocks of RAM or EEPROM as last sent or read; false while one is not known.
bool HeldBlocks(uint16_t target, LayoutBlocks* blocks);

// Values (rows of the parameter file) RAM holds apart from EEPROM; -1 while either is not
// known.
int RamEepromDifferences();
// The main panel's note on it: "RAM differs from EEPROM: 3 values. SEND to EEPROM keeps
// them.", "" when they agree or are not known.
const char* RamEepromNoteText();

// The window watches RAM against EEPROM (lt-cli does not): after SEND, GET, teach and an
// identification, CheckRamAgainstEeprom reads EEPROM when RAM is known and EEPROM is not,
// and shows the note.
void WatchRamAgainstEeprom(bool on);
bool RamAgainstEepromWatched();
void CheckRamAgainstEeprom();

// Called whenever the held blocks changed (the COMPARE view's columns follow them).
extern void (*heldBlocksChanged)();

// The note's click: COMPARE with RAM and EEPROM, differences only.
int CC_BTNRamEepromNote(int panel, int control, int event);
