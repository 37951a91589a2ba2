// The "CONNECTION" section of the settings file: port number, baud index, device, the
// IP history and the Connect popup's connection type and TCP port.
#pragma once

#include <string>
#include <vector>

#include "ini/inifile.h"

void PutConnectionSection(IniDoc* doc);
// Takes every key found with an acceptable value into the live connection; the others
// keep their values. The Connect popup shows them once built (ShowStartConnection).
void GetConnectionSection(const IniDoc* doc);
// What stands when no settings file can be read: port 1 and the default IP address.
void UseConnectionDefaults();
// The IP history the settings gave (or the default address), latest first.
const std::vector<std::string>& LoadedIpHistory();
