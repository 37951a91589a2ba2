// Closing the window while the sensor's RAM holds values its EEPROM does not: they would be
// lost at the sensor's next power-off, so the close asks once what to do.
#pragma once

// Before the window closes. When RAM differs from EEPROM, asks whether to write RAM's
// blocks to EEPROM, to leave them, or to cancel the close; a close nobody can answer (on a
// termination signal) leaves them without asking. False: the close is cancelled.
bool KeepRamBeforeClosing();
