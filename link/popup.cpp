// The Connect popup (being built; these keep the program linking meanwhile).
#include "link/popup.h"

std::string ipAddress;
std::string tcpPortText = "10001";
std::string comDevice;
int32_t savedCommType = 0;
std::string savedIpAddress;
std::string savedTcpPortText = "10001";
std::string savedComDevice;

std::string ConnectionDevice() {
    return comDevice;
}
int32_t OpenConnection() {
    return -1;
}
void SaveConnectPopupValues() {}
void ShowConnectSettings() {}
void ShowConnectGroup(int32_t, bool) {}
void RefreshDeviceList() {}
