// Parameter files: the two blocks of the connected sensor's layout (by sensor class, or
// by model code for a model the catalogue does not list) as an INI file, "PARA0"/"PARA1"
// or "PARA0-CL"/"PARA1-CL". With no identified sensor nothing is saved and a load reads
// nothing.
#pragma once

#include <string>

// SaveParameterFile's result when no sensor was identified: no layout to save, and a file
// without blocks is no parameter file.
inline constexpr int kNoParameterLayout = -6001;

// Writes the file whole, replacing any earlier one in one step. 0, kNoParameterLayout
// (nothing written), or the negative result of the save (the earlier file then stays as
// it was).
int SaveParameterFile(const std::string& path);
// Reads the file into the blocks; missing keys and invalid numbers leave their words as
// they were, an unreadable file changes nothing. 0, or the negative result of the load.
int LoadParameterFile(const std::string& path);

// The program's settings file carries the same sections but is no parameter file: the
// dialogs never list it and a save never writes it.
inline constexpr const char* kSettingsFileNameReserved = "LT-Zazir.ini";
// True when `path` names the settings file (letter case ignored), in any folder.
bool IsReservedParameterPath(const std::string& path);
