// The serial adapters found now, named the way the Connect popup offers them.
#pragma once

#include <string>
#include <vector>

struct DetectedDevice {
    std::string device;       // what to open: the stable /dev/serial/by-id name if any
    std::string description;  // the adapter's description, and its kernel name
};

std::vector<DetectedDevice> DetectedSerialDevices();
// The device field's text for an adapter: "DEVICE (description)".
std::string DeviceFieldText(const DetectedDevice& d);
// The device of a field text: the part before " (", trimmed; a typed path stands alone.
std::string DeviceOfFieldText(const std::string& text);
// Whether two device names open the same device (a by-id link and its target).
bool SameDevice(const std::string& a, const std::string& b);
