#include "sensor/uart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lt::sensor {

bool RatesMatch(long a, long b) {
    return std::labs(a - b) * 50 <= std::max(a, b);
}

namespace {

// The sender's line level: idle high, each byte a low start bit, data LSB first, high stop.
struct Wire {
    const uint8_t* data;
    size_t count;
    double bit;  // sender's bit time

    size_t bits() const { return count * kBitsPerByte; }
    int levelOfBit(size_t n) const {
        if (n >= bits()) return 1;
        const size_t inByte = n % kBitsPerByte;
        if (inByte == 0) return 0;
        if (inByte == 9) return 1;
        return (data[n / kBitsPerByte] >> (inByte - 1)) & 1;
    }
    int levelAt(double t) const {
        if (t < 0) return 1;
        return levelOfBit(static_cast<size_t>(t / bit));
    }
    // First time >= t at which the level is `level` (or < 0 when never).
    double next(double t, int level) const {
        size_t n = t < 0 ? 0 : static_cast<size_t>(t / bit);
        for (; n < bits(); ++n) {
            if (levelOfBit(n) == level) return std::max(t, n * bit);
        }
        return level == 1 ? std::max(t, bits() * bit) : -1.0;
    }
};

}  // namespace

std::vector<ReceivedByte> Receive(const uint8_t* data, size_t count, long txBaud, long rxBaud) {
    std::vector<ReceivedByte> out;
    if (count == 0) return out;
    if (RatesMatch(txBaud, rxBaud)) {
        out.reserve(count);
        for (size_t i = 0; i < count; ++i) out.push_back({data[i], (i + 1) * ByteTime(txBaud)});
        return out;
    }
    const Wire wire{data, count, 1.0 / txBaud};
    const double rxBit = 1.0 / rxBaud;
    double t = 0.0;
    for (;;) {
        const double start = wire.next(t, 0);
        if (start < 0) break;
        // A start bit must still be low at its middle, else it was a glitch.
        if (wire.levelAt(start + rxBit / 2) != 0) {
            t = wire.next(start, 1);
            if (t <= start) t = start + rxBit / 2;
            continue;
        }
        uint8_t value = 0;
        for (int i = 0; i < 8; ++i) {
            if (wire.levelAt(start + (1.5 + i) * rxBit)) value |= static_cast<uint8_t>(1u << i);
        }
        const double stop = start + 9.5 * rxBit;
        out.push_back({value, start + kBitsPerByte * rxBit});
        // After a framing error the receiver waits for the line to go high again.
        t = wire.levelAt(stop) ? stop : wire.next(stop, 1);
    }
    return out;
}

}  // namespace lt::sensor
