// The linearisation table written into the sensor's external flash.
#pragma once

#include <cstdint>

inline constexpr int kLinearisationTableSize = 2048;

extern uint16_t LinearisationTable[kLinearisationTableSize];

void ClearLinearisationTable();
