// Ports on a serial-over-TCP bridge ("tcp:HOST:PORT"): raw bytes both ways.
#include <QElapsedTimer>
#include <QTcpSocket>

#include "platform/clock.h"
#include "platform/ports/ports.h"
#include "platform/rs232.h"
#include "platform/tcp.h"

namespace lt::platform {

namespace {

// Turns a connection to a serial-over-TCP bridge into a port backend. OpenTcpBackend splits host
// from port number, waits for the connection while events keep running, and hands the connected
// socket to a TcpBackend. After that the socket's signals drive the input: received bytes go to
// PortInput and a disconnect goes to PortLost, while writes go straight to the socket.
constexpr int kConnectTimeoutMs = 5000;

class TcpBackend : public PortBackend {
  public:
    TcpBackend(int port, QTcpSocket* socket) : socket_(socket) {
        QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this, port] {
            const QByteArray bytes = socket_->readAll();
            PortInput(port, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
        });
        QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this, port] {
            PortLost(port, kComLossPeerClosed,
                     socket_->peerName().toStdString() + ':' + std::to_string(socket_->peerPort()) +
                         " closed the connection",
                     kTCP_ConnectionClosed);
        });
    }

    ~TcpBackend() override {
        // Must come first: abort() can emit disconnected at once, and its handler would report a
        // loss through an object being destroyed.
        QObject::disconnect(socket_, nullptr, nullptr, nullptr);
        socket_->abort();
        // Deferred, so the socket survives if the close was reached from one of its own signals.
        socket_->deleteLater();
    }

    int write(const uint8_t* data, int count) override {
        const qint64 n = socket_->write(reinterpret_cast<const char*>(data), count);
        if (n < 0) return kRS232UnknownIOError;
        // Sends now what the socket accepts, instead of leaving it buffered until the event loop's
        // next pass.
        socket_->flush();
        return static_cast<int>(n);
    }

    void readPending() override { socket_->readAll(); }

  private:
    QTcpSocket* socket_;
};

// The TCP error code a failed connection attempt stands for.
int TcpErrorOf(const QTcpSocket& socket) {
    // Still connecting means the wait ran out; the socket itself has recorded no error for that.
    if (socket.state() != QAbstractSocket::UnconnectedState) return kTCP_TimeOutErr;
    switch (socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            return kTCP_FailedToConnect;
        case QAbstractSocket::SocketTimeoutError:
            return kTCP_TimeOutErr;
        case QAbstractSocket::RemoteHostClosedError:
            return kTCP_ConnectionClosed;
        default:
            return kTCP_UnableToEstablishConnection;
    }
}

}  // namespace

OpenResult OpenTcpBackend(int port, const std::string& hostAndPort, const LineSettings& /*line*/) {
    OpenResult result;
    // The last colon separates the port, so "::1:4001" gives host "::1" and port 4001.
    const size_t colon = hostAndPort.rfind(':');
    bool ok = false;
    const int tcpPort = colon == std::string::npos
                            ? 0
                            : QString::fromStdString(hostAndPort.substr(colon + 1)).toInt(&ok);
    if (!ok || tcpPort < 1 || tcpPort > 65535 || colon == 0) {
        result.error = kRS232InvalidParameter;
        result.tcpError = kTCP_InvalidParameter;
        result.detail = "tcp:" + hostAndPort + ": expected tcp:HOST:PORT";
        return result;
    }
    auto* socket = new QTcpSocket();
    socket->connectToHost(QString::fromStdString(hostAndPort.substr(0, colon)),
                          static_cast<quint16>(tcpPort));
    QElapsedTimer waited;
    waited.start();
    // Each pass waits only for the time left: after 1200 ms, at most 3800 ms more.
    while (socket->state() != QAbstractSocket::ConnectedState &&
           socket->state() != QAbstractSocket::UnconnectedState &&
           waited.elapsed() < kConnectTimeoutMs)
        WaitForEvents(static_cast<int>(kConnectTimeoutMs - waited.elapsed()));
    if (socket->state() != QAbstractSocket::ConnectedState) {
        const bool unknownHost = socket->error() == QAbstractSocket::HostNotFoundError;
        result.error = unknownHost ? kRS232NoPortFound : kRS232CannotOpenPort;
        // Read before abort(), which would leave the socket unconnected and hide a time-out.
        result.tcpError = TcpErrorOf(*socket);
        result.detail = "tcp:" + hostAndPort + ": " +
                        (socket->state() == QAbstractSocket::UnconnectedState
                             ? socket->errorString().toStdString()
                             : std::string("no answer"));
        socket->abort();
        delete socket;
        return result;
    }
    // Turns off Nagle's algorithm, so short frames are not held back to be merged.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    result.backend = std::make_unique<TcpBackend>(port, socket);
    return result;
}

}  // namespace lt::platform
