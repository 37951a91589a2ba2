/*
 * Turns a command's argument list into either an exit code that ends the run or a filled
 * Connection to go on with. parse checks the syntax first, then answers --help, and looks at the
 * connection options last, so the help appears even beside contradictory ones. readConnection
 * reports its own errors through usageError and returns false, which parse turns into
 * kUsageOrPort.
 */
#include <QRegularExpression>
#include <cstdio>

#include "link/com232.h"
#include "link/tcp_link.h"
#include "platform/rs232.h"
#include "tools/lt_cli/cli.h"

namespace cli {

CommandLine::CommandLine(const char* command, const char* summary, Kind kind)
    : command_(command), kind_(kind) {
    parser_.setApplicationDescription(summary);
    parser_.addOption({{"h", "help"}, "Shows this help."});
    // A command without a sensor never registers the options below, so the parser itself refuses
    // --device as unknown.
    if (kind_ == kNoSensor) return;
    parser_.addOptions({
        {"device", "Serial device <path> (a tty, /dev/serial/by-id/..., a pseudo-terminal).",
         "path"},
        {"tcp", "A serial-over-TCP bridge at <host[:port]>.", "host[:port]"},
        {"simulate", "The built-in simulated sensor."},
        {"baud", "Baud rate <rate> (9600, 19200, 38400, 57600, 115200).", "rate"},
    });
}

int CommandLine::usageError(const std::string& text) const {
    return Fail(kUsageOrPort, text + " (lt-cli " + command_ + " --help)");
}

// An empty result means go on; a value is the exit code to return at once, kDone after the help
// text.
std::optional<int> CommandLine::parse(const QStringList& arguments, Connection* connection) {
    if (!parser_.parse(arguments)) return usageError(parser_.errorText().toStdString());
    if (parser_.isSet("help")) {
        QString text = parser_.helpText();
        // Qt names the program by its path; the command belongs to the name.
        text.replace(QRegularExpression("^Usage: \\S+"),
                     QString::fromStdString("Usage: lt-cli " + command_));
        std::printf("%s", qPrintable(text));
        return kDone;
    }
    if (kind_ == kWithSensor && !readConnection(connection)) return kUsageOrPort;
    return std::nullopt;
}

bool CommandLine::readConnection(Connection* connection) const {
    // Each isSet counts as 0 or 1, so --device with --tcp gives 2 and is refused. With 0 the
    // caller's device stays as it was.
    const int chosen = parser_.isSet("device") + parser_.isSet("tcp") + parser_.isSet("simulate");
    if (chosen > 1) {
        usageError("--device, --tcp and --simulate exclude each other");
        return false;
    }
    if (parser_.isSet("device")) connection->device = parser_.value("device").toStdString();
    if (parser_.isSet("simulate")) connection->device = kSimulatedDevice;
    if (parser_.isSet("tcp")) {
        const QString value = parser_.value("tcp");
        // The last colon splits off the port: "bridge:4001" has the host "bridge" and the port
        // text "4001", while "bridge" alone takes kDefaultTcpPort.
        const int colon = value.lastIndexOf(':');
        const std::string host = (colon < 0 ? value : value.left(colon)).toStdString();
        const int port =
            colon < 0 ? kDefaultTcpPort : ParseTcpPort(value.mid(colon + 1).toStdString());
        if (host.empty() || port <= 0) {
            usageError("--tcp wants HOST or HOST:PORT (port 1 to 65535)");
            return false;
        }
        connection->device = TcpDeviceName(host, port);
    }
    if (parser_.isSet("baud")) {
        bool ok = false;
        connection->baud = parser_.value("baud").toLong(&ok);
        if (!ok || BaudIndexOf(connection->baud) < 0) {
            usageError("--baud takes 9600, 19200, 38400, 57600 or 115200");
            return false;
        }
    }
    return true;
}

// Tries the ring's indexes in turn; -1 marks a rate the ring lacks, which readConnection uses as
// its validity check. kRates has to match the ring's length.
int BaudIndexOf(long rate) {
    constexpr int32_t kRates = 5;  // the baud-rate ring's items
    for (int32_t i = 0; i < kRates; ++i)
        if (BaudRateOfIndex(i) == rate) return i;
    return -1;
}

}  // namespace cli
