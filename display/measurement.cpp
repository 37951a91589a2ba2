// The display state and its decoding from a measurement frame.
#include "display/gui.h"
#include "link/link_state.h"
#include "link/measurement_frame.h"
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
DisplayListeners displayListeners;

void ShowMeasurement(const Measurement& m) {
    leftEdge = m.leftEdge;
    rightEdge = m.rightEdge;
    measValue = m.value;
    calibratedValue = m.calibratedValue;
    sensorTeachValue = m.teachValue;
    sensorTolerance = m.tolerance;
    edgeCount = m.edgeCount;
    sideSelectA = m.sideSelectA;
    sideSelectB = m.sideSelectB;
    lightPower = m.lightPower;
    lightPowerPending = true;
    maxValue = m.maxValue;
    minValue = m.minValue;
    for (int i = 0; i < 3; ++i) measurementSpare[i] = m.spare[i];
    // The sensor's teach value is the one in force: the PC's follows it in both layouts.
    parameterSet.std0[para0::kTeachValue] = sensorTeachValue;
    parameterSet.cl0[para0::kTeachValue] = sensorTeachValue;
}

void DecodeMeasurement() {
    ShowMeasurement(MeasurementOf(std::span<const uint16_t>(replyWords, kReplyWordCount)));
}
