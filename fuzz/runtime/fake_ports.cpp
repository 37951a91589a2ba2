// rs232.h with one sensor behind every port: the fuzz input is what it sends. The input
// is a series of chunks [length][when] bytes...: a chunk with `when` below 128 is the
// answer to the program's next write and arrives `when` ms after it; one with `when`
// 128 or above is sent unasked, (when - 128) x 10 ms after the previous chunk arrived.
// Input queues and the receive callback are the runtime's own (platform/ports/
// input_queue.h): the callback runs from the event pump once the queue holds the notify
// count, and again while it keeps reading.
#include <algorithm>
#include <deque>
#include <map>

#include "fuzz/runtime/fake_runtime.h"
#include "platform/ports/input_queue.h"
#include "platform/rs232.h"
#include "platform/tcp.h"

namespace {

constexpr double kDefaultTimeout = 10.0;

// An entry outlives CloseCom, since the device name and the watch callback belong to ports that
// are not open too. So `open`, not presence in the map, tells whether a port is in use. A lost
// port stays open until it is closed: OpenPort still finds it, UsablePort refuses it.
struct Port {
    bool open = false;
    bool lost = false;
    std::string device;
    lt::platform::InputQueue input;
    double timeout = kDefaultTimeout;
    ComLostCallbackPtr lostCallback = nullptr;
    void* lostData = nullptr;
    ComLostCallbackPtr watchCallback = nullptr;
    void* watchData = nullptr;
};

std::map<int, Port> ports;
// Volatile, so that the store in ComWrt, and with it the reads of the caller's buffer, cannot be
// optimized away.
volatile unsigned writtenSum = 0;

// The sensor: the chunk under way and when it arrives.
lt::fuzz::SensorScript script;
size_t scriptPos = 0;
bool chunkPending = false;
bool chunkAwaitsWrite = false;
// Counts only while chunkPending is set and chunkAwaitsWrite is not; for an answer ComWrt sets it
// anew.
double chunkDue = 0.0;
double chunkDelay = 0.0;
size_t chunkBegin = 0;
size_t chunkLength = 0;
double lastArrival = 0.0;

constexpr double kResponderDelay = 0.002;
lt::fuzz::SensorResponder responder;
std::deque<std::pair<double, std::vector<uint8_t>>> responses;

// Takes the next chunk's header from the input.
void NextChunk() {
    chunkPending = false;
    // One leftover byte makes no header. It is never sent, and SensorBytesLeft goes on counting
    // it.
    if (scriptPos + 2 > script.size) return;
    // The length is clipped to what the input holds: a header saying 200 with 5 bytes behind it
    // gives a chunk of 5, so chunkBegin + chunkLength stays within the script.
    chunkLength = std::min<size_t>(script.data[scriptPos], script.size - scriptPos - 2);
    const uint8_t when = script.data[scriptPos + 1];
    chunkBegin = scriptPos + 2;
    scriptPos = chunkBegin + chunkLength;
    chunkPending = true;
    chunkAwaitsWrite = when < 128;
    // A `when` of 5 arrives 5 ms after the write; 130 arrives 20 ms after the previous chunk.
    chunkDelay = chunkAwaitsWrite ? when * 0.001 : (when - 128) * 0.010;
    chunkDue = lastArrival + chunkDelay;
}

Port* OpenPort(int port) {
    // find instead of operator[], so that asking about a port does not create an entry for it.
    const auto it = ports.find(port);
    return it == ports.end() || !it->second.open ? nullptr : &it->second;
}

Port* UsablePort(int port, int* error) {
    // The comma expression stores the code and returns null; on success *error is left untouched.
    if (port < 1 || port > 255) return *error = kRS232InvalidPortNum, nullptr;
    Port* p = OpenPort(port);
    if (!p || p->lost) return *error = kRS232PortNotOpen, nullptr;
    return p;
}

template <typename Op>
int WithPort(int port, Op op) {
    int error = 0;
    Port* p = UsablePort(port, &error);
    return p ? op(*p) : error;
}

// The sensor's bytes reach every open port (the program uses one at a time).
void Arrive(const uint8_t* data, size_t count) {
    for (auto& [number, p] : ports) {
        if (p.open && !p.lost) p.input.append(data, count);
    }
}

lt::platform::InputQueue* OpenInput(int port) {
    Port* p = OpenPort(port);
    return p ? &p->input : nullptr;
}

// Hands over the lookup by number instead of a queue pointer, which would outlast a port the
// callback closes. OpenInput also finds a lost port, so bytes that came before the loss can still
// be announced.
void RunNotify(int port) {
    lt::platform::RunReceiveCallback(port, OpenInput);
}

}  // namespace

namespace lt::fuzz {

void SetSensorResponder(SensorResponder r) {
    responder = std::move(r);
}

// Only the pointer is kept, so the caller's bytes must live until the next script or ResetPorts.
// The first chunk is read at once; if it is unasked, its delay counts from clock time 0.
void SetSensorScript(const SensorScript& s) {
    script = s;
    scriptPos = 0;
    lastArrival = 0.0;
    NextChunk();
}

size_t SensorBytesLeft() {
    // Headers not yet read count as well, that of the pending chunk no longer. With 10 bytes
    // starting [3][0], scriptPos is 5, so 5 + 3 = 8 are left.
    return script.size - std::min(scriptPos, script.size) + (chunkPending ? chunkLength : 0);
}

void ResetPorts() {
    ports.clear();
    responses.clear();
    script = {};
    scriptPos = 0;
    chunkPending = false;
}

// Delivers what the sensor has due by `now`, then runs the receive callbacks.
void DeliverPortInput(double now) {
    while (!responses.empty() && responses.front().first <= now) {
        Arrive(responses.front().second.data(), responses.front().second.size());
        responses.pop_front();
    }
    // Stops at a chunk that waits for a write, and everything behind it waits too.
    while (chunkPending && !chunkAwaitsWrite && chunkDue <= now) {
        Arrive(script.data + chunkBegin, chunkLength);
        // The due time, not `now`, so the spacing does not depend on how far the clock jumps. If a
        // chunk due at 1.00 is followed by one with `when` 130 and `now` is 1.05, the second is
        // due at 1.02 and goes out in the same call.
        lastArrival = chunkDue;
        NextChunk();
    }
    // Callbacks may open or close ports during this loop: CloseCom leaves the entry in the map,
    // and inserting into a std::map keeps iterators valid.
    for (auto& entry : ports) RunNotify(entry.first);
}

double NextPortEventTime() {
    // 1e300 stands for no event. A chunk waiting for a write has no time yet and so does not hold
    // the clock.
    const double response = responses.empty() ? 1e300 : responses.front().first;
    return std::min(response, chunkPending && !chunkAwaitsWrite ? chunkDue : 1e300);
}

void RaisePortLost(int port) {
    Port* p = OpenPort(port);
    if (!p || p->lost) return;
    p->lost = true;
    if (const ComLostCallbackPtr callback = p->lostCallback) {
        // Cleared before the call, so it runs once and a callback installed from inside it is not
        // wiped out afterwards.
        p->lostCallback = nullptr;
        callback(port, p->lostData);
    }
}

void RaisePortBack(int port) {
    auto it = ports.find(port);
    if (it == ports.end() || !it->second.watchCallback) return;
    const ComLostCallbackPtr callback = it->second.watchCallback;
    // One shot like the lost callback, but it needs no open port; the callback may set a new watch
    // itself.
    it->second.watchCallback = nullptr;
    callback(port, it->second.watchData);
}

}  // namespace lt::fuzz

void SetComDevice(int port, const std::string& device) {
    ports[port].device = device;
}

std::string GetComDevice(int port) {
    const auto it = ports.find(port);
    return it == ports.end() ? std::string() : it->second.device;
}

std::string ResolveComDevice(int port) {
    const std::string device = GetComDevice(port);
    return device.empty() ? "/dev/ttyS" + std::to_string(port - 1) : device;
}

int OpenComConfig(int port, const std::string&, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    if (baudRate <= 0 || parity < 0 || parity > 4 || dataBits < 5 || dataBits > 8 || stopBits < 1 ||
        stopBits > 2)
        return kRS232InvalidParameter;
    // Reopening starts from a closed port; the result is ignored because not being open is fine
    // here. Bad parameters have returned above and leave an open port as it was.
    CloseCom(port);
    Port& p = ports[port];
    p.watchCallback = nullptr;
    p.open = true;
    p.lost = false;
    p.input.open(inputQueueSize);
    p.timeout = kDefaultTimeout;
    p.lostCallback = nullptr;
    return 0;
}

int CloseCom(int port) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    Port* p = OpenPort(port);
    // The watch ends even when the port is not open and the call reports kRS232PortNotOpen.
    if (const auto it = ports.find(port); it != ports.end()) it->second.watchCallback = nullptr;
    if (!p) return kRS232PortNotOpen;
    p->open = false;
    p->lost = false;
    p->input.close();
    p->lostCallback = nullptr;
    return 0;
}

int SetComTime(int port, double seconds) {
    if (seconds < 0.0) return kRS232InvalidParameter;
    return WithPort(port, [&](Port& p) { return p.timeout = seconds, 0; });
}

int SetCTSMode(int port, int) {
    return WithPort(port, [](Port&) { return 0; });
}

int ComWrt(int port, const void* buffer, int count) {
    if (count < 0 || (count > 0 && !buffer)) return kRS232InvalidParameter;
    return WithPort(port, [&](Port&) {
        if (count == 0) return 0;
        // Every byte written is read, as the line would.
        unsigned sum = 0;
        for (int i = 0; i < count; ++i) sum += static_cast<const uint8_t*>(buffer)[i];
        writtenSum = sum;
        // With a responder the script is left alone: a chunk waiting for a write goes on waiting.
        if (responder) {
            auto answer = responder(static_cast<const uint8_t*>(buffer), count);
            responses.emplace_back(lt::fuzz::VirtualNow() + kResponderDelay, std::move(answer));
            return count;
        }
        // The first write fixes the arrival; further writes before it do not postpone it. With
        // `when` 5, a write at 2.000 makes the chunk due at 2.005.
        if (chunkPending && chunkAwaitsWrite) {
            chunkAwaitsWrite = false;
            chunkDue = lt::fuzz::VirtualNow() + chunkDelay;
        }
        return count;
    });
}

int ComRd(int port, void* buffer, int count) {
    if (count < 0 || (count > 0 && !buffer)) return kRS232InvalidParameter;
    int error = 0;
    Port* p = UsablePort(port, &error);
    if (!p) return error;
    const auto wanted = static_cast<size_t>(count);
    const double end = lt::fuzz::VirtualNow() + p->timeout;
    // Waits only while bytes are missing and time is left, so a count or timeout of 0 never pumps.
    // After a timeout the read takes what has come so far.
    while (p->input.bytes.size() < wanted && lt::fuzz::VirtualNow() < end) {
        lt::fuzz::PumpEvents(end - lt::fuzz::VirtualNow());
        // Events run during the pump may have closed or lost the port, so it is looked up again
        // before each use.
        p = UsablePort(port, &error);
        if (!p) return error;
    }
    return static_cast<int>(p->input.take(static_cast<uint8_t*>(buffer), wanted));
}

int GetInQLen(int port) {
    return WithPort(port, [](Port& p) { return static_cast<int>(p.input.bytes.size()); });
}

int ComPeek(int port, void* buffer, int count) {
    if (count < 0 || (count > 0 && !buffer)) return kRS232InvalidParameter;
    return WithPort(port, [&](Port& p) {
        return static_cast<int>(
            p.input.peek(static_cast<uint8_t*>(buffer), static_cast<size_t>(count)));
    });
}

int FlushInQ(int port) {
    return WithPort(port, [](Port& p) { return p.input.flush(), 0; });
}

int FlushOutQ(int port) {
    return WithPort(port, [](Port&) { return 0; });
}

int InstallComCallback(int port, int eventMask, int notifyCount, int, ComCallbackPtr callback,
                       void* data) {
    // An event mask of 0 is accepted without a callback.
    if (eventMask != 0 && (!callback || notifyCount < 0)) return kRS232InvalidParameter;
    return WithPort(port, [&](Port& p) {
        p.input.installCallback(eventMask, notifyCount, callback, data);
        return 0;
    });
}

// The fake device hands over whatever the input holds at each step; a polled port's
// callback waits for PollCom.
int SetComPolled(int port, int on) {
    return WithPort(port, [&](Port& p) {
        p.input.polled = on != 0;
        return 0;
    });
}

int PollCom(int port) {
    const int rc = WithPort(port, [](Port& p) {
        p.input.polling = true;
        return 0;
    });
    if (rc != 0) return rc;
    RunNotify(port);
    // Looked up again, because the callback may have closed the port; the caller then gets the
    // error code instead of a byte count.
    return WithPort(port, [](Port& p) {
        p.input.polling = false;
        return static_cast<int>(p.input.bytes.size());
    });
}

std::string GetComErrorDetail(int) {
    return "device gone";
}

int GetComLossCause(int) {
    return kComLossDeviceGone;
}

int GetComTcpError(int) {
    return 0;
}

int InstallComLostCallback(int port, ComLostCallbackPtr callback, void* data) {
    Port* p = OpenPort(port);
    // An out-of-range number can never be open, so the range only decides which error is returned.
    if (!p) return port < 1 || port > 255 ? kRS232InvalidPortNum : kRS232PortNotOpen;
    p->lostCallback = callback;
    p->lostData = data;
    return 0;
}

int WatchComDevice(int port, ComLostCallbackPtr callback, void* data) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    // Creates the entry if needed. OpenComConfig and CloseCom both clear the watch, so it has to
    // be set after closing the port.
    ports[port].watchCallback = callback;
    ports[port].watchData = data;
    return 0;
}

std::vector<std::pair<std::string, std::string>> ListSerialPorts() {
    return {{"/dev/ttyUSB0", "USB serial adapter"}};
}

int ConnectToTCPServer(unsigned*, int, const std::string&, TcpCallbackPtr, void*, int) {
    return kTCP_UnableToEstablishConnection;
}
int DisconnectFromTCPServer(unsigned) {
    return kTCP_NoConnectionEstablished;
}
int ClientTCPRead(unsigned, void*, int, int) {
    return kTCP_NoConnectionEstablished;
}
int ClientTCPWrite(unsigned, const void*, int, int) {
    return kTCP_NoConnectionEstablished;
}
