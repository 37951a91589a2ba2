// The bytes of a command frame written out by hand, as the oracle for frame tests.
#pragma once

#include <cstdint>
#include <vector>

namespace lt::testing {

// 00 55 command argument payload..., every word high byte first, 15 payload words.
std::vector<uint8_t> CommandBytes(uint16_t command, uint16_t argument,
                                  const std::vector<uint16_t>& payload = {});

}  // namespace lt::testing
