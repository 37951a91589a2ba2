// The RS-232 mode a recording needs in the sensor: in modes 1 and 3 the PC sends nothing
// and records what the sensor sends on its own, which it does only in the mode its RAM
// holds.
#pragma once

// The modes in which the sensor sends the recorder frames on its own.
inline bool SensorSendsOnItsOwn(int mode) {
    return mode == 1 || mode == 3;
}

// Before a recording in `mode`: true when the sensor's RAM holds the mode (or the mode
// needs none, or what RAM holds is not known). Otherwise asks to SEND the parameters to
// RAM first, and true once they went out; a refusal or a failed SEND starts no recording
// and says why on the status line.
bool SensorHoldsRecorderMode(int mode);
