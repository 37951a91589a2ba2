// The Connect popup's callbacks: trying a connection, accepting or discarding the settings.
#include "link/popup.h"

#include "app/help_texts.h"
#include "app/panels/T-VEK-LT-RevazA314.h"
#include "app/settings.h"
#include "app/subpanels.h"
#include "link/com232.h"
#include "link/handshake.h"
#include "link/tcp_link.h"
#include "platform/runtime.h"

std::string ipAddress;
std::string tcpPortText = std::to_string(kDefaultTcpPort);
std::string comDevice;

int32_t savedCommType = 0;
std::string savedIpAddress;
std::string savedTcpPortText = std::to_string(kDefaultTcpPort);
std::string savedComDevice;

namespace {

// What Try to connect did since the popup was shown: Discard puts back the connection
// that was open before, so that the port comPort names again is the one that is open.
bool triedThisSession = false;
bool triedPortOpen = false;

struct PopupValues {
    int32_t type = 0;
    int32_t port = 1;
    int32_t baud = 1;
    std::string device;
    std::string ip;
    std::string tcpPort;
};

std::string Clipped(std::string text, size_t size) {
    if (text.size() > size) text.resize(size);
    return text;
}

// The device field lists "DEVICE (description)"; a typed path stands alone.
std::string DeviceOfFieldText(const std::string& text) {
    std::string device = text.substr(0, text.find(" ("));
    const auto first = device.find_first_not_of(" \t");
    const auto last = device.find_last_not_of(" \t");
    return first == std::string::npos ? "" : device.substr(first, last - first + 1);
}

PopupValues ReadPopup() {
    PopupValues v;
    GetCtrlVal(panelConnect, CONNECT_DROPCommType, &v.type);
    GetCtrlVal(panelConnect, CONNECT_NUMrs232comport, &v.port);
    GetCtrlVal(panelConnect, CONNECT_DROPBaudRate, &v.baud);
    GetCtrlVal(panelConnect, CONNECT_ComDeviceField, &v.device);
    v.device = DeviceOfFieldText(v.device);
    GetCtrlVal(panelConnect, CONNECT_EDITIpAdress, &v.ip);
    v.ip = Clipped(v.ip, kIpAddressSize);
    GetCtrlVal(panelConnect, CONNECT_TcpPortField, &v.tcpPort);
    v.tcpPort = Clipped(v.tcpPort, kTcpPortTextSize);
    return v;
}

void TakeLiveValues(const PopupValues& v) {
    commType = v.type;
    comPort = v.port;
    baudIndex = v.baud;
    comDevice = v.device;
    ipAddress = v.ip;
    tcpPortText = v.tcpPort;
}

PopupValues SavedValues() {
    return {savedCommType,  savedComPort,   savedBaudIndex,
            savedComDevice, savedIpAddress, savedTcpPortText};
}

void SetSavedValues(const PopupValues& v) {
    savedCommType = v.type;
    savedComPort = v.port;
    savedBaudIndex = v.baud;
    savedComDevice = v.device;
    savedIpAddress = v.ip;
    savedTcpPortText = v.tcpPort;
}

void SetAcceptDimmed(int dimmed) {
    SetCtrlAttribute(panelConnect, CONNECT_CBTNAcceptComSetting, ATTR_DIMMED, dimmed);
}

// Accept and Discard both end the popup this way.
void ClosePopup() {
    SetCtrlAttribute(panelConnect, CONNECT_PopupHelpBox, ATTR_VISIBLE, 0);
    SetCtrlVal(panelMain, MAIN_TOGGBTNConnect, 0);
    HidePanel(panelConnect);
}

// Whether the live connection is the one Discard restores (at the same rate, or at any).
bool IsSavedConnection(bool sameRate) {
    const bool sameEnd = commType == 1
                             ? ipAddress == savedIpAddress && tcpPortText == savedTcpPortText
                             : comDevice == savedComDevice;
    return commType == savedCommType && comPort == savedComPort && sameEnd &&
           (!sameRate || baudIndex == savedBaudIndex);
}

// The port of comPort serves the live settings' device at its next opening.
void ApplyConnectionDevice() {
    SetComDevice(comPort, ConnectionDevice());
}

// The tried connection is closed and the saved one opened again, without a handshake:
// the sensor there was set up before the popup opened.
void ReopenSavedConnection() {
    CloseCom(comPort);
    tcpConnected = 0;
    TakeLiveValues(SavedValues());
    ApplyConnectionDevice();
    OpenConnection();
}

int Help(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}

void TryToConnect() {
    stopRequest = 1;
    ProcessSystemEvents();
    const PopupValues v = ReadPopup();
    if (!triedThisSession) {
        savedComPort = comPort;
        savedBaudIndex = baudIndex;
    }
    CloseCom(comPort);
    tcpConnected = 0;
    TakeLiveValues(v);
    triedThisSession = true;
    ApplyConnectionDevice();
    SetStatus(commType == 1 ? "Init TCP-connection ..." : "Init RS-232-COM-Port ...", true);
    triedPortOpen = OpenConnection() >= 0;
    if (!triedPortOpen) {
        SetAcceptDimmed(1);
        return;
    }
    if (commType == 1)
        ComboBoxPushFront(panelConnect, CONNECT_EDITIpAdress, ipAddress, kIpHistorySize);
    // A handshake without answer shows this popup again and takes its values as the
    // ones Discard restores; here the popup is open already and keeps what it saved.
    const PopupValues saved = SavedValues();
    ConnectAndIdentify(comPort);
    SetSavedValues(saved);
    triedThisSession = true;
    SetAcceptDimmed(0);
    RefreshDependentControls();
}

void ChangeBaudRate() {
    const int32_t oldIndex = baudIndex;
    const int32_t oldPort = comPort;
    GetCtrlVal(panelConnect, CONNECT_DROPBaudRate, &baudIndex);
    GetCtrlVal(panelConnect, CONNECT_NUMrs232comport, &comPort);
    FlushInQ(comPort);
    FlushOutQ(comPort);
    replyFlag = REPLY_NONE;
    commandWord = CMD_CHANGE_BAUD;
    argumentWord = static_cast<uint16_t>(baudIndex);
    std::fill(std::begin(replyWords), std::end(replyWords), 0);
    BuildCommandFrame(CMD_CHANGE_BAUD, argumentWord, replyWords);
    ComWrt(comPort, txFrame, kFrameSize);
    SetStatus("Try to change baudrate...", true);

    if (!WaitForReply(REPLY_ORDINARY, Timer())) {
        // The port still runs at the old rate; so do the settings, or the next start
        // would open the port at a rate the sensor never took.
        statusText = "Timeout: changing RS-232-baudrate...";
        comPort = oldPort;
        baudIndex = oldIndex;
        SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, static_cast<int>(oldIndex));
        ShowStatus(true);
        return;
    }
    FlushInQ(comPort);
    FlushOutQ(comPort);
    CloseCom(comPort);
    tcpConnected = 0;
    const bool reopened = OpenConnection() >= 0;
    if (triedThisSession) triedPortOpen = reopened;
    if (reopened) {
        statusText = "Baudrate-change OK!";
        SetCtrlAttribute(panelConnect, CONNECT_CBTNTryToConnect, ATTR_DIMMED, 0);
        // The sensor itself runs at the new rate now: Discard cannot take that back.
        if (IsSavedConnection(false)) savedBaudIndex = baudIndex;
    }
    ShowStatus(true);
}

}  // namespace

std::string ConnectionDevice() {
    if (commType == 1) return TcpDeviceName(ipAddress, ParseTcpPort(tcpPortText));
    return comDevice;
}

int32_t OpenConnection() {
    if (commType == 1) return ConnectTcpBridge(comPort, baudIndex, ipAddress, tcpPortText);
    if (IsTcpDevice(GetComDevice(comPort))) SetComDevice(comPort, comDevice);
    return OpenSensorPort(comPort, baudIndex);
}

void TakeStoredConnection() {
    const StoredConnection stored = GetStoredConnection();
    commType = stored.type == 1 ? 1 : 0;
    tcpPortText = std::to_string(stored.tcpPort > 0 ? stored.tcpPort : kDefaultTcpPort);
    // The history's first entry is the address last connected to or accepted.
    const std::vector<std::string> history = ComboBoxItems(panelConnect, CONNECT_EDITIpAdress);
    ipAddress = history.empty() ? "" : history.front();
    SetCtrlVal(panelConnect, CONNECT_DROPCommType, static_cast<int>(commType));
    SetCtrlVal(panelConnect, CONNECT_EDITIpAdress, ipAddress);
    SetCtrlVal(panelConnect, CONNECT_TcpPortField, tcpPortText);
    ShowConnectGroup(commType, true);
    if (commType == 1) ApplyConnectionDevice();
}

void UseSerialConnection() {
    commType = 0;
    SetCtrlVal(panelConnect, CONNECT_DROPCommType, 0);
    ShowConnectGroup(0, true);
}

void SaveConnectPopupValues() {
    SetSavedValues(ReadPopup());
    triedThisSession = false;
}

void ShowConnectSettings() {
    SetCtrlVal(panelConnect, CONNECT_DROPCommType, static_cast<int>(commType));
    SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, static_cast<int>(comPort));
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, static_cast<int>(baudIndex));
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, comDevice);
    SetCtrlVal(panelConnect, CONNECT_EDITIpAdress, ipAddress);
    SetCtrlVal(panelConnect, CONNECT_TcpPortField, tcpPortText);
}

void ShowConnectGroup(int32_t type, bool withBaudButton) {
    const int serial = type == 1 ? 0 : 1;
    for (int control : {CONNECT_NUMrs232comport, CONNECT_DROPBaudRate, CONNECT_ComDeviceField})
        SetCtrlAttribute(panelConnect, control, ATTR_VISIBLE, serial);
    if (withBaudButton)
        SetCtrlAttribute(panelConnect, CONNECT_CBTNChangeBaudRate, ATTR_VISIBLE, serial);
    for (int control : {CONNECT_EDITIpAdress, CONNECT_TcpPortField})
        SetCtrlAttribute(panelConnect, control, ATTR_VISIBLE, 1 - serial);
}

void RefreshDeviceList() {
    std::string text;
    GetCtrlVal(panelConnect, CONNECT_ComDeviceField, &text);
    ComboBoxClear(panelConnect, CONNECT_ComDeviceField);
    for (const auto& [device, description] : ListSerialPorts())
        ComboBoxAddItem(panelConnect, CONNECT_ComDeviceField,
                        description.empty() ? device : device + " (" + description + ")");
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, text);
}

int CC_TOGGBTNConnect(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event != EVENT_COMMIT) return Help(panel, control, event);
    int pressed = 0;
    GetCtrlVal(panel, control, &pressed);
    SetCtrlVal(panel, control, 1);
    // The popup is open: CONNECT stays pressed until Accept or Discard.
    if (pressed == 0) return 1;
    // The device of a port chosen elsewhere (command line, settings) shows in the field.
    const std::string device = GetComDevice(comPort);
    if (!IsTcpDevice(device)) comDevice = device;
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, comDevice);
    // Adapters come and go: the list is fresh each time the popup opens.
    RefreshDeviceList();
    SaveConnectPopupValues();
    ShowConnectGroup(savedCommType, false);
    SetAcceptDimmed(1);
    SetCtrlAttribute(panelConnect, CONNECT_CBTNDiscardComSetting, ATTR_DIMMED, 0);
    DisplayPanel(panelConnect);
    return 0;
}

int CC_DROPCommType(int panel, int control, int event) {
    if (event != EVENT_COMMIT) return 0;
    GetCtrlVal(panel, control, &commType);
    ShowConnectGroup(commType, true);
    return 0;
}

int CC_NUMrs232comport(int, int, int) {
    return 0;
}

int CC_DROPBaudRate(int, int, int) {
    return 0;
}

int CC_EDITIpAdress(int, int, int) {
    return 0;
}

int CC_CBTNTryToConnect(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event == EVENT_COMMIT) TryToConnect();
    return Help(panel, control, event);
}

int CC_CBTNAcceptComSetting(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event != EVENT_COMMIT) return Help(panel, control, event);
    const PopupValues v = ReadPopup();
    TakeLiveValues(v);
    PopupValues saved = v;
    saved.baud = savedBaudIndex;  // the saved baud index stays
    SetSavedValues(saved);
    // The next opening of the port goes where the user accepted.
    ApplyConnectionDevice();
    if (commType == 1 && !ipAddress.empty())
        ComboBoxPushFront(panelConnect, CONNECT_EDITIpAdress, ipAddress, kIpHistorySize);
    const int tcpPort = ParseTcpPort(tcpPortText);
    SetStoredConnection({commType, tcpPort > 0 ? tcpPort : kDefaultTcpPort});
    SaveAppSettings(settingsPath);
    ClosePopup();
    return 0;
}

int CC_CBTNDiscardComSetting(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event != EVENT_COMMIT) return Help(panel, control, event);
    if (triedThisSession && !(triedPortOpen && IsSavedConnection(true)))
        ReopenSavedConnection();
    else
        TakeLiveValues(SavedValues());
    triedThisSession = false;
    ShowConnectSettings();
    SetAcceptDimmed(1);
    ClosePopup();
    return 0;
}

int CC_CBTNChangeBaudRate(int, int, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event == EVENT_COMMIT) ChangeBaudRate();
    return 0;
}
