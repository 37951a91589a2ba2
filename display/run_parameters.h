// What the measurement display reads from the parameter blocks of the layout in use, and
// the rules it applies to them (tolerance band, position cursor, verdict colour).
#pragma once

#include <cstdint>

#include "params/panel_mapping.h"  // ToleranceMm

struct RunParameters {
    bool cl = false;
    uint16_t powerMode = 0;
    uint16_t evalMode = 0;
    uint16_t evalBegin = 0;
    uint16_t evalEnd = 0;
    uint16_t teachValue = 0;  // S
    uint16_t upperTol = 0;    // U, after the hardware-mode rule
    uint16_t lowerTol = 0;    // L, after the hardware-mode rule
    uint16_t analogMode = 0;  // A
    uint32_t slope = 0;       // um-Slope, 10 fraction bits
};

// The parameters of the standard (cl false) or CL layout. In the standard layout a
// hardware operation mode of 1 or 3 replaces both tolerances by sensorTolerance.
RunParameters ReadRunParameters(bool cl);
// The layout RUN, VIDEO and the recorder use: CL when sensorClass is 3.
bool ClLayoutInUse();

// Position cursor: the evaluated position by evaluation mode, then limited to the
// window of the line (firstPosition .. lastPosition, never 0, never past positionRange).
uint16_t PositionOfEdges(const RunParameters& p);
uint16_t LimitPosition(uint16_t position);

// Tolerance band S + U / S - L, limited to [1, top].
struct Band {
    int32_t upper;
    int32_t lower;
};
Band IndicatorBand(const RunParameters& p);  // 32-bit, top = positionRange
Band RollBand(const RunParameters& p);       // 16-bit, top = positionRange - 1
// Dark green when value lies in the band, red outside.
int VerdictColour(const Band& band, uint16_t value);
// The same verdict as a word, so that it is not told by colour alone.
const char* VerdictMark(const Band& band, uint16_t value);

// RS-232 mode 2 in either layout: STOP also wakes the line with the dummy frame.
bool Rs232ModeIsTwo();
// Standard-layout trigger mode of 3 or more offers DATA.
bool DataButtonOffered();
