// Parameter files: the two blocks of the connected sensor's layout (by sensor class, or
// by model code for a model the catalogue does not list) as an INI file, "PARA0"/"PARA1"
// or "PARA0-CL"/"PARA1-CL". With no identified sensor nothing is saved and a load reads
// nothing.
#pragma once

#include <string>

#include "ini/inifile.h"
#include "params/parameter_set.h"

// SaveParameterFile's result when no sensor was identified: no layout to save, and a file
// without blocks is no parameter file.
inline constexpr int kNoParameterLayout = -6001;

// Writes the file whole, replacing any earlier one in one step. 0, kNoParameterLayout
// (nothing written), or the negative result of the save (the earlier file then stays as
// it was).
int SaveParameterFile(const std::string& path);
// LoadParameterFile's result for a file without a single parameter of the sensor's layout
// (empty, binary, another layout's sections): it is no parameter file of this sensor.
inline constexpr int kNoParameterSections = -6002;

// Reads the file into the blocks; missing keys and invalid numbers leave their words as
// they were, an unreadable or refused file changes nothing. Only the layout's sections
// are kept while reading, so a large file of other text takes no memory. 0,
// kNoParameterLayout, kNoParameterSections, or the negative result of the load.
int LoadParameterFile(const std::string& path);
// Reads the file as LoadParameterFile does, into a document of the layout's sections
// alone instead of the blocks. 0 or LoadParameterFile's negative results.
int LoadParameterDoc(const std::string& path, IniDocPtr* doc, ParameterLayout* layout);
// Why a load or save with that result failed, to follow the file's name in a message.
std::string ParameterFileProblem(int result);

// The program's settings file carries the same sections but is no parameter file: the
// dialogs never list it and a save never writes it.
inline constexpr const char* kSettingsFileNameReserved = "LT-Zazir.ini";
// True when `path` names the settings file (letter case ignored), in any folder.
bool IsReservedParameterPath(const std::string& path);
