#include "app/settings.h"

#include "link/link_state.h"
#include "platform/runtime.h"

std::string SettingsFilePath(const std::string& programDir) {
    return MakePathname(programDir, "LT-Zazir.ini");
}

void LoadAppSettings(const std::string& /*path*/) {}

void SaveAppSettings(const std::string& /*path*/) {}

void ApplyCommandLineDevice(const std::string& device) {
    if (!device.empty()) SetComDevice(comPort, device);
}
