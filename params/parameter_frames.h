// Parameter frames: one block (PARA0 or PARA1) per exchange between the parameter set
// and the sensor's RAM or EEPROM.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "params/parameter_set.h"

// Reads `block` (0 PARA0, 1 PARA1) from the sensor into the active layout's block. The
// file target makes no exchange. After block 1 the panels show the blocks. False when the
// sensor did not answer.
bool RequestParameterFrame(uint16_t target, uint16_t block);
// The exchange of RequestParameterFrame from RAM or EEPROM alone, with its status texts
// unless `quiet`: the payload of the sensor's reply in *payload, the parameter set and the
// panels as they were. False when the sensor did not answer.
bool RequestBlockPayload(uint16_t target, uint16_t block, ParameterBlock* payload,
                         bool quiet = false);
// Writes `payload` as block `block` into the sensor's RAM or EEPROM, with the status
// texts of TransmitParameterFrame; false when the sensor did not acknowledge it.
bool TransmitBlockPayload(uint16_t target, uint16_t block, const ParameterBlock& payload);
// Writes the active layout's `block` into the sensor's RAM or EEPROM; false when the
// sensor did not acknowledge it.
bool TransmitParameterFrame(uint16_t target, uint16_t block);
