// The test rig's own ceiling, the ideal client: request and reply in turn on the emulator's
// pseudo-terminal from a plain loop (no toolkit, no drawing), for comparison with the
// program's rate.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One request of a cycle: its command and argument, and the length of its answer.
struct BareRequest {
    uint8_t command = 8;  // a measurement
    uint16_t argument = 0;
    int answerBytes = 36;
};

// Cycles of `requests` per second answered on `device` at `baud` over `seconds`; 0 when
// the device cannot be opened or the sensor falls silent.
inline double BareExchangeRate(const std::string& device, long baud, double seconds,
                               const std::vector<BareRequest>& requests) {
    struct Speed {
        long baud;
        speed_t speed;
    };
    constexpr Speed kSpeeds[] = {
        {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    speed_t speed = B19200;
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) speed = s.speed;

    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return 0.0;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, speed);
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);

    constexpr int kFrame = 36;
    constexpr int kTimeoutMs = 1500;
    std::array<uint8_t, 256> reply{};
    // Writes the request and reads its whole answer.
    const auto exchange = [&](const BareRequest& r) {
        std::array<uint8_t, kFrame> request{};  // the payload zero
        request[1] = 0x55;
        request[3] = r.command;
        request[4] = static_cast<uint8_t>(r.argument >> 8);
        request[5] = static_cast<uint8_t>(r.argument & 0xFF);
        if (write(fd, request.data(), kFrame) != kFrame) return false;
        int got = 0;
        while (got < r.answerBytes) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kTimeoutMs) <= 0) return false;
            const ssize_t n = read(fd, reply.data(), reply.size());
            if (n <= 0) return false;
            got += static_cast<int>(n);
        }
        return got == r.answerBytes;
    };
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long cycles = 0;
    for (bool answered = true; answered && Clock::now() < end;) {
        for (const BareRequest& r : requests) answered = answered && exchange(r);
        if (answered) ++cycles;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    return wall > 0.0 ? cycles / wall : 0.0;
}

// Requests of `command` alone (measurement requests unless told), each answered by a frame.
inline double BareExchangeRate(const std::string& device, long baud, double seconds,
                               uint8_t command = 8) {
    return BareExchangeRate(device, baud, seconds, {BareRequest{command, 0, 36}});
}

}  // namespace bench
