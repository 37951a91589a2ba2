// The TCP client of tcp.h on QTcpSocket.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <map>

#include "platform/clock.h"
#include "platform/tcp.h"

namespace {

struct Connection {
    // Becomes null by itself once the socket is deleted.
    QPointer<QTcpSocket> socket;
    TcpCallbackPtr callback = nullptr;
    void* data = nullptr;
    bool inCallback = false;
    bool dataScheduled = false;
    bool closed = false;
};

// Map entries stay put when others are added or removed, so a pointer from Find holds until its
// own entry is erased.
std::map<unsigned, Connection>& Connections() {
    static std::map<unsigned, Connection> connections;
    return connections;
}

// Counts up and is not reset on closing, so a timer still pending for a closed handle finds no
// entry.
unsigned nextHandle = 1;

Connection* Find(unsigned handle) {
    const auto it = Connections().find(handle);
    return it == Connections().end() ? nullptr : &it->second;
}

// Callbacks run from the event loop, one at a time per connection.
void Notify(unsigned handle, int event) {
    Connection* c = Find(handle);
    if (!c || !c->callback || c->inCallback) return;
    c->inCallback = true;
    c->callback(handle, event, 0, c->data);
    // The callback may have disconnected this handle and erased the entry, so it is looked up
    // again before the flag is cleared.
    if ((c = Find(handle))) c->inCallback = false;
}

// Merges bursts: three readyRead signals before the timer fires give one TCP_DATAREADY.
void ScheduleDataReady(unsigned handle) {
    Connection* c = Find(handle);
    if (!c || c->dataScheduled) return;
    c->dataScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [handle] {
        Connection* c = Find(handle);
        if (!c) return;
        // Cleared before the callback runs, so bytes arriving during it can schedule another
        // event.
        c->dataScheduled = false;
        // A ClientTCPRead may have emptied the socket since the event was scheduled.
        if (c->socket && c->socket->bytesAvailable() > 0) Notify(handle, TCP_DATAREADY);
    });
}

// Waits (real time, processing events) until `done` or the time-out; false on time-out.
template <typename Done>
bool WaitFor(int timeoutMs, Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0) return false;
        // Waits in slices of at most 50 ms and tests `done` after each one; a 120 ms time-out with
        // no events takes about 50, 50 and 20.
        lt::platform::WaitForEvents(static_cast<int>(std::min<qint64>(left, 50)));
    }
    return true;
}

int TimeoutOrDefault(int timeoutMs) {
    return timeoutMs > 0 ? timeoutMs : 30000;
}

}  // namespace

int ConnectToTCPServer(unsigned* handle, int port, const std::string& host, TcpCallbackPtr callback,
                       void* data, int timeoutMs) {
    if (!handle || port < 1 || port > 65535 || host.empty()) return kTCP_InvalidParameter;
    auto* socket = new QTcpSocket();
    socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    // A failed attempt falls back to UnconnectedState, so either outcome ends the wait early;
    // `settled` is false only when the attempt was still under way at the time-out.
    const bool settled = WaitFor(TimeoutOrDefault(timeoutMs), [socket] {
        return socket->state() == QAbstractSocket::ConnectedState ||
               socket->state() == QAbstractSocket::UnconnectedState;
    });
    if (socket->state() != QAbstractSocket::ConnectedState) {
        const auto error = socket->error();
        delete socket;
        if (!settled) return kTCP_TimeOutErr;
        if (error == QAbstractSocket::HostNotFoundError) return kTCP_UnableToEstablishConnection;
        if (error == QAbstractSocket::ConnectionRefusedError) return kTCP_FailedToConnect;
        return kTCP_GeneralIOErr;
    }
    // Registered only once connected, so a failed attempt leaves no entry behind.
    const unsigned h = nextHandle++;
    Connection& c = Connections()[h];
    c.socket = socket;
    c.callback = callback;
    c.data = data;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [h] { ScheduleDataReady(h); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [h] {
        Connection* c = Find(h);
        if (!c) return;
        c->closed = true;
        // Deferred to the event loop, so the callback does not run inside the socket's own signal.
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { Notify(h, TCP_DISCONNECT); });
    });
    *handle = h;
    return 0;
}

int DisconnectFromTCPServer(unsigned handle) {
    Connection* c = Find(handle);
    if (!c) return kTCP_NoConnectionEstablished;
    if (c->socket) {
        // Signals are cut before abort, which would otherwise emit disconnected and schedule a
        // TCP_DISCONNECT for a closing the caller asked for.
        QObject::disconnect(c->socket, nullptr, nullptr, nullptr);
        c->socket->abort();
        // Deletion waits for the event loop because this may be called from a handler while the
        // socket is still in use further up the stack.
        c->socket->deleteLater();
    }
    Connections().erase(handle);
    return 0;
}

int ClientTCPRead(unsigned handle, void* buffer, int size, int timeoutMs) {
    if (!buffer || size < 0) return kTCP_InvalidParameter;
    Connection* c = Find(handle);
    if (!c || !c->socket) return kTCP_NoConnectionEstablished;
    // The wait processes events, and one of them may disconnect this handle; the entry behind `c`
    // would then be gone, so only this guarded copy is used afterwards.
    QPointer<QTcpSocket> socket = c->socket;
    WaitFor(TimeoutOrDefault(timeoutMs), [socket] {
        return !socket || socket->bytesAvailable() > 0 ||
               socket->state() != QAbstractSocket::ConnectedState;
    });
    if (!socket) return kTCP_ConnectionClosed;
    // Buffered bytes are still handed over after the peer has closed; the closing is reported only
    // once nothing is left.
    if (socket->bytesAvailable() == 0)
        return socket->state() == QAbstractSocket::ConnectedState ? kTCP_TimeOutErr
                                                                  : kTCP_ConnectionClosed;
    // Takes what is there without waiting for `size` bytes: with 10 buffered and a size of 4, it
    // returns 4 and leaves 6 for the next read.
    return static_cast<int>(socket->read(static_cast<char*>(buffer), size));
}

int ClientTCPWrite(unsigned handle, const void* buffer, int size, int timeoutMs) {
    if (!buffer || size < 0) return kTCP_InvalidParameter;
    Connection* c = Find(handle);
    if (!c || !c->socket) return kTCP_NoConnectionEstablished;
    QPointer<QTcpSocket> socket = c->socket;
    if (socket->state() != QAbstractSocket::ConnectedState) return kTCP_ConnectionClosed;
    if (socket->write(static_cast<const char*>(buffer), size) != size) return kTCP_WriteFailed;
    // QTcpSocket only buffers the write; waiting for zero bytesToWrite means the data has left
    // that buffer, not that the peer has received it.
    const bool sent = WaitFor(TimeoutOrDefault(timeoutMs),
                              [socket] { return !socket || socket->bytesToWrite() == 0; });
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return kTCP_ConnectionClosed;
    return sent ? size : kTCP_TimeOutErr;
}
