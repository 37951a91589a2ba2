// The Connect popup's callbacks: trying a connection, accepting or discarding the settings.
#include "connect/popup.h"

#include "connect/connection_state.h"
#include "connect/handshake.h"
#include "connect/open_connection.h"
#include "connect/sensor_search.h"
#include "connect/serial_devices.h"
#include "connect/stored_connection.h"
#include "link/com232.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "link/tcp_link.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/dependent_controls.h"
#include "params/sensor_baud.h"
#include "platform/panel_keys.h"
#include "platform/runtime.h"

namespace {

// What Try to connect did since the popup was shown: Discard puts back the connection
// that was open before, so that the port connection.comPort names again is the one that is open.
bool triedThisSession = false;
bool triedPortOpen = false;
// The connection's state when the popup opened: Discard puts it back with the connection.
LinkStatus savedLinkStatus{LinkState::kNotConnected, "", ""};
bool searching = false;
bool searchCancelled = false;

std::string Clipped(std::string text, size_t size) {
    if (text.size() > size) text.resize(size);
    return text;
}

ConnectionSettings ReadPopup() {
    ConnectionSettings v;
    GetCtrlVal(panelConnect, CONNECT_DROPCommType, &v.commType);
    GetCtrlVal(panelConnect, CONNECT_NUMrs232comport, &v.comPort);
    GetCtrlVal(panelConnect, CONNECT_DROPBaudRate, &v.baudIndex);
    GetCtrlVal(panelConnect, CONNECT_ComDeviceField, &v.comDevice);
    v.comDevice = DeviceOfFieldText(v.comDevice);
    GetCtrlVal(panelConnect, CONNECT_EDITIpAdress, &v.ipAddress);
    v.ipAddress = Clipped(v.ipAddress, kIpAddressSize);
    GetCtrlVal(panelConnect, CONNECT_TcpPortField, &v.tcpPortText);
    v.tcpPortText = Clipped(v.tcpPortText, kTcpPortTextSize);
    return v;
}

void SetAcceptDimmed(int dimmed) {
    SetCtrlAttribute(panelConnect, CONNECT_CBTNAcceptComSetting, ATTR_DIMMED, dimmed);
}

// Accept and Discard both end the popup this way. The keyboard goes back to CONNECT
// before the popup hides, so that it does not pass on to the main panel's next control.
void ClosePopup() {
    SetCtrlAttribute(panelConnect, CONNECT_PopupHelpBox, ATTR_VISIBLE, 0);
    SetCtrlVal(panelMain, MAIN_TOGGBTNConnect, 0);
    SetActiveCtrl(panelMain, MAIN_TOGGBTNConnect);
    HidePanel(panelConnect);
}

// Whether the live connection is the one Discard restores (at the same rate, or at any).
bool IsSavedConnection(bool sameRate) {
    const bool sameEnd = connection.commType == 1
                             ? connection.ipAddress == savedConnection.ipAddress &&
                                   connection.tcpPortText == savedConnection.tcpPortText
                             : connection.comDevice == savedConnection.comDevice;
    return connection.commType == savedConnection.commType &&
           connection.comPort == savedConnection.comPort && sameEnd &&
           (!sameRate || connection.baudIndex == savedConnection.baudIndex);
}

// The tried connection is closed and the saved one opened again, without a handshake:
// the sensor there was set up before the popup opened.
void ReopenSavedConnection() {
    CloseCom(connection.comPort);
    tcpConnected = 0;
    connection = savedConnection;
    ApplyConnectionDevice();
    if (OpenConnection() >= 0) {
        RestoreLinkStatus(savedLinkStatus);
        // What the connection is, rather than how its port opened.
        SetStatus(ConnectionStateText(), true);
    } else {
        NoteConnectionFailure(statusText);
        SetLinkControlsDimmed(1);
    }
}

int Help(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}

// The first attempt since the popup opened keeps the connection Discard goes back to.
void RememberConnectionBeforeTry() {
    if (triedThisSession) return;
    savedConnection.comPort = connection.comPort;
    savedConnection.baudIndex = connection.baudIndex;
}

void TryToConnect() {
    stopRequest = 1;
    ProcessSystemEvents();
    const ConnectionSettings v = ReadPopup();
    RememberConnectionBeforeTry();
    CloseCom(connection.comPort);
    tcpConnected = 0;
    connection = v;
    triedThisSession = true;
    ApplyConnectionDevice();
    ShowConnecting();
    SetStatus(connection.commType == 1 ? "Init TCP-connection ..." : "Init RS-232-COM-Port ...",
              true);
    triedPortOpen = OpenConnection() >= 0;
    if (!triedPortOpen) {
        NoteConnectionFailure(statusText);
        SetLinkControlsDimmed(1);
        ShowConnectionState();
        SetAcceptDimmed(1);
        return;
    }
    if (connection.commType == 1)
        ComboBoxPushFront(panelConnect, CONNECT_EDITIpAdress, connection.ipAddress, kIpHistorySize);
    // A handshake without answer shows this popup again and takes its values as the
    // ones Discard restores; here the popup is open already and keeps what it saved.
    const ConnectionSettings saved = savedConnection;
    const LinkStatus savedStatus = savedLinkStatus;
    ConnectAndIdentify(connection.comPort);
    savedConnection = saved;
    savedLinkStatus = savedStatus;
    triedThisSession = true;
    SetAcceptDimmed(0);
    RefreshDependentControls();
}

void ChangeBaudRate() {
    const int32_t oldIndex = connection.baudIndex;
    const int32_t oldPort = connection.comPort;
    GetCtrlVal(panelConnect, CONNECT_DROPBaudRate, &connection.baudIndex);
    GetCtrlVal(panelConnect, CONNECT_NUMrs232comport, &connection.comPort);
    std::fill(std::begin(replyWords), std::end(replyWords), 0);
    if (!ExchangeCommand({.command = CMD_CHANGE_BAUD,
                          .argument = static_cast<uint16_t>(connection.baudIndex),
                          .payload = replyWords,
                          .sendingText = "Try to change baudrate...",
                          .textInPopup = true})) {
        // The port still runs at the old rate; so do the settings, or the next start
        // would open the port at a rate the sensor never took.
        statusText = "Timeout: changing RS-232-baudrate...";
        connection.comPort = oldPort;
        connection.baudIndex = oldIndex;
        SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, static_cast<int>(oldIndex));
        ShowStatus(true);
        return;
    }
    TakeChangedBaudIndex(static_cast<uint16_t>(connection.baudIndex));
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
    CloseCom(connection.comPort);
    tcpConnected = 0;
    const bool reopened = OpenConnection() >= 0;
    if (triedThisSession) triedPortOpen = reopened;
    if (reopened) {
        statusText = "Baudrate-change OK!";
        SetCtrlAttribute(panelConnect, CONNECT_CBTNTryToConnect, ATTR_DIMMED, 0);
        // The sensor itself runs at the new rate now: Discard cannot take that back.
        if (IsSavedConnection(false)) savedConnection.baudIndex = connection.baudIndex;
    }
    ShowStatus(true);
    ShowConnectionState();
}

// The chosen device first, then every adapter of the device list.
std::vector<std::string> SearchDevices(const std::string& chosen) {
    std::vector<std::string> devices{chosen};
    for (const std::string& item : ComboBoxItems(panelConnect, CONNECT_ComDeviceField)) {
        const std::string device = DeviceOfFieldText(item);
        bool known = false;
        for (const std::string& d : devices) known = known || SameDevice(d, device);
        if (!known) devices.push_back(device);
    }
    return devices;
}

void SetSearching(bool on) {
    searching = on;
    SetCtrlAttribute(panelConnect, CONNECT_CBTNSearch, ATTR_LABEL_TEXT,
                     on ? "CANCEL SEARCH" : "SEARCH");
    SetCtrlAttribute(panelConnect, CONNECT_CBTNTryToConnect, ATTR_DIMMED, on ? 1 : 0);
    if (on) SetAcceptDimmed(1);
}

// A found sensor is connected as Try to connect does, with the popup showing where.
void SearchForSensor() {
    if (searching) {
        searchCancelled = true;
        return;
    }
    stopRequest = 1;
    ProcessSystemEvents();
    const ConnectionSettings v = ReadPopup();
    if (v.commType == 1) {
        SetStatus("SEARCH needs connection type RS-232", true);
        return;
    }
    RememberConnectionBeforeTry();
    triedThisSession = true;
    triedPortOpen = false;
    tcpConnected = 0;
    connection = v;
    SetLinkControlsDimmed(1);
    searchCancelled = false;
    SetSearching(true);
    const SearchOutcome found =
        SearchSensor(connection.comPort, SearchDevices(v.comDevice), v.baudIndex,
                     [] { return searchCancelled || linkClosing; });
    SetSearching(false);
    if (linkClosing) return;
    int shown = 0;
    GetPanelAttribute(panelConnect, ATTR_PANEL_VISIBLE, &shown);
    if (!shown) return;  // Discard has put the earlier connection back
    if (!found.found) {
        CloseCom(connection.comPort);
        SetStatus(searchCancelled ? "Search cancelled"
                                  : "No sensor found - check cable, power and device",
                  true);
        NoteConnectionFailure(searchCancelled ? "search cancelled" : "no sensor found");
        ShowConnectionState();
        return;
    }
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, found.device);
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, static_cast<int>(found.baudIndex));
    TryToConnect();
    if (!LinkControlsDimmed())
        SetCtrlVal(panelConnect, CONNECT_PopupStatusBox,
                   "Sensor found: " + ConnectionDeviceShown() + " at " +
                       std::to_string(BaudRateOfIndex(connection.baudIndex)) +
                       " baud - press ACCEPT");
}

}  // namespace

void ShowStartConnection(const std::vector<std::string>& ipHistory) {
    ComboBoxSetItems(panelConnect, CONNECT_EDITIpAdress, ipHistory);
    ShowConnectSettings();
    ShowConnectGroup(connection.commType, true);
    SetPanelKeyButtons(panelConnect, CONNECT_CBTNTryToConnect, CONNECT_CBTNDiscardComSetting);
}

void UseSerialConnection() {
    connection.commType = 0;
    SetCtrlVal(panelConnect, CONNECT_DROPCommType, 0);
    ShowConnectGroup(0, true);
}

void SaveConnectPopupValues() {
    savedConnection = ReadPopup();
    savedLinkStatus = CurrentLinkStatus();
    triedThisSession = false;
}

void ShowDeviceInConnectPopup() {
    // The device of a port chosen elsewhere (command line, settings) shows in the field.
    const std::string device = GetComDevice(connection.comPort);
    if (!IsTcpDevice(device)) connection.comDevice = device;
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, connection.comDevice);
    // Adapters come and go: the list is fresh each time the popup opens.
    RefreshDeviceList();
}

void OpenConnectPopupAfterFailure() {
    SetCtrlVal(panelMain, MAIN_TOGGBTNConnect, 1);
    SetAcceptDimmed(1);
    const int32_t keepBaud =
        savedConnection.baudIndex;  // Discard keeps the earlier baud index here
    ShowDeviceInConnectPopup();
    SaveConnectPopupValues();
    savedConnection.baudIndex = keepBaud;
    DisplayConnectPopup();
}

void DisplayConnectPopup() {
    DisplayPanel(panelConnect);
    // Above the sub-panels, and with the keyboard: Enter tries, Escape discards.
    SetActivePanel(panelConnect);
    SetActiveCtrl(panelConnect, CONNECT_ComDeviceField);
}

void ShowConnectSettings() {
    SetCtrlVal(panelConnect, CONNECT_DROPCommType, static_cast<int>(connection.commType));
    SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, static_cast<int>(connection.comPort));
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, static_cast<int>(connection.baudIndex));
    SetCtrlVal(panelConnect, CONNECT_ComDeviceField, connection.comDevice);
    SetCtrlVal(panelConnect, CONNECT_EDITIpAdress, connection.ipAddress);
    SetCtrlVal(panelConnect, CONNECT_TcpPortField, connection.tcpPortText);
}

void ShowConnectGroup(int32_t type, bool withBaudButton) {
    const int serial = type == 1 ? 0 : 1;
    for (int control : {CONNECT_NUMrs232comport, CONNECT_DROPBaudRate, CONNECT_ComDeviceField,
                        CONNECT_CBTNSearch})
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
    for (const DetectedDevice& d : DetectedSerialDevices())
        ComboBoxAddItem(panelConnect, CONNECT_ComDeviceField, DeviceFieldText(d));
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
    ShowDeviceInConnectPopup();
    SaveConnectPopupValues();
    ShowConnectGroup(savedConnection.commType, false);
    SetAcceptDimmed(1);
    SetCtrlAttribute(panelConnect, CONNECT_CBTNDiscardComSetting, ATTR_DIMMED, 0);
    DisplayConnectPopup();
    return 0;
}

int CC_DROPCommType(int panel, int control, int event) {
    if (event != EVENT_COMMIT) return 0;
    GetCtrlVal(panel, control, &connection.commType);
    ShowConnectGroup(connection.commType, true);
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
    connection = ReadPopup();
    const int32_t keepBaud = savedConnection.baudIndex;  // the saved baud index stays
    savedConnection = connection;
    savedConnection.baudIndex = keepBaud;
    // The next opening of the port goes where the user accepted.
    ApplyConnectionDevice();
    if (connection.commType == 1 && !connection.ipAddress.empty())
        ComboBoxPushFront(panelConnect, CONNECT_EDITIpAdress, connection.ipAddress, kIpHistorySize);
    const int tcpPort = ParseTcpPort(connection.tcpPortText);
    SetStoredConnection({connection.commType, tcpPort > 0 ? tcpPort : kDefaultTcpPort});
    if (saveAcceptedSettings) saveAcceptedSettings();
    ClosePopup();
    return 0;
}

int CC_CBTNDiscardComSetting(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event != EVENT_COMMIT) return Help(panel, control, event);
    if (searching) searchCancelled = true;
    if (triedThisSession && !(triedPortOpen && IsSavedConnection(true)))
        ReopenSavedConnection();
    else
        connection = savedConnection;
    triedThisSession = false;
    ShowConnectSettings();
    ShowConnectionState();
    SetAcceptDimmed(1);
    ClosePopup();
    return 0;
}

int CC_CBTNChangeBaudRate(int, int, int event) {
    if (event == EVENT_LEFT_CLICK) stopRequest = 1;
    if (event == EVENT_COMMIT) ChangeBaudRate();
    return 0;
}

int CC_CBTNSearch(int panel, int control, int event) {
    if (event == EVENT_LEFT_CLICK && !searching) stopRequest = 1;
    if (event == EVENT_COMMIT) SearchForSensor();
    return Help(panel, control, event);
}
