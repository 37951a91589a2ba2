/*
 * Packs commands into frames, reads 16-bit words back out of reply bytes, and runs one exchange
 * over a simulated line. A frame from MakeCommandFrame goes into Transact, whose collected bytes
 * can then be read with ReplyKind and ReplyWord. Time is a plain number passed in, so nothing here
 * really waits.
 */
#include "sensor/frame_codec.h"

#include <limits>

#include "sensor/simulated_line.h"

namespace lt::sensor {

Frame MakeCommandFrame(uint16_t command, uint16_t argument, const Block& payload) {
    Frame f{};
    f[1] = 0x55;
    auto put = [&f](int at, uint16_t w) {
        f[at] = static_cast<uint8_t>(w >> 8);
        f[at + 1] = static_cast<uint8_t>(w & 0xFF);
    };
    put(2, command);
    put(4, argument);
    for (int i = 0; i < 15; ++i) put(6 + 2 * i, payload[i]);
    return f;
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    if (offset + 1 >= bytes.size()) return 0;
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

int16_t ReplyKind(const std::vector<uint8_t>& reply) {
    // Read as signed: the word 0xFFFF comes out as -1.
    return static_cast<int16_t>(WordAt(reply, 2));
}

uint16_t ReplyWord(const std::vector<uint8_t>& reply, int i) {
    return WordAt(reply, 4 + 2 * i);
}

Exchange Transact(SimulatedLine& line, const Frame& frame, double now, double until) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Exchange ex{{}, kNever, kNever};
    line.pcWrite(frame.data(), frame.size(), now);
    for (double t = line.nextArrival(now); t <= until; t = line.nextArrival(t)) {
        const std::vector<uint8_t> got = line.pcRead(t);
        // An empty read ends the loop, so an arrival time that brings no bytes cannot repeat
        // forever.
        if (got.empty()) break;
        if (ex.bytes.empty()) ex.firstByte = t;
        ex.lastByte = t;
        ex.bytes.insert(ex.bytes.end(), got.begin(), got.end());
    }
    return ex;
}

}  // namespace lt::sensor
