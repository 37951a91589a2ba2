// Port numbers, input queues, receive callbacks and the rs232.h operations.
#include "platform/ports/ports.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <map>

#include "platform/clock.h"
#include "platform/port_names.h"
#include "platform/ports/input_queue.h"
#include "platform/rs232.h"
#include "platform/testing.h"

namespace lt::platform {

// Keeps one entry per port number and routes the rs232.h operations to the backend that serves it.
// Backends deliver bytes through PortInput into the port's input queue; reads take them out, and a
// zero-interval timer or a clock step runs the receive callback from the event loop. PortLost
// makes a port unusable until it is closed and opened again. Callbacks and waits can close or lose
// a port, so code that runs them looks the port up again by number instead of trusting an earlier
// pointer.
void RunPortNotifications();

namespace {

constexpr double kDefaultTimeout = 10.0;
constexpr int kWatchIntervalMs = 250;

// An entry outlives each opening: the chosen device, last error text, TCP code and loss cause can
// still be read after a close. A lost port keeps `open` set, so usable means open and not lost.
struct Port {
    bool open = false;
    bool lost = false;
    std::unique_ptr<PortBackend> backend;
    InputQueue input;
    double timeout = kDefaultTimeout;
    bool reading = false;  // a ComRd waits for bytes
    bool watched = true;   // what the backend was last told
    bool notifyScheduled = false;
    std::unique_ptr<QTimer> notifyTimer;  // runs the scheduled callback
    std::string device;                   // chosen by SetComDevice
    std::string errorDetail;
    int lossCause = kComLossNone;
    int tcpError = 0;
    ComLostCallbackPtr lostCallback = nullptr;
    void* lostData = nullptr;
    std::unique_ptr<QTimer> watch;  // waits for a lost device to come back
};

// After each virtual step, the receive callbacks whose count the queue holds run.
class PortNotifications : public ClockDriven {
  public:
    void afterEvents() override { RunPortNotifications(); }
};

// Entries are never erased, so pointers to them stay valid across callbacks.
std::map<int, Port>& Ports() {
    static std::map<int, Port> ports;
    static PortNotifications notifications;
    // A static initialiser runs once, so the first use of the table attaches the notifications and
    // later calls do not attach them again.
    static const bool attached = (AttachToClock(&notifications), true);
    (void)attached;
    return ports;
}

Port* OpenPort(int port) {
    const auto it = Ports().find(port);
    return it == Ports().end() || !it->second.open ? nullptr : &it->second;
}

// The open, usable port, or nullptr with *error set.
Port* UsablePort(int port, int* error) {
    if (port < 1 || port > 255) {
        *error = kRS232InvalidPortNum;
        return nullptr;
    }
    Port* p = OpenPort(port);
    // A lost port still has its backend, but answers like a closed one until it is opened again.
    if (!p || p->lost) {
        *error = kRS232PortNotOpen;
        return nullptr;
    }
    return p;
}

// Runs op on the usable port and returns its result; otherwise op is not run and the lookup's
// error is returned.
template <typename Op>
int WithPort(int port, Op op) {
    int error = 0;
    Port* p = UsablePort(port, &error);
    return p ? op(*p) : error;
}

// A polled port is watched only while a read waits for its bytes.
void UpdateWatch(Port& p) {
    // Polled and idle gives false; polled with a ComRd waiting gives true, so that read still sees
    // bytes arrive.
    const bool watched = !p.input.polled || p.reading;
    if (watched == p.watched || !p.backend) return;
    p.watched = watched;
    p.backend->setWatched(watched);
}

InputQueue* OpenInput(int port) {
    Port* p = OpenPort(port);
    return p ? &p->input : nullptr;
}

// The callback runs from the event loop.
void RunNotify(int port) {
    RunReceiveCallback(port, OpenInput);
}

// Keeps at most one callback run pending per port, however many chunks arrive before the event
// loop gets to it. Without an application object there is no event loop to run the timer, so
// nothing is scheduled.
void ScheduleNotify(int port) {
    Port* p = OpenPort(port);
    if (!p || p->notifyScheduled || !p->input.wantsNotify() || !QCoreApplication::instance())
        return;
    p->notifyScheduled = true;
    // A timer, not a posted event: the event loop runs it on its next pass without being
    // woken (a posted event wrote and read the loop's wake-up descriptor for every frame).
    if (!p->notifyTimer) {
        p->notifyTimer = std::make_unique<QTimer>();
        p->notifyTimer->setSingleShot(true);
        p->notifyTimer->setInterval(0);
        QObject::connect(p->notifyTimer.get(), &QTimer::timeout, [port] {
            // Cleared before the callback runs, so bytes that arrive during it can schedule
            // another run.
            Ports()[port].notifyScheduled = false;
            RunNotify(port);
        });
    }
    p->notifyTimer->start();
}

}  // namespace

void PortInput(int port, const uint8_t* data, size_t count) {
    Port* p = OpenPort(port);
    // Bytes for a closed or lost port are dropped; they must not turn up in a later opening.
    if (!p || p->lost || count == 0) return;
    p->input.append(data, count);
    ScheduleNotify(port);
}

void PortLost(int port, int cause, const std::string& reason, int tcpError) {
    Port* p = OpenPort(port);
    // The first report of a loss wins: a second one changes neither cause nor text, and does not
    // schedule the callback again.
    if (!p || p->lost) return;
    p->lost = true;
    p->lossCause = cause;
    p->errorDetail = reason;
    p->tcpError = tcpError;
    // Told from the event loop, not from inside the device's own signal.
    if (p->lostCallback && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [port] {
            // The port may have been closed or opened again since the loss; a new opening has
            // `lost` cleared and must not be told of the old one.
            Port* lost = OpenPort(port);
            if (!lost || !lost->lost || !lost->lostCallback) return;
            const ComLostCallbackPtr callback = lost->lostCallback;
            // Removed before the call, so it runs once and the callback is free to reopen the port
            // or install a new one.
            lost->lostCallback = nullptr;
            callback(port, lost->lostData);
        });
    }
}

void RunPortNotifications() {
    // A callback may add ports during this loop: inserting into a std::map leaves the iterator
    // valid, and entries are not erased.
    for (auto& entry : Ports()) RunNotify(entry.first);
}

}  // namespace lt::platform

using lt::platform::Port;
using lt::platform::WithPort;

void SetComDevice(int port, const std::string& device) {
    lt::platform::Ports()[port].device = device;
}

std::string GetComDevice(int port) {
    // Looked up with find, so that asking about an unused number does not create an entry.
    const auto it = lt::platform::Ports().find(port);
    return it == lt::platform::Ports().end() ? std::string() : it->second.device;
}

std::string ResolveComDevice(int port) {
    const std::string device = GetComDevice(port);
    return device.empty() ? lt::platform::DefaultDevice(port) : device;
}

int OpenComConfig(int port, const std::string& deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int /*outputQueueSize*/) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    // Checked before CloseCom, so a bad parameter leaves an existing opening as it was.
    if (baudRate <= 0 || parity < 0 || parity > 4 || dataBits < 5 || dataBits > 8 || stopBits < 1 ||
        stopBits > 2)
        return kRS232InvalidParameter;
    // The old backend must let go of the device before the same device is opened again.
    CloseCom(port);
    lt::platform::Ports()[port].watch.reset();
    const std::string device = deviceName.empty() ? ResolveComDevice(port) : deviceName;
    const lt::platform::LineSettings line{baudRate, parity, dataBits, stopBits};
    lt::platform::OpenResult opened;
    // The device name picks the backend: "tcp:host:4001" loses its first four characters and goes
    // to the TCP backend as "host:4001"; a name that is neither simulated nor "tcp:" goes to the
    // serial backend.
    if (device == kSimulatedDevice)
        opened = lt::platform::OpenSimulatedBackend(port, line);
    else if (device.rfind("tcp:", 0) == 0)
        opened = lt::platform::OpenTcpBackend(port, device.substr(4), line);
    else
        opened = lt::platform::OpenSerialBackend(port, device, line);
    Port& p = lt::platform::Ports()[port];
    p.tcpError = opened.tcpError;
    p.lossCause = kComLossNone;
    p.lostCallback = nullptr;
    if (!opened.backend) {
        p.errorDetail = opened.detail;
        // A failure must not look like success: an error code that is not negative becomes
        // kRS232UnknownSysError.
        return opened.error < 0 ? opened.error : kRS232UnknownSysError;
    }
    p.open = true;
    p.lost = false;
    p.backend = std::move(opened.backend);
    p.input.open(inputQueueSize);
    p.timeout = lt::platform::kDefaultTimeout;
    p.reading = false;
    // Has to match a fresh backend, which starts watched. Left false from an earlier polled
    // opening, it would make UpdateWatch skip the first switch to polled.
    p.watched = true;
    p.errorDetail.clear();
    return 0;
}

int CloseCom(int port) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    // A watch can run on a port that is not open, so it is ended before the check for an open
    // port.
    if (const auto it = lt::platform::Ports().find(port); it != lt::platform::Ports().end())
        it->second.watch.reset();
    Port* p = lt::platform::OpenPort(port);
    if (!p) return kRS232PortNotOpen;
    // Marked closed before the backend is destroyed, so anything the backend still reports on its
    // way out is ignored.
    p->open = false;
    p->lost = false;
    p->backend.reset();
    p->input.close();
    p->lostCallback = nullptr;
    return 0;
}

int SetComTime(int port, double seconds) {
    // Zero is allowed: ComRd then takes what is already queued without waiting.
    if (seconds < 0.0) return kRS232InvalidParameter;
    return WithPort(port, [&](Port& p) {
        p.timeout = seconds;
        return 0;
    });
}

int SetCTSMode(int port, int mode) {
    return WithPort(port, [&](Port& p) {
        p.backend->setHandshake(mode != 0);
        return 0;
    });
}

int ComWrt(int port, const void* buffer, int count) {
    if (count < 0 || (count > 0 && !buffer)) return kRS232InvalidParameter;
    return WithPort(port, [&](Port& p) {
        // An empty write succeeds without reaching the backend, but only on a usable port.
        if (count == 0) return 0;
        return p.backend->write(static_cast<const uint8_t*>(buffer), count);
    });
}

int ComRd(int port, void* buffer, int count) {
    if (count < 0 || (count > 0 && !buffer)) return kRS232InvalidParameter;
    int error = 0;
    Port* p = lt::platform::UsablePort(port, &error);
    if (!p) return error;
    const auto wanted = static_cast<size_t>(count);
    // One deadline covers the whole read; arriving bytes do not extend it. With a time-out of 10
    // s, a read of 8 bytes that has 5 at the deadline returns those 5.
    const double end = lt::platform::Now() + p->timeout;
    // Only a read that has to wait needs every byte as it comes.
    p->reading = p->input.bytes.size() < wanted;
    lt::platform::UpdateWatch(*p);
    while (p->input.bytes.size() < wanted) {
        const double left = end - lt::platform::Now();
        if (left <= 0.0) break;
        lt::platform::WaitStep(left);
        // WaitStep runs events, which may have closed or lost the port, so the pointer is checked
        // anew before the queue is touched.
        p = lt::platform::UsablePort(port, &error);
        if (!p) return error;  // lost or closed: opening again starts afresh
    }
    p->reading = false;
    lt::platform::UpdateWatch(*p);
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
    return WithPort(port, [](Port& p) {
        // The order matters: bytes still in the device are read first, the device drops the rest,
        // and the queue is emptied last so that nothing just read stays behind.
        p.backend->readPending();
        p.backend->discardInput();
        p.input.flush();
        return 0;
    });
}

int FlushOutQ(int port) {
    return WithPort(port, [](Port& p) {
        p.backend->flushOutput();
        return 0;
    });
}

int InstallComCallback(int port, int eventMask, int notifyCount, int /*eventChar*/,
                       ComCallbackPtr callback, void* data) {
    // Mask 0 removes the callback, so a null callback is accepted then.
    if (eventMask != 0 && (!callback || notifyCount < 0)) return kRS232InvalidParameter;
    const int rc = WithPort(port, [&](Port& p) {
        p.input.installCallback(eventMask, notifyCount, callback, data);
        return 0;
    });
    // The queue may already hold enough bytes; without this the callback would wait for the next
    // arrival.
    if (rc == 0) lt::platform::ScheduleNotify(port);
    return rc;
}

int SetComPolled(int port, int on) {
    const int rc = WithPort(port, [&](Port& p) {
        p.input.polled = on != 0;
        // While a ComRd is waiting, this leaves the device watched; the end of that read applies
        // the polled state.
        lt::platform::UpdateWatch(p);
        return 0;
    });
    // What came while polled and was not taken is the event loop's again.
    if (rc == 0 && !on) lt::platform::ScheduleNotify(port);
    return rc;
}

int PollCom(int port) {
    int error = 0;
    Port* p = lt::platform::UsablePort(port, &error);
    if (!p) return error;
    p->backend->poll();
    // poll() may have found the device gone and marked the port lost.
    p = lt::platform::UsablePort(port, &error);
    if (!p) return error;  // found gone
    p->input.polling = true;
    lt::platform::RunNotify(port);
    // The callback may have closed the port. OpenPort rather than UsablePort, so a port lost
    // meanwhile still gets `polling` cleared.
    p = lt::platform::OpenPort(port);
    if (!p) return kRS232PortNotOpen;
    p->input.polling = false;
    return static_cast<int>(p->input.bytes.size());
}

int GetComTcpError(int port) {
    const auto it = lt::platform::Ports().find(port);
    return it == lt::platform::Ports().end() ? 0 : it->second.tcpError;
}

int InstallComLostCallback(int port, ComLostCallbackPtr callback, void* data) {
    // A lost port that is still open is accepted here, unlike in the operations that need a usable
    // one.
    Port* p = lt::platform::OpenPort(port);
    if (!p) return port < 1 || port > 255 ? kRS232InvalidPortNum : kRS232PortNotOpen;
    p->lostCallback = callback;
    p->lostData = data;
    return 0;
}

int WatchComDevice(int port, ComLostCallbackPtr callback, void* data) {
    if (port < 1 || port > 255) return kRS232InvalidPortNum;
    if (!callback || !QCoreApplication::instance()) return kRS232InvalidParameter;
    Port& p = lt::platform::Ports()[port];
    const QString device = QString::fromStdString(ResolveComDevice(port));
    // Replacing the timer destroys the earlier one, which ends any watch already running on this
    // port.
    p.watch = std::make_unique<QTimer>();
    p.watch->setInterval(lt::platform::kWatchIntervalMs);
    QObject::connect(p.watch.get(), &QTimer::timeout, [port, device, callback, data] {
        // A by-id link counts once it leads to a node again.
        if (!QFileInfo::exists(device)) return;
        // The watch ends before the callback: its handshake runs events, and a second
        // tick must not take the port a second time.
        QTimer* watch = lt::platform::Ports()[port].watch.release();
        watch->stop();
        // Not deleted at once: this lambda belongs to the timer's connection, and its captured
        // callback and data are still needed below.
        watch->deleteLater();
        callback(port, data);
    });
    p.watch->start();
    return 0;
}

std::string GetComErrorDetail(int port) {
    const auto it = lt::platform::Ports().find(port);
    return it == lt::platform::Ports().end() ? std::string() : it->second.errorDetail;
}

int GetComLossCause(int port) {
    const auto it = lt::platform::Ports().find(port);
    return it == lt::platform::Ports().end() ? kComLossNone : it->second.lossCause;
}

namespace lt::testing {

// Takes the same path as a backend's bytes, so an empty vector or a closed or lost port changes
// nothing.
void InjectPortInput(int port, const std::vector<unsigned char>& bytes) {
    lt::platform::PortInput(port, bytes.data(), bytes.size());
}

}  // namespace lt::testing
