// The application settings file "LT-Zazir.ini".
#pragma once

#include <string>

// Where the settings file lives for a program in `programDir`.
std::string SettingsFilePath(const std::string& programDir);
void LoadAppSettings(const std::string& path);
void SaveAppSettings(const std::string& path);
// The device given on the command line replaces the one from the settings
// ("" keeps it); the simulated device is never written back to the settings.
void ApplyCommandLineDevice(const std::string& device);
