// The "CONNECTION" section of the settings file: port number, baud index, device, the
// IP history and the Connect popup's connection type and TCP port.
#pragma once

#include "ini/inifile.h"

void PutConnectionSection(IniDoc* doc);
// Takes every key found with an acceptable value; the others keep their values.
void GetConnectionSection(const IniDoc* doc);
// What stands when no settings file can be read: port 1 and the default IP address.
void UseConnectionDefaults();
