// Opening the sensor's port, the receive handler and the exchange rules.
#include <algorithm>
#include <iterator>

#include "app/panels/T-VEK-LT-RevazA314.h"
#include "link/com232.h"
#include "platform/runtime.h"

namespace {

struct ComError {
    int code;
    const char* text;
};

constexpr ComError kComErrors[] = {
    {-1, "Unknown system error"}, {-2, "Invalid port number"},
    {-3, "Port is not open"},     {-4, "Unknown I/0 error"},
    {-6, "No serial port found"}, {-7, "Cannot open port"},
    {-13, "Invalid parameter"},   {-99, "Timeout"},
};

constexpr long kBaudRates[] = {9600, 19200, 38400, 57600, 115200};

}  // namespace

long BaudRateOfIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kBaudRates))) return 19200;
    return kBaudRates[index];
}

const char* ComErrorText(int code) {
    for (const auto& e : kComErrors)
        if (e.code == code) return e.text;
    return "RS-232 error!";
}

void ShowStatus(bool alsoPopup) {
    if (panelMain > 0) SetCtrlVal(panelMain, MAIN_StatusLine, statusText);
    if (alsoPopup && panelConnect > 0) SetCtrlVal(panelConnect, CONNECT_PopupStatusBox, statusText);
}

void SetStatus(const std::string& text, bool alsoPopup) {
    statusText = text;
    ShowStatus(alsoPopup);
}

void InstallReceiveHandler(int32_t port) {
    InstallComCallback(port, LWRS_RECEIVE, kNotifyCount, kEventChar, OnComReceive, nullptr);
}

void RemoveReceiveHandler(int32_t port) {
    InstallComCallback(port, 0, kNotifyCount, kEventChar, nullptr, nullptr);
}

int32_t OpenSensorPort(int32_t port, int32_t index) {
    if (panelMain > 0) SetCtrlVal(panelMain, MAIN_PortIndicator, static_cast<int>(port));
    const int result =
        OpenComConfig(port, "", BaudRateOfIndex(index), 0, 8, 1, kQueueSize, kQueueSize);
    if (result >= 0) {
        SetComTime(port, kReplyTimeout);
        FlushInQ(port);
        FlushOutQ(port);
        SetCTSMode(port, 0);
        InstallReceiveHandler(port);
        FlushInQ(port);
        FlushOutQ(port);
        statusText = "RS232-Init successful!";
    } else {
        statusText = ComErrorText(result);
        // The OS reason (device missing, busy, no permission and how to get it) helps
        // more than the bare code.
        const std::string detail = GetComErrorDetail(port);
        if (!detail.empty()) statusText += " - " + detail;
    }
    ShowStatus(true);
    return result;
}

void OnComReceive(int port, int eventMask, void* /*data*/) {
    if (!(eventMask & LWRS_RECEIVE)) return;
    ComRd(port, rxBuffer, kFrameSize);
    replyFlag = DecodeReply();
    frameReceived = 1;
    FlushInQ(port);
}

bool WaitForReply(int32_t awaited, double startTime) {
    for (;;) {
        ProcessSystemEvents();
        if (replyFlag == awaited) return true;
        if (Timer() - startTime > kReplyTimeout) return false;
    }
}

int ReadRaw(int32_t port, int count) {
    const double start = Timer();
    while (GetInQLen(port) < count) {
        if (Timer() - start > kReplyTimeout) return 0;
        ProcessSystemEvents();
    }
    const int waiting = std::min(GetInQLen(port), kLinkBufferSize);
    const int read = ComRd(port, rxBuffer, waiting);
    return read > 0 ? read : 0;
}
