// The parameter blocks between the sensor, the panels and parameter files, through the
// window's GET and SEND with the RAM / EEPROM / FILE choice: what lt-cli's parameter
// commands share.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "params/parameter_compare.h"

namespace cli {

// ram or eeprom as a transfer target; false for any other name.
bool TargetOf(const QString& name, uint16_t* target);
// "ram" or "eeprom".
std::string TargetName(uint16_t target);

// The window's GET from the sensor's RAM or EEPROM: the blocks on the panels.
int GetFromSensor(uint16_t target);
// The window's SEND with FILE chosen: the panels into the file (an existing one is
// overwritten: the command named it).
int SaveToFile(const std::string& path);
// The window's GET with FILE chosen: the file into the panels and the parameter set.
int LoadFromFile(const std::string& path);

// The parameter set's values as they are now, in the layout the panels show.
ParameterValues ValuesNow();

}  // namespace cli
