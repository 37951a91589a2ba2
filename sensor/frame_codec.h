// Building command frames and reading reply words, for the emulator's users: tests,
// tools and benchmarks that talk to the simulated sensor byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "sensor/sensor_model.h"

namespace lt::sensor {

class SimulatedLine;

// 0x00 0x55, command, argument, 15 payload words, all big-endian.
Frame MakeCommandFrame(uint16_t command, uint16_t argument, const Block& payload = {});

// Big-endian word at byte offset `offset` (0 when the bytes are too short).
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset);
// Reply kind (bytes 2-3) and data word i (i = 0 at bytes 4-5, ..., 15 at bytes 34-35).
int16_t ReplyKind(const std::vector<uint8_t>& reply);
uint16_t ReplyWord(const std::vector<uint8_t>& reply, int i);

struct Exchange {
    std::vector<uint8_t> bytes;  // everything that reached the PC
    double firstByte = 0.0;      // arrival of the first byte (+infinity when none)
    double lastByte = 0.0;       // arrival of the last byte (+infinity when none)
};

// Writes `frame` at `now` and collects what reaches the PC until `until`, byte by
// byte in arrival order.
Exchange Transact(SimulatedLine& line, const Frame& frame, double now, double until);

}  // namespace lt::sensor
