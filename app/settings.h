// The application settings file "LT-Zazir.ini": port, baud rate, device, the IP history
// of the Connect popup, the window, the type of the sensor last identified and its
// parameter blocks. Loaded once at start-up, saved on close and on Accept.
#pragma once

#include <cstdint>
#include <string>

#include "connect/stored_connection.h"

inline constexpr const char* kSettingsFileName = "LT-Zazir.ini";
// Offered in the IP history when no settings file can be read.
inline constexpr const char* kDefaultIpAddress = "192.168.0.10";
inline constexpr int kMaxIpHistory = 10;

// Where the settings file lives for a program in `programDir`: there when the directory
// is writable, else in the user's configuration directory.
std::string SettingsFilePath(const std::string& programDir);
// Where start-up reads the settings: the newer of the file beside the program (read even
// when the directory is read-only) and the one in the user's configuration directory.
std::string SettingsLoadPath(const std::string& programDir);
void LoadAppSettings(const std::string& path);
// 0, or the negative result of the save (the earlier file then stays as it was).
int SaveAppSettings(const std::string& path);
// The save at the window's close: one that fails says why and offers to try again or to
// close without saving. True when saved.
bool SaveAppSettingsBeforeClosing(const std::string& path);
// The device given on the command line replaces the one from the settings
// ("" keeps it); the simulated device is never written back to the settings.
void ApplyCommandLineDevice(const std::string& device);
