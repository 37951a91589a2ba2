// The Connect popup: connection type, serial port and device, baud rate, the bridge's IP
// address and TCP port; trying a connection, changing the sensor's baud rate, accepting or
// discarding the settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kIpAddressSize = 256;
inline constexpr size_t kTcpPortTextSize = 32;
inline constexpr int kIpHistorySize = 10;

// Writes the settings file (Accept keeps what the user accepted); registered by the program.
inline void (*saveAcceptedSettings)() = nullptr;

// The popup, built once the window is on screen, shows the connection start-up chose, with
// `ipHistory` as the IP address's list; Enter tries, Escape discards.
void ShowStartConnection(const std::vector<std::string>& ipHistory);
// A device chosen outside the popup (the command line) makes the connection serial.
void UseSerialConnection();

// Copies the popup's type, port number, baud index, device, IP address and TCP port text
// into the values Discard restores.
void SaveConnectPopupValues();
// The device field shows the device of the live connection, beside the adapters found now.
void ShowDeviceInConnectPopup();
// A connection that failed (no answer, a port that does not open) opens the popup with
// CONNECT pressed and Accept dimmed; Discard keeps the earlier baud index.
void OpenConnectPopupAfterFailure();
// Shows the popup above the sub-panels, with the keyboard on it.
void DisplayConnectPopup();
// Writes the live settings into the popup's controls.
void ShowConnectSettings();
// Shows the group of controls of a connection type (0 RS-232, 1 TCP); the change-baud-rate
// button follows only when `withBaudButton` is set.
void ShowConnectGroup(int32_t type, bool withBaudButton);
// Fills the device field's list with the serial ports found now, keeping its text.
void RefreshDeviceList();

int CC_TOGGBTNConnect(int panel, int control, int event);
int CC_DROPCommType(int panel, int control, int event);
int CC_NUMrs232comport(int panel, int control, int event);
int CC_DROPBaudRate(int panel, int control, int event);
int CC_EDITIpAdress(int panel, int control, int event);
int CC_CBTNTryToConnect(int panel, int control, int event);
int CC_CBTNAcceptComSetting(int panel, int control, int event);
int CC_CBTNDiscardComSetting(int panel, int control, int event);
int CC_CBTNChangeBaudRate(int panel, int control, int event);
int CC_CBTNSearch(int panel, int control, int event);
