// Ports of the runtime: open errors, the input queue and receive-callback rule, reads
// with time-out on the virtual clock, and the three backends (simulated sensor, serial
// device on a pseudo-terminal, TCP bridge).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rs232.h"
#include "platform/testing.h"
#include "platform/timing.h"
#include "sensor/simulated_line.h"

namespace {

// Each test opens a port on one backend, puts bytes in at the far end (an injection, the master
// side of a pseudo-terminal or a socket), runs the event pump and then looks at the queue length,
// the callback counters and the error codes. The callbacks are plain functions, so they report
// through static members of the fixture, which SetUp clears. SetUp also puts the virtual clock
// back, since two of the serial tests switch to the real one. TearDown closes port 7 whatever
// state a test left it in; a test that uses another port number restores that one itself.
constexpr int kPort = 7;

// Values count up from `first` and wrap at 256 through the cast: Bytes(36, 100) holds 100 to 135,
// and a long run repeats every 256 bytes. A read can therefore be checked by position as well as
// by length.
std::vector<unsigned char> Bytes(size_t n, unsigned char first = 0) {
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
}

class PlatformPorts : public ::testing::Test {
  protected:
    void SetUp() override {
        lt::testing::UseVirtualClock();
        lt::testing::ResetSimulatedSensor();
        // The counters are static and outlive the fixture object, so without this a test would
        // start with the counts of the one before it.
        calls = 0;
        depth = maxDepth = 0;
        lastRead = 0;
    }
    void TearDown() override {
        // The result is ignored on purpose: a test may have closed the port already, and closing a
        // closed port merely returns kRS232PortNotOpen.
        CloseCom(kPort);
        SetComDevice(kPort, "");
    }

    void OpenSimulated() {
        SetComDevice(kPort, kSimulatedDevice);
        ASSERT_EQ(OpenComConfig(kPort, "", 19200, 0, 8, 1, 4096, 4096), 0);
    }

    // Runs the pump until `done` or `seconds` of virtual time.
    template <typename Done>
    void PumpUntil(double seconds, Done done) {
        // The condition is looked at before the first pump, so one that already holds costs no
        // time. Running out of time is not reported, which is why callers check the awaited state
        // again afterwards.
        const double end = Timer() + seconds;
        while (!done() && Timer() < end) ProcessSystemEvents();
    }

    // Static because the callbacks get no fixture object. `depth` counts the runs of ReadFrame
    // under way and `maxDepth` keeps its peak, so a value of 2 would mean that the callback was
    // entered from within itself.
    static inline int calls, depth, maxDepth, lastRead;
    // Bytes that the next ReadFrame puts into its own port. They are used once: ReadFrame empties
    // the vector before it pumps, so a nested run would not inject again.
    static inline std::vector<unsigned char> injectDuringCallback;

    // The receive handler of the program: reads one frame.
    static void ReadFrame(int port, int mask, void*) {
        ++calls;
        EXPECT_EQ(mask & LWRS_RECEIVE, LWRS_RECEIVE);
        maxDepth = std::max(maxDepth, ++depth);
        if (!injectDuringCallback.empty()) {
            lt::testing::InjectPortInput(port, injectDuringCallback);
            injectDuringCallback.clear();
            // Pumping inside the callback tempts the runtime to call it again. Nothing has been
            // read yet, so with 36 bytes waiting and 36 injected the queue holds 72, well over the
            // notify count.
            for (int i = 0; i < 5; ++i) ProcessSystemEvents();
        }
        unsigned char frame[36];
        // The read comes after the pumping and takes one frame at most, so whatever else is
        // waiting stays for another run.
        lastRead = ComRd(port, frame, 36);
        --depth;
    }
    // Leaves the queue as full as it was, so the notify count is still reached when the callback
    // returns.
    static void ReadNothing(int, int, void*) { ++calls; }

    // The controlling end of a new pseudo-terminal (the port opens ::ptsname of it), or -1.
    static int OpenPtyMaster() {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave side can be opened only after grantpt and unlockpt have succeeded. On failure
        // the master is closed here, so the caller has nothing to release when it gets -1.
        if (master >= 0 && (::grantpt(master) != 0 || ::unlockpt(master) != 0)) {
            ::close(master);
            return -1;
        }
        return master;
    }
};

TEST_F(PlatformPorts, OpenFailuresGiveTheirCodes) {
    // 0 and 256 lie just outside 1 to 255, so a limit that is off by one shows here.
    EXPECT_EQ(OpenComConfig(0, "", 19200, 0, 8, 1, 4096, 4096), kRS232InvalidPortNum);
    EXPECT_EQ(OpenComConfig(256, "", 19200, 0, 8, 1, 4096, 4096), kRS232InvalidPortNum);
    EXPECT_EQ(OpenComConfig(kPort, "/dev/lt-no-such-device", 19200, 0, 8, 1, 4096, 4096),
              kRS232NoPortFound);
    EXPECT_NE(GetComErrorDetail(kPort).find("/dev/lt-no-such-device"), std::string::npos);
    // The 7 stands in the parity place and the 9 of the next call in the data-bits place. Both are
    // refused as parameters, not as a missing device.
    EXPECT_EQ(OpenComConfig(kPort, "", 19200, 7, 8, 1, 4096, 4096), kRS232InvalidParameter);
    EXPECT_EQ(OpenComConfig(kPort, "", 19200, 0, 9, 1, 4096, 4096), kRS232InvalidParameter);
    EXPECT_EQ(OpenComConfig(kPort, "tcp:nohostport", 19200, 0, 8, 1, 4096, 4096),
              kRS232InvalidParameter);
    unsigned char b = 0;
    // None of the failed openings above may leave the port half open, so each call from here on
    // has to report it as not open.
    EXPECT_EQ(ComWrt(kPort, &b, 1), kRS232PortNotOpen);
    EXPECT_EQ(ComRd(kPort, &b, 1), kRS232PortNotOpen);
    EXPECT_EQ(GetInQLen(kPort), kRS232PortNotOpen);
    EXPECT_EQ(FlushInQ(kPort), kRS232PortNotOpen);
    EXPECT_EQ(CloseCom(kPort), kRS232PortNotOpen);
}

TEST_F(PlatformPorts, PortNumbersResolveToDevices) {
    // The default name counts from zero while port numbers count from one, so port 3 becomes
    // ttyS2.
    EXPECT_EQ(ResolveComDevice(3), "/dev/ttyS2");
    SetComDevice(3, "/dev/ttyUSB0");
    EXPECT_EQ(GetComDevice(3), "/dev/ttyUSB0");
    EXPECT_EQ(ResolveComDevice(3), "/dev/ttyUSB0");
    // TearDown resets kPort and not port 3, so the test has to take its own setting back.
    SetComDevice(3, "");
    EXPECT_EQ(ResolveComDevice(3), "/dev/ttyS2");
}

TEST_F(PlatformPorts, PermissionDeniedIsToldApart) {
    // File modes do not hold root back, so the chmod below would cause no refusal.
    if (::geteuid() == 0) GTEST_SKIP() << "root may open any device";
    // mkstemp writes the final name over the X characters, so this must be a writable array.
    char path[] = "/tmp/lt-tty-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::chmod(path, 0);
    EXPECT_EQ(OpenComConfig(kPort, path, 19200, 0, 8, 1, 4096, 4096), kRS232PermissionDenied);
    EXPECT_NE(GetComErrorDetail(kPort).find("dialout"), std::string::npos);
    ::unlink(path);
}

TEST_F(PlatformPorts, CallbackRunsOncePerNotifyCountAndLeavesTheRest) {
    OpenSimulated();
    ASSERT_EQ(InstallComCallback(kPort, LWRS_RECEIVE, 36, 0x55, ReadFrame, nullptr), 0);
    lt::testing::InjectPortInput(kPort, Bytes(35));
    ProcessSystemEvents();
    EXPECT_EQ(calls, 0) << "35 bytes are not a frame";
    // Without the flush the 35 bytes would count towards the next step: 35 + 40 = 75 holds two
    // frames, and the callback would run twice.
    FlushInQ(kPort);

    lt::testing::InjectPortInput(kPort, Bytes(40));
    EXPECT_EQ(calls, 0) << "the callback runs from the event loop";
    ProcessSystemEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastRead, 36);
    // 40 - 36 = 4 bytes stay behind. They are below the notify count, so the next pump must not
    // call again.
    EXPECT_EQ(GetInQLen(kPort), 4);
    ProcessSystemEvents();
    EXPECT_EQ(calls, 1);

    // Two frames at once: the callback runs again while it keeps reading.
    FlushInQ(kPort);
    lt::testing::InjectPortInput(kPort, Bytes(72));
    ProcessSystemEvents();
    // One call from before plus 72 / 36 = 2 new ones, both made within a single pump.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(GetInQLen(kPort), 0);

    // Removed: bytes wait in the queue.
    InstallComCallback(kPort, 0, 36, 0x55, nullptr, nullptr);
    lt::testing::InjectPortInput(kPort, Bytes(36));
    ProcessSystemEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(GetInQLen(kPort), 36);
}

TEST_F(PlatformPorts, CallbackIsNeverReentered) {
    OpenSimulated();
    InstallComCallback(kPort, LWRS_RECEIVE, 36, 0x55, ReadFrame, nullptr);
    // Has to be set before the pump, as the first run of ReadFrame picks it up. That run reads 36
    // of the 72 bytes then waiting, and the other 36 cause the second call.
    injectDuringCallback = Bytes(36, 100);
    lt::testing::InjectPortInput(kPort, Bytes(36));
    ProcessSystemEvents();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(calls, 2) << "the frame that came during the first run is handled after it";
}

TEST_F(PlatformPorts, ACallbackThatReadsNothingIsNotCalledInALoop) {
    OpenSimulated();
    InstallComCallback(kPort, LWRS_RECEIVE, 36, 0x55, ReadNothing, nullptr);
    lt::testing::InjectPortInput(kPort, Bytes(40));
    // The 40 bytes stay above the notify count through all three pumps, yet with nothing read and
    // nothing new arriving one call is all there may be.
    for (int i = 0; i < 3; ++i) ProcessSystemEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(PlatformPorts, ReadsWaitForTheTimeOutAndReturnWhatCame) {
    OpenSimulated();
    ASSERT_EQ(SetComTime(kPort, 1.5), 0);
    lt::testing::InjectPortInput(kPort, Bytes(10, 1));
    QElapsedTimer wall;
    wall.start();
    const double start = Timer();
    unsigned char buffer[36] = {};
    // Ten of the 36 bytes are there, so the read waits out its 1.5 s and then returns the short
    // count instead of an error.
    EXPECT_EQ(ComRd(kPort, buffer, 36), 10);
    EXPECT_GE(Timer() - start, 1.5);
    // The margin of 0.01 s lets the clock overshoot by a small step but not by a second wait.
    EXPECT_LT(Timer() - start, 1.51);
    EXPECT_LT(wall.elapsed(), 1000) << "virtual time costs no wall time";
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[9], 10);
    EXPECT_EQ(GetInQLen(kPort), 0);

    // Bytes already waiting come back at once.
    lt::testing::InjectPortInput(kPort, Bytes(50));
    const double before = Timer();
    EXPECT_EQ(ComRd(kPort, buffer, 36), 36);
    // Exact equality works because the virtual clock stands still unless something moves it on; a
    // read that waited at all would show.
    EXPECT_EQ(Timer(), before);
    EXPECT_EQ(GetInQLen(kPort), 14);
}

TEST_F(PlatformPorts, SimulatedSensorAnswersAtLineSpeed) {
    OpenSimulated();
    std::vector<unsigned char> echo(36, 0);
    echo[1] = 0x55;
    echo[3] = 5;  // echo command
    const double sent = Timer();
    ASSERT_EQ(ComWrt(kPort, echo.data(), 36), 36);
    // The 720 bits of both directions take 720 / 19200 = 0.0375 s, so the limit of 1 s leaves
    // ample room and is reached only if no reply comes.
    PumpUntil(1.0, [] { return GetInQLen(kPort) >= 36; });
    ASSERT_EQ(GetInQLen(kPort), 36);
    // 36 bytes out and 36 back at 10 bits a byte and 19200 baud.
    EXPECT_GE(Timer() - sent, 72 * 10 / 19200.0);
    unsigned char reply[36];
    ASSERT_EQ(ComRd(kPort, reply, 36), 36);
    EXPECT_EQ(reply[0], 0x00);
    EXPECT_EQ(reply[1], 0xAA);
    EXPECT_EQ(lt::testing::SimulatedSensorLine().sensorBaud(), 19200);
}

TEST_F(PlatformPorts, FlushInQDropsWhatHasArrived) {
    OpenSimulated();
    lt::testing::InjectPortInput(kPort, Bytes(20));
    // Injected bytes count at once, with no pump in between.
    EXPECT_EQ(GetInQLen(kPort), 20);
    EXPECT_EQ(FlushInQ(kPort), 0);
    EXPECT_EQ(GetInQLen(kPort), 0);
    EXPECT_EQ(FlushOutQ(kPort), 0);
}

// A serial device: the slave side of a pseudo-terminal.
TEST_F(PlatformPorts, SerialDeviceCarriesBytesBothWaysAndItsLossIsReported) {
    const int master = OpenPtyMaster();
    ASSERT_GE(master, 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied.
    const std::string slave = ::ptsname(master);
    ASSERT_EQ(OpenComConfig(kPort, slave, 115200, 0, 8, 1, 4096, 4096), 0);
    SetComTime(kPort, 1.0);

    const char hello[] = "hello";
    ASSERT_EQ(::write(master, hello, 5), 5);
    // Zeroed and longer than the five bytes read, so the text ends in a null for the string
    // comparison.
    char in[8] = {};
    EXPECT_EQ(ComRd(kPort, in, 5), 5);
    EXPECT_STREQ(in, "hello");

    EXPECT_EQ(ComWrt(kPort, "abc", 3), 3);
    char out[4] = {};
    PumpUntil(1.0, [&] { return ::read(master, out, 3) == 3 || out[0] != 0; });
    EXPECT_STREQ(out, "abc");

    // The device goes away: the port says so and nothing hangs.
    ::close(master);
    PumpUntil(1.0, [] { return GetInQLen(kPort) == kRS232PortNotOpen; });
    EXPECT_EQ(GetInQLen(kPort), kRS232PortNotOpen);
    EXPECT_EQ(ComWrt(kPort, "x", 1), kRS232PortNotOpen);
    EXPECT_FALSE(GetComErrorDetail(kPort).empty());
    EXPECT_EQ(GetComLossCause(kPort), kComLossDeviceGone) << GetComErrorDetail(kPort);
    // A lost port still has to be closed: the close succeeds here, where a port that was never
    // opened gives kRS232PortNotOpen.
    EXPECT_EQ(CloseCom(kPort), 0);
    const int other = OpenPtyMaster();
    ASSERT_GE(other, 0);
    ASSERT_EQ(OpenComConfig(kPort, ::ptsname(other), 115200, 0, 8, 1, 4096, 4096), 0);
    EXPECT_EQ(GetComLossCause(kPort), kComLossNone) << "an opening starts afresh";
    EXPECT_EQ(CloseCom(kPort), 0);
    ::close(other);
}

// A device is one program's (or one port's) at a time by whatever name it is opened:
// a link to a pseudo-terminal and the terminal's own path are the same device, for root
// too. The refusal names the holder; closing the first lets the second in.
TEST_F(PlatformPorts, TwoNamesOfOneDeviceDoNotShareIt) {
    const int master = OpenPtyMaster();
    ASSERT_GE(master, 0);
    const std::string slave = ::ptsname(master);
    char dir[] = "/tmp/lt-link-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/sensor";
    ASSERT_EQ(::symlink(slave.c_str(), link.c_str()), 0);
    constexpr int kOtherPort = kPort + 1;

    ASSERT_EQ(OpenComConfig(kPort, link, 19200, 0, 8, 1, 4096, 4096), 0);
    EXPECT_EQ(OpenComConfig(kOtherPort, slave, 19200, 0, 8, 1, 4096, 4096), kRS232CannotOpenPort);
    const std::string detail = GetComErrorDetail(kOtherPort);
    EXPECT_NE(detail.find("in use by another program"), std::string::npos) << detail;
    // Both ports belong to this test program, so the holder named in the refusal is its own
    // process.
    EXPECT_NE(detail.find("PID " + std::to_string(::getpid())), std::string::npos) << detail;

    EXPECT_EQ(CloseCom(kPort), 0);
    EXPECT_EQ(OpenComConfig(kOtherPort, slave, 19200, 0, 8, 1, 4096, 4096), 0);
    // TearDown closes only kPort, so the second port is closed here.
    EXPECT_EQ(CloseCom(kOtherPort), 0);
    ::unlink(link.c_str());
    ::rmdir(dir);
    ::close(master);
}

// A write the terminal cannot take at once (nobody reads the other end yet) keeps its
// rest for later; writes after it queue behind it, and everything arrives whole and in
// order once the other end reads.
TEST_F(PlatformPorts, SerialWritesBeyondWhatTheTerminalTakesArriveInOrder) {
    // From here the limit of PumpUntil counts real seconds, as the kernel moves the bytes in its
    // own time.
    lt::testing::UseRealClock();
    const int master = OpenPtyMaster();
    ASSERT_GE(master, 0);
    // With nothing left to read, read() then fails at once and ends the loop in readWhatCame; a
    // blocking master would hang there.
    ASSERT_EQ(::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK), 0);
    ASSERT_EQ(OpenComConfig(kPort, ::ptsname(master), 115200, 0, 8, 1, 4096, 4096), 0);

    std::vector<unsigned char> sent = Bytes(256 * 1024, 7);
    EXPECT_EQ(ComWrt(kPort, sent.data(), static_cast<int>(sent.size())),
              static_cast<int>(sent.size()));
    std::vector<unsigned char> received;
    // Serves both as the reader and as the condition of PumpUntil: each round empties the master,
    // which makes room for the program to write more of the rest.
    const auto readWhatCame = [&] {
        unsigned char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            received.insert(received.end(), buffer, buffer + n);
        return received.size() >= sent.size();
    };
    readWhatCame();  // the terminal has room again, the rest still waits in the program
    // Guards the point of the test: had everything arrived already, the tail would have nothing to
    // queue behind.
    ASSERT_LT(received.size(), sent.size());
    const auto tail = Bytes(36, 3);
    EXPECT_EQ(ComWrt(kPort, tail.data(), static_cast<int>(tail.size())), 36);
    sent.insert(sent.end(), tail.begin(), tail.end());

    PumpUntil(10.0, readWhatCame);
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
    EXPECT_EQ(CloseCom(kPort), 0);
    ::close(master);
}

// A polled port's stream waits until the program looks: the callback runs at the look
// with every frame that came; a read still gets its answer as it comes, and a device gone
// is noticed at the next look.
TEST_F(PlatformPorts, PolledSerialDeviceHoldsItsInputUntilTheProgramLooks) {
    lt::testing::UseRealClock();
    const int master = OpenPtyMaster();
    ASSERT_GE(master, 0);
    ASSERT_EQ(OpenComConfig(kPort, ::ptsname(master), 19200, 0, 8, 1, 4096, 4096), 0);
    SetComTime(kPort, 1.0);
    ASSERT_EQ(InstallComCallback(kPort, LWRS_RECEIVE, 36, 0, ReadFrame, nullptr), 0);
    ASSERT_EQ(SetComPolled(kPort, 1), 0);
    ASSERT_EQ(FlushInQ(kPort), 0);  // as the link does after each frame
    const auto frame = Bytes(36);
    // The condition never holds, so each call pumps for the full 0.1 s and gives waiting input
    // every chance to be taken.
    const auto pump = [this] { PumpUntil(0.1, [] { return false; }); };

    ASSERT_EQ(::write(master, frame.data(), 20), 20);
    pump();
    EXPECT_EQ(GetInQLen(kPort), 0) << "nothing taken before the look";
    // PollCom takes in what has come and returns what is left in the queue: 20 bytes now, and 0
    // after the other 16 complete the frame and the callback reads it.
    EXPECT_EQ(PollCom(kPort), 20) << "a frame under way stays in the queue";
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(::write(master, frame.data() + 20, 16), 16);
    pump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PollCom(kPort), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastRead, 36);

    for (int look = 0; look < 1500; ++look)
        ASSERT_EQ(PollCom(kPort), 0) << "a look at a quiet line loses nothing";

    ASSERT_EQ(::write(master, "ok", 2), 2);
    char answer[2] = {};
    EXPECT_EQ(ComRd(kPort, answer, 2), 2) << "a read is not held back";

    // Back in watched mode the event loop fetches input by itself, so the five bytes show up
    // without a look.
    ASSERT_EQ(SetComPolled(kPort, 0), 0);
    ASSERT_EQ(::write(master, frame.data(), 5), 5);
    PumpUntil(1.0, [] { return GetInQLen(kPort) == 5; });
    EXPECT_EQ(GetInQLen(kPort), 5) << "watched again";

    ASSERT_EQ(SetComPolled(kPort, 1), 0);
    ::close(master);
    pump();
    EXPECT_EQ(PollCom(kPort), kRS232PortNotOpen);
    EXPECT_FALSE(GetComErrorDetail(kPort).empty());
    EXPECT_EQ(GetComLossCause(kPort), kComLossDeviceGone) << "found gone at a look as in the loop";
    EXPECT_EQ(CloseCom(kPort), 0);
}

TEST_F(PlatformPorts, TcpBridgeCarriesRawBytes) {
    QTcpServer server;
    // No port number is given, so the system picks a free one, and serverPort() tells which.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string device = "tcp:127.0.0.1:" + std::to_string(server.serverPort());
    ASSERT_EQ(OpenComConfig(kPort, device, 19200, 0, 8, 1, 4096, 4096), 0);
    PumpUntil(1.0, [&] { return server.hasPendingConnections(); });
    // The socket belongs to the server as its child, so the test does not delete it.
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);

    // The length is given because the first byte is zero and would end a plain C string.
    peer->write("\x00\xAA\x01", 3);
    peer->flush();
    unsigned char in[3] = {};
    SetComTime(kPort, 1.0);
    EXPECT_EQ(ComRd(kPort, in, 3), 3);
    EXPECT_EQ(in[1], 0xAA);

    EXPECT_EQ(ComWrt(kPort, "\x00\x55", 2), 2);
    PumpUntil(1.0, [&] { return peer->bytesAvailable() >= 2; });
    EXPECT_EQ(peer->readAll(), QByteArray("\x00\x55", 2));

    peer->close();
    PumpUntil(1.0, [] { return GetInQLen(kPort) == kRS232PortNotOpen; });
    EXPECT_EQ(GetInQLen(kPort), kRS232PortNotOpen);

    server.close();
    // The same address that worked above is refused once nobody listens there, even though the
    // lost port was not closed in between.
    EXPECT_EQ(OpenComConfig(kPort, device, 19200, 0, 8, 1, 4096, 4096), kRS232CannotOpenPort);
}

}  // namespace
