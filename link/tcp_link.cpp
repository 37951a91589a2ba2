// The TCP bridge: the same port, line settings and receive handler as a serial port.
#include "link/tcp_link.h"

#include <charconv>

#include "link/com232.h"
#include "link/link_controls.h"
#include "platform/runtime.h"

namespace {

// Opens and closes a sensor link that runs over TCP through the same COM-port calls as a serial
// line. ConnectTcpBridge drops an earlier bridge, checks the port text, sets a device string such
// as "tcp:host:port" on the port number and opens it; a failure goes through Fail, which turns the
// code into status text. tcpConnected is the shared state: it becomes 1 only after a successful
// open and returns to 0 on failure, on disconnect and in OnBridgeLost.
struct TcpError {
    int code;
    const char* text;
};

// The runtime's names of its TCP errors, as the status line shows them.
constexpr TcpError kTcpErrors[] = {
    {-1, "UnableToRegisterService"},
    {-2, "UnableToEstablishConnection"},
    {-3, "ExistingServer"},
    {-4, "FailedToConnect"},
    {-5, "ServerNotRegistered"},
    {-6, "TooManyConversations"},
    {-7, "ReadFailed"},
    {-8, "WriteFailed"},
    {-9, "InvalidParameter"},
    {-10, "OutOfMemory"},
    {-11, "TimeOutError "},
    {-12, "NoConnectionEstablished "},
    {-13, "GeneralIOErr"},
    {-14, "ConnectionClosed"},
    {-15, "UnableToLoadWinsockDLL"},
    {-16, "IncorrectWinsockDLLVersion"},
    {-17, "NetworkSubsystemNotReady "},
    {-18, "ConnectionsStillOpen"},
    {-19, "DisconnectPending"},
    {-20, "InfoNotAvailable"},
};

constexpr const char* kTcpPrefix = "tcp:";

// The bridge closed or reset the connection: say so; the port stays closed until the
// user connects again.
void OnBridgeLost(int port, void* /*data*/) {
    CloseCom(port);
    tcpConnected = 0;
    stopRequest = 1;
    SetStatus(TcpErrorText(kTCP_ConnectionClosed), true);
    SetLinkLost("the bridge closed the connection",
                "TRY TO CONNECT in the Connect popup connects again");
    MessagePopup("TCP Client", "Server has closed connection!");
}

int32_t Fail(int code) {
    statusText = TcpErrorText(code);
    ShowStatus(true);
    tcpConnected = 0;
    return code;
}

}  // namespace

std::string TcpDeviceName(const std::string& host, int tcpPort) {
    return kTcpPrefix + host + ":" + std::to_string(tcpPort);
}

bool IsTcpDevice(const std::string& device) {
    // Searching backwards from position 0 can match only at the very start, so "tcp:" later in the
    // string does not count.
    return device.rfind(kTcpPrefix, 0) == 0;
}

int ParseTcpPort(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return kDefaultTcpPort;
    const auto last = text.find_last_not_of(' ');
    int port = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    // The ptr check rejects anything left after the digits: " 5000 " gives 5000, while "50x" and
    // "50 00" give -1. Overflow arrives through ec.
    if (ec != std::errc() || ptr != end || port < 1 || port > 65535) return -1;
    return port;
}

const char* TcpErrorText(int code) {
    for (const auto& e : kTcpErrors)
        if (e.code == code) return e.text;
    return "Connection to server failed";
}

int32_t ConnectTcpBridge(int32_t port, int32_t index, const std::string& host,
                         const std::string& portText) {
    DisconnectTcpBridge(port);
    const int tcpPort = ParseTcpPort(portText);
    // Bad input is refused before SetComDevice, so the port keeps its device string, but an
    // earlier bridge is already closed by then.
    if (host.empty() || tcpPort < 0) return Fail(kTCP_InvalidParameter);
    SetComDevice(port, TcpDeviceName(host, tcpPort));
    SetWaitCursor(1);
    const int32_t result = OpenSensorPort(port, index);
    // Reset before the result is tested, so the failure return cannot leave the wait cursor on.
    SetWaitCursor(0);
    if (result < 0) return Fail(GetComTcpError(port));
    tcpConnected = 1;
    InstallComLostCallback(port, OnBridgeLost, nullptr);
    SetStatus("TCP connection to " + host + ":" + std::to_string(tcpPort) + " established!", true);
    return 0;
}

void DisconnectTcpBridge(int32_t port) {
    // With no bridge marked as connected the port is left alone, so calling this twice closes it
    // only once.
    if (tcpConnected > 0) CloseCom(port);
    tcpConnected = 0;
}
