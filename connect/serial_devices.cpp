/*
 * Lists the serial ports and offers each under its by-id link where one points to it. The links
 * are resolved to their targets first and then matched against the listed port names. The text
 * functions turn a device into its field text and back, and SameDevice compares through links.
 */
#include "connect/serial_devices.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

// Adapter names that survive re-plugging and re-ordering, by the device they point to.
std::map<std::string, std::string> StableNames() {
    std::map<std::string, std::string> names;
    std::error_code ec;
    // With the error code a missing directory does not throw: the loop runs zero times and the
    // ports keep their system names.
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", ec)) {
        const fs::path target = fs::canonical(entry.path(), ec);
        // A link whose target is gone is left out.
        if (!ec) names[target.string()] = entry.path().string();
    }
    return names;
}

}  // namespace

std::vector<DetectedDevice> DetectedSerialDevices() {
    const std::map<std::string, std::string> stable = StableNames();
    std::vector<DetectedDevice> devices;
    for (const auto& [system, description] : ListSerialPorts()) {
        const auto it = stable.find(system);
        if (it == stable.end()) {
            devices.push_back({system, description});
            continue;
        }
        const std::string text = description.empty() ? system : description + ", " + system;
        devices.push_back({it->second, text});
    }
    return devices;
}

std::string DeviceFieldText(const DetectedDevice& d) {
    return d.description.empty() ? d.device : d.device + " (" + d.description + ")";
}

std::string DeviceOfFieldText(const std::string& text) {
    std::string device = text.substr(0, text.find(" ("));
    const auto first = device.find_first_not_of(" \t");
    const auto last = device.find_last_not_of(" \t");
    // Blank text gives an empty device.
    return first == std::string::npos ? "" : device.substr(first, last - first + 1);
}

bool SameDevice(const std::string& a, const std::string& b) {
    // Equal names match even when neither exists; unequal ones must both resolve.
    if (a == b) return true;
    std::error_code ea, eb;
    const fs::path pa = fs::canonical(a, ea);
    const fs::path pb = fs::canonical(b, eb);
    return !ea && !eb && pa == pb;
}
