// The words of a measurement reply, as a value.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct Measurement {
    uint16_t leftEdge = 0;
    uint16_t rightEdge = 0;
    uint16_t value = 0;
    uint32_t calibratedValue = 0;  // word 3 low half, word 4 high half
    uint16_t teachValue = 0;
    uint16_t tolerance = 0;
    uint16_t edgeCount = 0;
    uint16_t sideSelectA = 0;
    uint16_t sideSelectB = 0;
    uint16_t lightPower = 0;
    uint16_t maxValue = 0;
    uint16_t minValue = 0;
    std::array<uint16_t, 3> spare{};  // words 13 to 15
};

// The measurement in the 16 reply words of a measurement frame (missing words are 0).
Measurement MeasurementOf(std::span<const uint16_t> words);
