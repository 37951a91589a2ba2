#include "app/settings_connection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "connect/popup.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kSection = "CONNECTION";
constexpr const char* kPortKey = "COM Port";
constexpr const char* kBaudWriteKey = "BAUDRATE";
constexpr const char* kBaudReadKey = "Baudrate";  // lookups ignore case
constexpr const char* kDeviceKey = "COM Device";
constexpr const char* kTypeKey = "Connection Type";
constexpr const char* kTcpPortKey = "TCP Port";
constexpr size_t kDevicePathSize = 4096;

// The real device the settings name; a simulated run leaves it in the file.
std::string settingsDevice;
// The IP history the settings gave, for the Connect popup, which is built later.
std::vector<std::string> loadedIpHistory;

std::string HistoryKey(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%i", "IP History ", i);
    return key;
}

int CtrlInt(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

// 1 and *value when the key holds an integer in [min, max].
bool GetIntIn(const IniDoc* doc, const char* key, int32_t min, int32_t max, int32_t* value) {
    int32_t v = 0;
    if (IniDocGetInt(doc, kSection, key, &v) != 1 || v < min || v > max) return false;
    *value = v;
    return true;
}

// The history holds at most kMaxIpHistory entries; a longer list loses its tail.
std::vector<std::string> TrimmedIpHistory() {
    std::vector<std::string> items = ComboBoxItems(panelConnect, CONNECT_EDITIpAdress);
    if (items.size() > static_cast<size_t>(kMaxIpHistory)) {
        items.resize(kMaxIpHistory);
        ComboBoxSetItems(panelConnect, CONNECT_EDITIpAdress, items);
    }
    return items;
}

void UseDevice(const std::string& device) {
    connection.comDevice = device;
    SetComDevice(connection.comPort, device);
}

}  // namespace

void PutConnectionSection(IniDoc* doc) {
    const int port = CtrlInt(panelConnect, CONNECT_NUMrs232comport);
    IniDocPutInt(doc, kSection, kPortKey, port);
    IniDocPutInt(doc, kSection, kBaudWriteKey, CtrlInt(panelConnect, CONNECT_DROPBaudRate));
    const std::vector<std::string> history = TrimmedIpHistory();
    for (int i = 0; i < kMaxIpHistory; ++i) {
        const std::string entry = i < static_cast<int>(history.size()) ? history[i] : "";
        IniDocPutString(doc, kSection, HistoryKey(i), entry);
    }
    const std::string device =
        connection.comDevice == kSimulatedDevice ? settingsDevice : connection.comDevice;
    if (!device.empty()) IniDocPutString(doc, kSection, kDeviceKey, device);
    const StoredConnection stored = GetStoredConnection();
    IniDocPutInt(doc, kSection, kTypeKey, stored.type);
    // No TCP port known yet: the key stays out rather than naming port 0.
    if (stored.tcpPort > 0) IniDocPutInt(doc, kSection, kTcpPortKey, stored.tcpPort);
}

void GetConnectionSection(const IniDoc* doc) {
    int32_t value = 0;
    if (GetIntIn(doc, kPortKey, 1, 255, &value)) connection.comPort = value;
    if (GetIntIn(doc, kBaudReadKey, 0, 4, &value)) connection.baudIndex = value;
    char text[kIpAddressSize + 1];
    loadedIpHistory.clear();
    for (int i = 0; i < kMaxIpHistory; ++i) {
        if (IniDocGetString(doc, kSection, HistoryKey(i), text, sizeof text) == 1)
            loadedIpHistory.push_back(text);
    }
    // Without a device the port opens by its number.
    char device[kDevicePathSize];
    settingsDevice.clear();
    if (IniDocGetString(doc, kSection, kDeviceKey, device, sizeof device) == 1 &&
        device != std::string(kSimulatedDevice))
        settingsDevice = device;
    UseDevice(settingsDevice);
    StoredConnection stored = GetStoredConnection();
    if (GetIntIn(doc, kTypeKey, 0, 1, &value)) stored.type = value;
    if (GetIntIn(doc, kTcpPortKey, 1, 65535, &value)) stored.tcpPort = value;
    SetStoredConnection(stored);
}

void UseConnectionDefaults() {
    connection.comPort = 1;
    loadedIpHistory = {kDefaultIpAddress};
}

const std::vector<std::string>& LoadedIpHistory() {
    return loadedIpHistory;
}

void ApplyCommandLineDevice(const std::string& device) {
    if (device.empty()) return;
    UseDevice(device);
    if (device != kSimulatedDevice) settingsDevice = device;
}
