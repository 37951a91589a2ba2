// The display state and its decoding from a measurement frame.
#include "display/gui.h"
#include "link/link_state.h"
#include "params/parameter_set.h"

uint16_t leftEdge = 0;
uint16_t rightEdge = 0;
uint16_t measValue = 0;
uint32_t calibratedValue = 0;
uint16_t sensorTeachValue = 0;
uint16_t sensorTolerance = 0;
uint16_t edgeCount = 0;
uint16_t sideSelectA = 0;
uint16_t sideSelectB = 0;
uint16_t lightPower = 0;
bool lightPowerPending = false;
uint16_t maxValue = 0;
uint16_t minValue = 0;
uint16_t measurementSpare[3] = {};

void DecodeMeasurement() {
    const uint16_t* w = replyWords;
    leftEdge = w[0];
    rightEdge = w[1];
    measValue = w[2];
    calibratedValue = static_cast<uint32_t>(w[3]) | (static_cast<uint32_t>(w[4]) << 16);
    sensorTeachValue = w[5];
    sensorTolerance = w[6];
    edgeCount = w[7];
    sideSelectA = w[8];
    sideSelectB = w[9];
    lightPower = w[10];
    lightPowerPending = true;
    maxValue = w[11];
    minValue = w[12];
    for (int i = 0; i < 3; ++i) measurementSpare[i] = w[13 + i];
    // The sensor's teach value is the one in force: the PC's follows it in both layouts.
    parameterSet.std0[para0::kTeachValue] = sensorTeachValue;
    parameterSet.cl0[para0::kTeachValue] = sensorTeachValue;
}
