// Sends one command frame to an LT sensor and prints the answer as hex.
//
//   lt_client [--baud N] [--timeout S] [--expect N] DEVICE COMMAND [ARGUMENT [WORD...]]
//
// DEVICE is a serial device (/dev/ttyUSB0, a pseudo-terminal) or tcp:HOST:PORT. The
// frame is 0x00 0x55, COMMAND, ARGUMENT and up to 15 payload words (the rest zero);
// numbers may be decimal or 0x-hex. The answer is awaited until it has the length the
// command calls for (72 bytes for 7, 128 for 9, else 36; --expect overrides) or the
// time-out (1.5 s) passes. Exit status: 0 answer complete, 1 short or no answer, 2 usage
// or port error.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSerialPort>
#include <QTcpSocket>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sensor/frame_codec.h"
#include "sensor/sensor_model.h"

namespace {

using lt::sensor::Block;
using lt::sensor::Frame;

bool ParseNumber(const char* text, long max, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 0);
    return end && *end == '\0' && end != text && out >= 0 && out <= max;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lt_client [--baud N] [--timeout S] [--expect N] DEVICE COMMAND "
                 "[ARGUMENT [WORD...]]\n"
                 "DEVICE: a serial device or tcp:HOST:PORT\n");
    return 2;
}

struct Options {
    long baud = 19200;
    double timeout = 1.5;
    long expect = -1;
    std::string device;
    std::vector<long> numbers;  // command, argument, payload words
};

bool ParseOptions(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const std::string a = args[i].toStdString();
        const bool hasValue = i + 1 < args.size();
        if (a == "--baud" && hasValue) {
            if (!ParseNumber(args[++i].toUtf8().constData(), 4000000, o.baud)) return false;
        } else if (a == "--timeout" && hasValue) {
            o.timeout = args[++i].toDouble();
        } else if (a == "--expect" && hasValue) {
            if (!ParseNumber(args[++i].toUtf8().constData(), 4096, o.expect)) return false;
        } else if (o.device.empty()) {
            o.device = a;
        } else {
            long n = 0;
            if (!ParseNumber(a.c_str(), 0xFFFF, n)) return false;
            o.numbers.push_back(n);
        }
    }
    return !o.device.empty() && !o.numbers.empty() && o.numbers.size() <= 17;
}

std::unique_ptr<QIODevice> Open(const Options& o) {
    const QString device = QString::fromStdString(o.device);
    if (device.startsWith("tcp:")) {
        const int colon = device.lastIndexOf(':');
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(device.mid(4, colon - 4), device.mid(colon + 1).toUShort());
        if (!socket->waitForConnected(5000)) {
            std::fprintf(stderr, "lt_client: %s\n", qPrintable(socket->errorString()));
            return nullptr;
        }
        return socket;
    }
    auto port = std::make_unique<QSerialPort>(device);
    port->setBaudRate(static_cast<qint32>(o.baud));
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "lt_client: %s: %s\n", o.device.c_str(),
                     qPrintable(port->errorString()));
        return nullptr;
    }
    port->clear();
    return port;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!ParseOptions(app.arguments(), o)) return Usage();

    Block payload{};
    for (size_t i = 2; i < o.numbers.size(); ++i)
        payload[i - 2] = static_cast<uint16_t>(o.numbers[i]);
    const auto command = static_cast<uint16_t>(o.numbers[0]);
    const auto argument = static_cast<uint16_t>(o.numbers.size() > 1 ? o.numbers[1] : 0);
    const Frame frame = lt::sensor::MakeCommandFrame(command, argument, payload);
    const long want = o.expect >= 0                             ? o.expect
                      : command == lt::sensor::kCmdFirmwareInfo ? 72
                      : command == lt::sensor::kCmdDataBlock    ? 128
                                                                : 36;

    std::unique_ptr<QIODevice> io = Open(o);
    if (!io) return 2;
    io->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));

    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    const qint64 limit = static_cast<qint64>(o.timeout * 1000);
    while (answer.size() < want) {
        const qint64 left = limit - timer.elapsed();
        if (left <= 0) break;
        // Waiting for written bytes also lets a serial port flush them out.
        io->waitForBytesWritten(0);
        if (io->waitForReadyRead(static_cast<int>(left))) answer += io->readAll();
    }
    for (int i = 0; i < answer.size(); ++i) {
        std::printf(i ? " %02X" : "%02X", static_cast<unsigned char>(answer[i]));
    }
    std::printf("\n");
    return answer.size() >= want ? 0 : 1;
}
