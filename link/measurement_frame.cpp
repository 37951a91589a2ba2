/*
 * Maps reply words to fields by position, through a zeroed array that guards against short spans;
 * words past the sixteenth are ignored.
 */
#include "link/measurement_frame.h"

Measurement MeasurementOf(std::span<const uint16_t> words) {
    std::array<uint16_t, 16> w{};
    for (size_t i = 0; i < w.size() && i < words.size(); ++i) w[i] = words[i];
    Measurement m;
    m.leftEdge = w[0];
    m.rightEdge = w[1];
    m.value = w[2];
    // Low word first: w[3] = 2 and w[4] = 1 give 65538.
    m.calibratedValue = static_cast<uint32_t>(w[3]) | (static_cast<uint32_t>(w[4]) << 16);
    m.teachValue = w[5];
    m.tolerance = w[6];
    m.edgeCount = w[7];
    m.sideSelectA = w[8];
    m.sideSelectB = w[9];
    m.lightPower = w[10];
    m.maxValue = w[11];
    m.minValue = w[12];
    m.spare = {w[13], w[14], w[15]};
    return m;
}
