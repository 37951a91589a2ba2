// The built emulator through a real pseudo-terminal (and its TCP port): frames go out
// and back through the kernel's tty layer, in real time, at the line's speed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "sensor/frame_codec.h"
#include "sensor/sensor_model.h"
#include "tests/support/tool_process.h"

namespace {

using namespace lt::sensor;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

using Tool = lt::testing::ToolProcess;

// The emulator prints its endpoint first.
class Emulator : public Tool {
  public:
    explicit Emulator(std::vector<std::string> args) : Tool("lt_emulator", std::move(args)) {}
    const std::string& endpoint() const { return firstLine(); }
};

// Maps 115200 to its constant and falls back to B19200 for anything else, so a test at a third
// rate needs its own case here.
speed_t Speed(long baud) {
    return baud == 115200 ? B115200 : B19200;
}

// Opens the emulator's terminal as a raw byte line, or returns -1 when open fails. O_NOCTTY keeps
// it from becoming the test's controlling terminal. The caller closes the descriptor.
int OpenPty(const std::string& path, long baud) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    // Raw mode turns off echo, line editing, signal characters and CR/LF translation; otherwise
    // frame bytes such as 0x03 or 0x0D would be swallowed or altered on the way.
    cfmakeraw(&tio);
    cfsetispeed(&tio, Speed(baud));
    cfsetospeed(&tio, Speed(baud));
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, so all waiting is
    // left to the poll in Exchange.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);
    return fd;
}

// Changes just the speeds of an open line; the raw settings from OpenPty are read back and written
// again unchanged.
void SetBaud(int fd, long baud) {
    termios tio{};
    tcgetattr(fd, &tio);
    cfsetispeed(&tio, Speed(baud));
    cfsetospeed(&tio, Speed(baud));
    tcsetattr(fd, TCSANOW, &tio);
}

struct Reply {
    std::vector<uint8_t> bytes;
    double seconds = 0.0;  // from the write to the last byte wanted
};

// Writes the frame and reads until `want` bytes are in or `timeout` seconds passed.
Reply Exchange(int fd, const Frame& frame, size_t want, double timeout = 1.0) {
    Reply r;
    // The clock starts before the write, so the measured time covers the frame going out as well
    // as the reply coming in.
    const auto t0 = Clock::now();
    // A failed or short write gives an empty reply with 0 seconds, which the callers notice by its
    // size.
    if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return r;
    uint8_t buffer[512];
    // One read can take up to 512 bytes and go past `want`, so a test that compares the size
    // exactly also notices surplus bytes arriving in that read.
    while (r.bytes.size() < want && Since(t0) < timeout) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 20 ms lets the loop look at the timeout again when the line is
        // silent; an interrupted poll just goes round once more.
        if (poll(&p, 1, 20) != 1) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) r.bytes.insert(r.bytes.end(), buffer, buffer + n);
    }
    r.seconds = Since(t0);
    return r;
}

// Formats a frame the way the emulator logs it: bytes 0x00, 0x55 become "00 55", without a space
// at the end.
std::string Hex(const Frame& f) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < f.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", f[i]);
        s += b;
    }
    return s;
}

// The process id keeps test processes running side by side from sharing a file.
std::string TempPath(const char* name) {
    return (std::string(::testing::TempDir()) + "/") + name + std::to_string(getpid());
}

// Seconds for `bytes` at ten bits each: 72 bytes take 720 / 19200 = 0.0375 s, and 0.00625 s at
// 115200.
double LineTime(int bytes, long baud) {
    return bytes * 10.0 / baud;
}

TEST(EmulatorPty, AnswersAtTheSpeedOfTheLineAndLogsEveryFrame) {
    const std::string log = TempPath("emulator_frames_");
    Emulator emulator({"--pty", "--model", "standard", "--log", log});
    // rfind with position 0 tests for a prefix. The substr(4) below then drops "PTY " and leaves
    // the device path.
    ASSERT_EQ(emulator.endpoint().rfind("PTY /dev/", 0), 0u) << emulator.endpoint();
    const int fd = OpenPty(emulator.endpoint().substr(4), 19200);
    ASSERT_GE(fd, 0);

    Block payload{};
    payload[0] = 0xC0DE;
    const Frame echo = MakeCommandFrame(kCmdEcho, 0, payload);
    const Reply e = Exchange(fd, echo, 36);
    ASSERT_EQ(e.bytes.size(), 36u);
    EXPECT_EQ(WordAt(e.bytes, 0), 0x00AA);
    EXPECT_EQ(ReplyKind(e.bytes), kCmdEcho);
    EXPECT_EQ(WordAt(e.bytes, 6), 0xC0DE);
    // 36 bytes out and 36 back at 10 bits a byte: never faster than the line.
    EXPECT_GE(e.seconds, LineTime(72, 19200) - 0.001);
    EXPECT_LT(e.seconds, 0.5);

    const Frame measure = MakeCommandFrame(kCmdMeasure, 0);
    const Reply m = Exchange(fd, measure, 36);
    ASSERT_EQ(m.bytes.size(), 36u);
    EXPECT_EQ(ReplyKind(m.bytes), kCmdMeasure);
    EXPECT_EQ(ReplyWord(m.bytes, 7), 2);  // both edges of the object in the window
    EXPECT_GE(m.seconds, LineTime(72, 19200) - 0.001);

    // This reply is plain text from its first byte and twice as long as the others, so it is
    // compared as characters and not through ReplyKind.
    const Reply text = Exchange(fd, MakeCommandFrame(kCmdFirmwareInfo, 0), 72);
    ASSERT_EQ(text.bytes.size(), 72u);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.begin() + 8), "T-VEK-LT");
    close(fd);
    // The emulator is stopped before its log is read, so no line can still be on its way.
    EXPECT_EQ(emulator.stop(), 0);

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Hex(echo));
    EXPECT_EQ(lines[1], Hex(measure));
    std::remove(log.c_str());
}

TEST(EmulatorPty, BaudRateChangeNeedsThePcToFollow) {
    Emulator emulator({"--pty"});
    ASSERT_EQ(emulator.endpoint().rfind("PTY ", 0), 0u);
    const int fd = OpenPty(emulator.endpoint().substr(4), 19200);
    ASSERT_GE(fd, 0);

    // Argument 4 selects 115200. The confirmation is still read at 19200; the new rate counts from
    // the next frame.
    const Reply change = Exchange(fd, MakeCommandFrame(kCmdChangeBaud, 4), 36);
    ASSERT_EQ(change.bytes.size(), 36u);
    EXPECT_EQ(ReplyKind(change.bytes), kCmdChangeBaud);

    // Still at 19200 the sensor reads garbage and stays quiet.
    EXPECT_TRUE(Exchange(fd, MakeCommandFrame(kCmdEcho, 0), 36, 0.3).bytes.empty());
    SetBaud(fd, 115200);
    // Drops whatever the exchange at the wrong rate left in the queues, so the 36 bytes counted
    // next belong to the new reply.
    tcflush(fd, TCIOFLUSH);
    const Reply fast = Exchange(fd, MakeCommandFrame(kCmdEcho, 0), 36);
    ASSERT_EQ(fast.bytes.size(), 36u);
    EXPECT_EQ(ReplyKind(fast.bytes), kCmdEcho);
    // The two bounds prove the new rate is in force: 72 bytes need at least 6.25 ms at 115200 and
    // would need 37.5 ms at 19200.
    EXPECT_GE(fast.seconds, LineTime(72, 115200) - 0.001);
    EXPECT_LT(fast.seconds, LineTime(72, 19200));
    close(fd);
}

TEST(EmulatorPty, ServesATcpPort) {
    // Port 0 lets the system pick a free port, which is read back from the endpoint line. The
    // fault adds 3 bytes to the 36 of a reply, hence the 39 below.
    Emulator emulator({"--tcp", "0", "--fault", "extra-bytes=3"});
    const std::string prefix = "TCP 127.0.0.1:";
    ASSERT_EQ(emulator.endpoint().rfind(prefix, 0), 0u) << emulator.endpoint();
    const int port = std::stoi(emulator.endpoint().substr(prefix.size()));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const Reply r = Exchange(fd, MakeCommandFrame(kCmdHardwareInfo, 0), 39);
    ASSERT_EQ(r.bytes.size(), 39u);
    EXPECT_EQ(ReplyKind(r.bytes), kCmdHardwareInfo);
    EXPECT_EQ(WordAt(r.bytes, 22), 80);  // model code
    close(fd);
}

TEST(EmulatorPty, ClientPrintsTheAnswer) {
    Emulator emulator({"--pty", "--model", "cl"});
    ASSERT_EQ(emulator.endpoint().rfind("PTY ", 0), 0u);
    Tool client("lt-cli", {"raw", "--device", emulator.endpoint().substr(4), "10"});
    // Kind 10, family 4, ... model code 20050 (0x4E52) at bytes 22-23.
    EXPECT_EQ(client.firstLine().substr(0, 17), "00 AA 00 0A 00 04");
    // A printed byte takes three characters with its space, so byte 22 starts at character 66, and
    // five characters cover two bytes.
    EXPECT_EQ(client.firstLine().substr(22 * 3, 5), "4E 52");
    EXPECT_EQ(client.wait(), 0);
}

TEST(EmulatorPty, RefusesUnknownOptions) {
    Emulator emulator({"--model", "nonesuch"});
    // A refused option ends the program before it prints an endpoint, so the first line is empty
    // and stop() returns the exit code, 2.
    EXPECT_EQ(emulator.endpoint(), "");
    EXPECT_EQ(emulator.stop(), 2);
}

}  // namespace
