// Opening the sensor's port, the receive handler and the exchange rules.
#include <algorithm>
#include <iterator>

#include "link/com232.h"
#include "link/link_controls.h"
#include "link/link_hooks.h"
#include "panels/T-VEK-LT-RevazA314.h"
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

constexpr uint8_t kSyncHigh = kReplySync >> 8;
constexpr uint8_t kSyncLow = kReplySync & 0xFF;

// Where the next frame can begin in `bytes`: the first 00 AA, or a last 00 whose AA is
// still on its way; `count` when nothing there can begin one.
int NextFrameStart(const uint8_t* bytes, int count) {
    for (int i = 0; i + 1 < count; ++i)
        if (bytes[i] == kSyncHigh && bytes[i + 1] == kSyncLow) return i;
    return count > 0 && bytes[count - 1] == kSyncHigh ? count - 1 : count;
}

// Drops what lies before the next frame start; returns the bytes left waiting.
int DropToFrameStart(int port) {
    uint8_t waiting[kQueueSize];
    const int count = std::max(ComPeek(port, waiting, kQueueSize), 0);
    const int start = NextFrameStart(waiting, count);
    if (start > 0) ComRd(port, waiting, start);
    return count - start;
}

bool IsRecorderFrame(const uint8_t* frame) {
    const int kind = (frame[2] << 8) | frame[3];
    return kind == 18 || kind == 19;
}

struct LossWords {
    int cause;
    const char* reason;
    const char* advice;
};

// One text for each cause the user can act on, whatever the system's error was.
constexpr LossWords kLossWords[] = {
    {kComLossDeviceGone, "the adapter was unplugged", "plug it in again: it reconnects by itself"},
    {kComLossNoAnswer, "the port stopped answering", "check the adapter: it reconnects by itself"},
};

const LossWords& WordsOfLoss(int cause) {
    for (const LossWords& w : kLossWords)
        if (w.cause == cause) return w;
    return kLossWords[1];
}

void OnSensorPortBack(int port, void* data);

void OnSensorPortLost(int port, void* /*data*/) {
    const LossWords& words = WordsOfLoss(GetComLossCause(port));
    portLostText =
        "Sensor port " + ResolveComDevice(port) + " lost: " + words.reason + " - " + words.advice;
    ++portLosses;
    CloseCom(port);
    stopRequest = 1;
    SetStatus(portLostText, true);
    SetLinkLost(words.reason, words.advice);
    WatchComDevice(port, OnSensorPortBack, nullptr);
}

// The device is there again: the same port at the same rate, and a new handshake. A
// connection the user is making in the Connect popup goes first; after Discard the watch
// takes the port back.
void OnSensorPortBack(int port, void* /*data*/) {
    if (port != connection.comPort) return;
    int connecting = 0;
    GetPanelAttribute(panelConnect, ATTR_VISIBLE, &connecting);
    if (!connecting) {
        if (OpenSensorPort(port, connection.baudIndex) == 0) {
            if (linkHooks.portBack) linkHooks.portBack(port);
            return;
        }
        // Not ready yet (a node that udev is still setting up): still lost.
        SetStatus(portLostText, true);
    }
    WatchComDevice(port, OnSensorPortBack, nullptr);
}

}  // namespace

std::string portLostText;
int portLosses = 0;
bool recorderFramesWanted = false;

long BaudRateOfIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kBaudRates))) return 19200;
    return kBaudRates[index];
}

const char* ComErrorText(int code) {
    for (const auto& e : kComErrors)
        if (e.code == code) return e.text;
    return "RS-232 error!";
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
        InstallComLostCallback(port, OnSensorPortLost, nullptr);
        portLostText.clear();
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

// Every frame begins with 00 AA: whatever comes before (the tail of a frame a flush cut,
// bytes after a reply) is dropped, and the bytes after a frame are kept when they begin
// the next one. A recorder frame counts only while one is awaited; otherwise it would
// take the place of the reply an exchange waits for.
void OnComReceive(int port, int eventMask, void* /*data*/) {
    if (!(eventMask & LWRS_RECEIVE)) return;
    if (DropToFrameStart(port) < kFrameSize) return;
    uint8_t frame[kFrameSize];
    ComRd(port, frame, kFrameSize);
    DropToFrameStart(port);
    if (IsRecorderFrame(frame) && !recorderFramesWanted) return;
    std::copy(std::begin(frame), std::end(frame), rxBuffer);
    replyFlag = DecodeReply();
    frameReceived = 1;
    frameArrival = Timer();
}

namespace {

bool BeginsFrame(const uint8_t* bytes, int count) {
    return NextFrameStart(bytes, count) == 0 && count > 0;
}

// Bytes of a raw answer of `count` bytes waiting now. Recorder frames the sensor sends on
// its own come whole, before or after the answer, and are no part of it: those before
// are dropped, one after is not counted.
int RawAnswerBytes(int32_t port, int count) {
    uint8_t waiting[kQueueSize];
    int n = std::max(ComPeek(port, waiting, kQueueSize), 0);
    while (n > 0 && BeginsFrame(waiting, n)) {
        if (n < 4) return 0;  // not yet known whether a frame comes
        if (!IsRecorderFrame(waiting)) break;
        if (n < kFrameSize) return 0;
        ComRd(port, waiting, kFrameSize);
        n = std::max(ComPeek(port, waiting, kQueueSize), 0);
    }
    if (n > count && BeginsFrame(waiting + count, n - count)) return count;
    return n;
}

}  // namespace

void DropStaleInput(int32_t port) {
    FlushOutQ(port);
    uint8_t waiting[kQueueSize];
    const int n = std::max(ComPeek(port, waiting, kQueueSize), 0);
    // Only a recorder frame still arriving is kept (or its first bytes, which cannot
    // tell yet).
    int keepFrom = n;
    for (int i = std::max(0, n - kFrameSize + 1); i < n; ++i) {
        if (!BeginsFrame(waiting + i, n - i)) continue;
        if (n - i < 4 || IsRecorderFrame(waiting + i)) keepFrom = i;
        break;
    }
    if (keepFrom > 0) ComRd(port, waiting, keepFrom);
}

int WaitForRawAnswer(int32_t port, int count, bool* timedOut) {
    const double start = Timer();
    int answer = 0;
    for (;;) {
        ProcessSystemEvents();
        answer = RawAnswerBytes(port, count);
        if (answer >= count) return answer;
        if (Timer() - start > kReplyTimeout) {
            if (timedOut) *timedOut = true;
            return answer;
        }
    }
}
