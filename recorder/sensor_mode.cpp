/*
 * Compares the recorder's RS-232 mode with the one held in the sensor's RAM and, on a mismatch,
 * makes the start depend on the user's consent and on the result of the SEND.
 */
#include "recorder/sensor_mode.h"

#include <string>

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/ram_mode.h"
#include "params/send_get.h"
#include "platform/runtime.h"

bool SensorHoldsRecorderMode(int mode) {
    const int held = RamRs232Mode();
    // A negative held mode means unknown and does not block the start. Mode 0 passes whatever is
    // held; mode 3 with 0 held goes on to the question.
    if (!SensorSendsOnItsOwn(mode) || held < 0 || held == mode) return true;
    const std::string modes = "The sensor's RAM holds RS-232 mode " + std::to_string(held) +
                              ", the recorder is set to mode " + std::to_string(mode) + ".";
    if (!ConfirmPopup("ATTENTION !", modes + "\nThe sensor would not send what is to be recorded."
                                             "\nSEND the parameters to the sensor's RAM first ?")) {
        SetStatus("Data-Recorder not started: the sensor's RAM holds RS-232 mode " +
                  std::to_string(held));
        return false;
    }
    // SEND's own status line tells a time-out.
    return SendParameterBlocks(kTargetRam);
}
