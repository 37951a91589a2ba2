/*
 * Spells out a 36-byte frame: two fixed bytes, then 17 words, each split by shifts so that the
 * byte order of the host plays no part.
 */
#include "tests/support/command_bytes.h"

#include <cstddef>

namespace lt::testing {

std::vector<uint8_t> CommandBytes(uint16_t command, uint16_t argument,
                                  const std::vector<uint16_t>& payload) {
    std::vector<uint8_t> bytes = {0x00,
                                  0x55,
                                  static_cast<uint8_t>(command >> 8),
                                  static_cast<uint8_t>(command),
                                  static_cast<uint8_t>(argument >> 8),
                                  static_cast<uint8_t>(argument)};
    for (size_t i = 0; i < 15; ++i) {
        // Absent payload words become 0; words after the fifteenth are dropped.
        const uint16_t w = i < payload.size() ? payload[i] : 0;
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        bytes.push_back(static_cast<uint8_t>(w));
    }
    return bytes;
}

}  // namespace lt::testing
