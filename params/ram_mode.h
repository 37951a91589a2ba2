// The RS-232 mode the sensor's RAM holds (PARA1 "RS-232-Mode" as last read from or sent
// to RAM), apart from the mode the Recorder panel's ring shows: the sensor sends recorder
// frames on its own only in the mode its RAM holds.
#pragma once

// -1 while no PARA1 was read from or sent to RAM.
int RamRs232Mode();
// After PARA1 was read from or sent to RAM: the sensor holds the mode of the blocks
// (active layout) as they went or came, before any clamp.
void NoteRamRs232Mode();
