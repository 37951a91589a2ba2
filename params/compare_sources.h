// Where compared parameter values come from, each in the layout the panels show
// (LayoutByModel): the panels as SEND would read them, the sensor's RAM or EEPROM read by
// GET's exchanges, and parameter files (a second sensor's blocks are kept as one).
// Reading one changes neither the parameter set nor the panels.
#pragma once

#include <cstdint>
#include <string>

#include "params/parameter_compare.h"

// The panels' current values.
ParameterValues PanelValues();
// The parameter set: the blocks as last read, sent or loaded.
ParameterValues ParameterSetValues();
// Both blocks from the sensor's RAM (kTargetRam) or EEPROM (kTargetEeprom), with GET's
// frames, pauses and status texts (none when `quiet`); a RUN loop goes on afterwards as
// after a GET. False when a block did not come (*blocks then keeps the blocks that did).
bool ReadSensorBlocks(uint16_t target, LayoutBlocks* blocks, bool quiet = false);
// A parameter file's values; keys it lacks have none. 0, or LoadParameterFile's negative
// results (no sensor identified, no parameters of this sensor, unreadable).
int ReadParameterFileValues(const std::string& path, ParameterValues* values);
