// Ports on serial devices (QSerialPort).
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include "platform/ports/device_lock.h"
#include "platform/ports/ports.h"
#include "platform/rs232.h"

#ifndef _WIN32
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace lt::platform {

namespace {

QSerialPort::Parity ParityOf(int parity) {
    static const QSerialPort::Parity table[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                QSerialPort::SpaceParity};
    return table[parity];
}

// Qt reports a busy device and a forbidden one alike; the file's access rights tell them apart.
bool AccessDenied(const std::string& device) {
#ifdef _WIN32
    (void)device;
    return false;
#else
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#endif
}

void MapOpenError(const QSerialPort& serial, const std::string& device, OpenResult* result) {
    const std::string reason = device + ": " + serial.errorString().toStdString();
    result->detail = reason;
    switch (serial.error()) {
        case QSerialPort::DeviceNotFoundError:
            result->error = kRS232NoPortFound;
            break;
        case QSerialPort::PermissionError:
            if (AccessDenied(device)) {
                result->error = kRS232PermissionDenied;
                result->detail = "No permission to open " + device +
                                 ": add your user to the group that owns it (usually "
                                 "'dialout': sudo usermod -aG dialout $USER) and log in again.";
            } else {
                result->error = kRS232CannotOpenPort;
                result->detail = device + " is in use by another program.";
            }
            break;
        case QSerialPort::OpenError:
            result->error = kRS232CannotOpenPort;
            break;
        case QSerialPort::ResourceError:
            // A tty node without hardware behind it.
            result->error = kRS232NoPortFound;
            break;
        case QSerialPort::UnsupportedOperationError:
            result->error = kRS232InvalidParameter;
            break;
        default:
            result->error = kRS232UnknownSysError;
            break;
    }
}

// Qt reports a read that found nothing (the input was just flushed, the notifier fired
// for bytes that are gone) as a read error. Only the tty itself tells whether the device
// is really gone: hung up, unplugged, or its node removed or replaced.
bool DeviceGone(const QSerialPort& serial, const std::string& path) {
#ifdef _WIN32
    (void)serial;
    (void)path;
    return true;
#else
    const int fd = static_cast<int>(serial.handle());
    if (fd < 0) return true;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV))
        return true;
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return true;
    return open.st_rdev != named.st_rdev;
#endif
}

class SerialBackend : public PortBackend {
  public:
    SerialBackend(int port, QSerialPort* serial, std::string path)
        : serial_(serial), path_(std::move(path)), port_(port) {
        QObject::connect(serial_, &QSerialPort::readyRead, serial_, [this] { take(); });
        QObject::connect(serial_, &QSerialPort::errorOccurred, serial_,
                         [this](QSerialPort::SerialPortError error) {
                             if (error == QSerialPort::ResourceError ||
                                 error == QSerialPort::ReadError ||
                                 error == QSerialPort::WriteError)
                                 failed(serial_->errorString().toStdString());
                         });
    }

    ~SerialBackend() override {
        QObject::disconnect(serial_, nullptr, nullptr, nullptr);
        serial_->close();
        serial_->deleteLater();
    }

    int write(const uint8_t* data, int count) override {
        const int direct = writeDirect(data, count);
        if (direct == count) return count;
        const qint64 n =
            serial_->write(reinterpret_cast<const char*>(data + direct), count - direct);
        if (n < 0) return direct > 0 ? direct : kRS232UnknownIOError;
        serial_->flush();
        return direct + static_cast<int>(n);
    }

    void readPending() override { drain(false); }
    void discardInput() override { serial_->clear(QSerialPort::Input); }
    void flushOutput() override { serial_->clear(QSerialPort::Output); }
    void setHandshake(bool on) override {
        serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    }
    // Unwatched, what comes stays in the serial port's buffer until poll() takes it.
    void setWatched(bool on) override {
        watched_ = on;
        if (on) take();  // what came meanwhile
    }
    void poll() override {
        if (!watched_ && serial_->isOpen()) drain(true);
    }

  private:
    // Hands what the terminal takes at once straight to it, when nothing of an earlier
    // write still waits in Qt's buffer; returns how many bytes went. Qt's own write
    // switches its write notifier on and off for every request, and each switch wakes
    // the event loop: a RUN cycle's request costs one system call this way. What the
    // terminal does not take, and any error, goes Qt's way (which reports the error).
    int writeDirect(const uint8_t* data, int count) {
#ifndef _WIN32
        if (!serial_->isOpen() || serial_->bytesToWrite() > 0) return 0;
        const int fd = static_cast<int>(serial_->handle());
        ssize_t n = 0;
        do {
            n = ::write(fd, data, static_cast<size_t>(count));
        } while (n < 0 && errno == EINTR);
        return n > 0 ? static_cast<int>(n) : 0;
#else
        (void)data;
        (void)count;
        return 0;
#endif
    }

    void take() {
        if (watched_) drain(true);
    }

    // Empties the serial port's buffer into the queue (or drops it). The last read asks
    // for more than there is, which lets Qt read the device again after an error stopped it.
    void drain(bool deliver) {
        char buffer[4096];
        qint64 n = 0;
        while ((n = serial_->read(buffer, sizeof buffer)) > 0) {
            emptyReads_ = 0;
            if (deliver)
                PortInput(port_, reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
        }
    }

    void failed(const std::string& reason) {
        serial_->clearError();
        // A device that reports input again and again and never has any is gone too
        // (and would keep the loop busy), though it is still there.
        const bool gone = DeviceGone(*serial_, path_);
        if (!gone && ++emptyReads_ < kMaxEmptyReads) {
            // Qt stops reading after such an error; a read re-arms it (unwatched, the
            // next look reads).
            if (watched_) QTimer::singleShot(0, serial_, [this] { take(); });
            return;
        }
        serial_->close();
        PortLost(port_, gone ? kComLossDeviceGone : kComLossNoAnswer, reason);
    }

    static constexpr int kMaxEmptyReads = 1000;

    QSerialPort* serial_;
    std::string path_;
    int port_;
    int emptyReads_ = 0;
    bool watched_ = true;
};

}  // namespace

OpenResult OpenSerialBackend(int port, const std::string& device, const LineSettings& line) {
    OpenResult result;
    auto* serial = new QSerialPort();
    serial->setPortName(QString::fromStdString(device));
    if (!serial->open(QIODevice::ReadWrite)) {
        MapOpenError(*serial, device, &result);
        delete serial;
        return result;
    }
#ifndef _WIN32
    if (std::string holder; !LockOpenDevice(static_cast<int>(serial->handle()), &holder)) {
        result.error = kRS232CannotOpenPort;
        result.detail =
            device + " is in use by another program" + (holder.empty() ? "." : ": " + holder + ".");
        serial->close();
        delete serial;
        return result;
    }
#endif
    const bool configured =
        serial->setBaudRate(static_cast<qint32>(line.baud)) &&
        serial->setParity(ParityOf(line.parity)) &&
        serial->setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits)) &&
        serial->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        result.error = kRS232InvalidParameter;
        result.detail = device + ": " + serial->errorString().toStdString();
        serial->close();
        delete serial;
        return result;
    }
    result.backend = std::make_unique<SerialBackend>(port, serial, device);
    return result;
}

}  // namespace lt::platform

std::vector<std::pair<std::string, std::string>> ListSerialPorts() {
    std::vector<std::pair<std::string, std::string>> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.emplace_back(info.systemLocation().toStdString(), info.description().toStdString());
    return ports;
}
