// Ports on serial devices (QSerialPort).
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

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
        : serial_(serial), path_(std::move(path)) {
#ifndef _WIN32
        resume_.setSingleShot(true);
        resume_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&resume_, &QTimer::timeout, serial_, [this] { resumeWatching(); });
#endif
        QObject::connect(serial_, &QSerialPort::readyRead, serial_, [this, port] { take(port); });
        QObject::connect(serial_, &QSerialPort::errorOccurred, serial_,
                         [this, port](QSerialPort::SerialPortError error) {
                             if (error == QSerialPort::ResourceError ||
                                 error == QSerialPort::ReadError ||
                                 error == QSerialPort::WriteError)
                                 failed(port);
                         });
    }

    ~SerialBackend() override {
        QObject::disconnect(serial_, nullptr, nullptr, nullptr);
        serial_->close();
        serial_->deleteLater();
    }

    int write(const uint8_t* data, int count) override {
        const qint64 n = serial_->write(reinterpret_cast<const char*>(data), count);
        if (n < 0) return kRS232UnknownIOError;
        serial_->flush();
        return static_cast<int>(n);
    }

    void readPending() override {
        serial_->readAll();
    }
    void discardInput() override {
        serial_->clear(QSerialPort::Input);
    }
    void flushOutput() override {
        serial_->clear(QSerialPort::Output);
    }
    void setHandshake(bool on) override {
        serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    }
    // Until something awaited comes, the first byte wakes the program. Once some of it is
    // under way, the port is not watched for as long as the rest takes on the line: the
    // terminal would wake the program at every piece of it (a UART hands on eight bytes
    // at a time) only to find too few. Then poll() reports input once the terminal's
    // minimum read count is there. Reads stay non-blocking and take whatever is there.
    void setWakeCount(size_t bytes, bool underWay) override {
#ifndef _WIN32
        termios settings{};
        const int fd = static_cast<int>(serial_->handle());
        if (fd < 0 || ::tcgetattr(fd, &settings) != 0) return;
        if (!openMinimum_) openMinimum_ = settings.c_cc[VMIN];
        settings.c_cc[VMIN] =
            underWay ? static_cast<cc_t>(std::min<size_t>(bytes, kMaxMinimum)) : *openMinimum_;
        ::tcsetattr(fd, TCSANOW, &settings);
        if (underWay)
            pauseWatching(bytes);
        else
            resumeWatching();
#else
        (void)bytes;
        (void)underWay;
#endif
    }

  private:
#ifndef _WIN32
    QSocketNotifier* readNotifier() {
        if (!readNotifier_) {
            for (QSocketNotifier* n : serial_->findChildren<QSocketNotifier*>())
                if (n->type() == QSocketNotifier::Read) readNotifier_ = n;
        }
        return readNotifier_;
    }

    void pauseWatching(size_t bytes) {
        QSocketNotifier* notifier = readNotifier();
        const int baud = serial_->baudRate();
        if (!notifier || baud <= 0) return;
        const int bitsPerByte = 1 + serial_->dataBits() +
                                (serial_->parity() == QSerialPort::NoParity ? 0 : 1) +
                                (serial_->stopBits() == QSerialPort::OneStop ? 1 : 2);
        const double ms = 1000.0 * static_cast<double>(bytes) * bitsPerByte / baud;
        notifier->setEnabled(false);
        resume_.start(static_cast<int>(std::ceil(ms)) + kResumeMarginMs);
    }

    void resumeWatching() {
        resume_.stop();
        if (QSocketNotifier* notifier = readNotifier()) notifier->setEnabled(true);
    }
#endif

    void take(int port) {
        const QByteArray bytes = serial_->readAll();
        if (!bytes.isEmpty()) emptyReads_ = 0;
        PortInput(port, reinterpret_cast<const uint8_t*>(bytes.constData()),
                  static_cast<size_t>(bytes.size()));
    }

    void failed(int port) {
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
        // A device that reports input again and again and never has any is gone too
        // (and would keep the loop busy).
        if (!DeviceGone(*serial_, path_) && ++emptyReads_ < kMaxEmptyReads) {
            // Qt stops reading after such an error; a read re-arms it.
            QTimer::singleShot(0, serial_, [this, port] { take(port); });
            return;
        }
        serial_->close();
        PortLost(port, reason);
    }

    static constexpr int kMaxEmptyReads = 1000;
#ifndef _WIN32
    static constexpr size_t kMaxMinimum = 255;  // VMIN is one byte
    static constexpr int kResumeMarginMs = 1;
    std::optional<cc_t> openMinimum_;  // as Qt set it up
    QPointer<QSocketNotifier> readNotifier_;
    QTimer resume_;  // watches the port again once the awaited bytes can be there
#endif

    QSerialPort* serial_;
    std::string path_;
    int emptyReads_ = 0;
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
