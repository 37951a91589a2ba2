// Serial bytes on the wire: 10 bits a byte (start, 8 data, stop). When sender and
// receiver run at different rates the receiver samples the sender's bits at the wrong
// moments; Receive reproduces what it then reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lt::sensor {

inline constexpr int kBitsPerByte = 10;

inline double ByteTime(long baud) {
    return kBitsPerByte / static_cast<double>(baud);
}

// Rates within 2 % of each other are read correctly, as by a real UART.
bool RatesMatch(long a, long b);

struct ReceivedByte {
    uint8_t value;
    double offset;  // seconds after the first start bit at which the byte is complete
};

// What a receiver at `rxBaud` reads from `count` bytes sent back to back at `txBaud`
// on an idle line.
std::vector<ReceivedByte> Receive(const uint8_t* data, size_t count, long txBaud, long rxBaud);

}  // namespace lt::sensor
