// The TCP client: connect, write, read with time-out, data-ready and disconnect callbacks,
// and its error codes.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "platform/tcp.h"
#include "platform/testing.h"
#include "platform/timing.h"

namespace {

// Drives the TCP client calls against a QTcpServer in the same process, so both ends of the
// connection advance only while events are processed. The fixture opens a loopback port before
// each test and empties the event list, which lives at file scope because the callback is a plain
// function. Tests wait with PumpUntil and then assert on what arrived.
std::vector<int> tcpEvents;

int RecordTcpEvent(unsigned, int event, int, void*) {
    tcpEvents.push_back(event);
    return 0;
}

class PlatformTcpClient : public ::testing::Test {
  protected:
    void SetUp() override {
        lt::testing::UseVirtualClock();
        tcpEvents.clear();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    }

    template <typename Done>
    void PumpUntil(Done done) {
        // Bounded by passes, not time: a condition that never comes true ends the loop, and the
        // caller's next check fails instead of the test hanging.
        for (int i = 0; i < 2000 && !done(); ++i) ProcessSystemEvents();
    }

    QTcpServer server;
};

TEST_F(PlatformTcpClient, ExchangesBytesAndReportsTheServersClose) {
    unsigned handle = 0;
    ASSERT_EQ(ConnectToTCPServer(&handle, server.serverPort(), "127.0.0.1", RecordTcpEvent, nullptr,
                                 5000),
              0);
    PumpUntil([&] { return server.hasPendingConnections(); });
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);

    EXPECT_EQ(ClientTCPWrite(handle, "ping", 4, 1000), 4);
    PumpUntil([&] { return peer->bytesAvailable() >= 4; });
    EXPECT_EQ(peer->readAll(), "ping");

    peer->write("pong");
    peer->flush();
    PumpUntil([] { return !tcpEvents.empty(); });
    // The whole list is compared, so this also shows that connecting and writing reported no event
    // of their own.
    ASSERT_EQ(tcpEvents, std::vector<int>{TCP_DATAREADY});
    // Zeroed and longer than the four bytes expected, which leaves a terminator for the string
    // comparison.
    char in[8] = {};
    EXPECT_EQ(ClientTCPRead(handle, in, sizeof in, 1000), 4);
    EXPECT_STREQ(in, "pong");

    peer->close();
    PumpUntil([] { return tcpEvents.size() >= 2; });
    EXPECT_EQ(tcpEvents.back(), TCP_DISCONNECT);
    EXPECT_EQ(ClientTCPRead(handle, in, sizeof in, 100), kTCP_ConnectionClosed);
    EXPECT_EQ(DisconnectFromTCPServer(handle), 0);
    // The first disconnect gives up the handle; after that it is answered like the unknown 12345
    // in ConnectionErrors.
    EXPECT_EQ(DisconnectFromTCPServer(handle), kTCP_NoConnectionEstablished);
}

TEST_F(PlatformTcpClient, ReadTimesOutWhenNothingComes) {
    unsigned handle = 0;
    ASSERT_EQ(ConnectToTCPServer(&handle, server.serverPort(), "127.0.0.1", nullptr, nullptr, 5000),
              0);
    char in[4];
    EXPECT_EQ(ClientTCPRead(handle, in, sizeof in, 50), kTCP_TimeOutErr);
    DisconnectFromTCPServer(handle);
}

TEST_F(PlatformTcpClient, ConnectionErrors) {
    unsigned handle = 0;
    // Read while still listening: serverPort() is 0 after close(), and port 0 would give the
    // invalid-parameter error instead of a refused connection.
    const quint16 closedPort = server.serverPort();
    server.close();
    EXPECT_EQ(ConnectToTCPServer(&handle, closedPort, "127.0.0.1", nullptr, nullptr, 5000),
              kTCP_FailedToConnect);
    EXPECT_EQ(ConnectToTCPServer(nullptr, 80, "127.0.0.1", nullptr, nullptr, 5000),
              kTCP_InvalidParameter);
    EXPECT_EQ(ConnectToTCPServer(&handle, 0, "127.0.0.1", nullptr, nullptr, 5000),
              kTCP_InvalidParameter);
    EXPECT_EQ(ConnectToTCPServer(&handle, 80, "", nullptr, nullptr, 5000), kTCP_InvalidParameter);
    char in[4];
    EXPECT_EQ(ClientTCPRead(12345, in, 4, 10), kTCP_NoConnectionEstablished);
    EXPECT_EQ(ClientTCPWrite(12345, in, 4, 10), kTCP_NoConnectionEstablished);
}

}  // namespace
