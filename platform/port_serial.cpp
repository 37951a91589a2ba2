// Ports on serial devices (QSerialPort).
#include <QSerialPort>
#include <QSerialPortInfo>

#include "platform/ports.h"
#include "platform/rs232.h"

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#endif

namespace lt::platform {

namespace {

// Opens a serial device with QSerialPort and wraps it as a PortBackend. OpenSerialBackend opens
// the device, applies the line settings and hands the port object to a SerialBackend; a failure
// instead fills the error and detail of the result and leaves its backend empty. From then on Qt's
// signals drive the input: received bytes go to PortInput, and a lost device is closed and
// reported to PortLost. Parity codes 0 to 4 index the table here in the order none, odd, even,
// mark, space.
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
    // The order matters: errno is meaningful only after access has failed. A busy device whose
    // file is readable and writable gives false.
    return ::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
#endif
}

void MapOpenError(const QSerialPort& serial, const std::string& device, OpenResult* result) {
    const std::string reason = device + ": " + serial.errorString().toStdString();
    // Qt's own text is the default detail; the permission case below replaces it with a clearer
    // one.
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

class SerialBackend : public PortBackend {
  public:
    SerialBackend(int port, QSerialPort* serial) : serial_(serial) {
        // Both handlers capture this object, so it must stay at one address and cut the
        // connections before it goes.
        QObject::connect(serial_, &QSerialPort::readyRead, serial_, [this, port] {
            // Takes whatever has arrived so far, which may be part of a message or several; the
            // bytes live just for this call, in the local array.
            const QByteArray bytes = serial_->readAll();
            PortInput(port, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
        });
        QObject::connect(
            serial_, &QSerialPort::errorOccurred, serial_,
            [this, port](QSerialPort::SerialPortError error) {
                // A read or write that fails on a tty means the device is
                // gone (unplugged adapter, closed pseudo-terminal); Qt would
                // report a failing read again and again.
                if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
                    error != QSerialPort::WriteError)
                    return;
                // Built before the close, because closing a QIODevice resets its error string.
                const std::string reason = serial_->portName().toStdString() +
                                           " disappeared: " + serial_->errorString().toStdString();
                serial_->close();
                // Comes last: the device is already closed, and the handler uses no member
                // afterwards.
                PortLost(port, reason);
            });
    }

    ~SerialBackend() override {
        // Disconnected first, so that closing can't call a handler of an object being destroyed.
        // deleteLater then leaves the port object alive until control returns to the event loop,
        // in case this runs inside one of its signals.
        QObject::disconnect(serial_, nullptr, nullptr, nullptr);
        serial_->close();
        serial_->deleteLater();
    }

    int write(const uint8_t* data, int count) override {
        const qint64 n = serial_->write(reinterpret_cast<const char*>(data), count);
        if (n < 0) return kRS232UnknownIOError;
        // Passes buffered bytes on to the driver without waiting for them to be sent. The result
        // is the number of bytes Qt accepted, not the number already on the line.
        serial_->flush();
        return static_cast<int>(n);
    }

    void readPending() override { serial_->readAll(); }
    void discardInput() override { serial_->clear(QSerialPort::Input); }
    // Despite the name, this throws away output not yet sent and doesn't wait for it to go out.
    void flushOutput() override { serial_->clear(QSerialPort::Output); }
    void setHandshake(bool on) override {
        serial_->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    }

  private:
    QSerialPort* serial_;
};

}  // namespace

OpenResult OpenSerialBackend(int port, const std::string& device, const LineSettings& line) {
    OpenResult result;
    // Has no parent, so this function owns it until SerialBackend takes over; both failure paths
    // delete it themselves.
    auto* serial = new QSerialPort();
    serial->setPortName(QString::fromStdString(device));
    if (!serial->open(QIODevice::ReadWrite)) {
        MapOpenError(*serial, device, &result);
        delete serial;
        return result;
    }
    // The chain stops at the first setting that is refused. Qt's DataBits values equal the bit
    // counts, so 8 casts to Data8; a stopBits other than 2 means one stop bit. Flow control starts
    // off, and setHandshake can turn it on later.
    const bool configured =
        serial->setBaudRate(static_cast<qint32>(line.baud)) &&
        serial->setParity(ParityOf(line.parity)) &&
        serial->setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits)) &&
        serial->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        result.error = kRS232InvalidParameter;
        // Read while the port is still open, since closing would reset the error string.
        result.detail = device + ": " + serial->errorString().toStdString();
        serial->close();
        delete serial;
        return result;
    }
    result.backend = std::make_unique<SerialBackend>(port, serial);
    return result;
}

}  // namespace lt::platform

// Pairs the path of each device, such as /dev/ttyUSB0 on Linux, with its description, which may be
// empty.
std::vector<std::pair<std::string, std::string>> ListSerialPorts() {
    std::vector<std::pair<std::string, std::string>> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.emplace_back(info.systemLocation().toStdString(), info.description().toStdString());
    return ports;
}
