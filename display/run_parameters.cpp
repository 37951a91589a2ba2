/*
 * Copies the parameters of one layout into a RunParameters and derives the cursor position, the
 * tolerance bands and the verdict from it. A caller reads the parameters first, passes that copy
 * to the position and band functions, and hands a band on to the verdict functions. The edges, the
 * window limits and sensorClass are shared globals read at each call, so a result belongs to the
 * measurement decoded last.
 */
#include "display/run_parameters.h"

#include <algorithm>

#include "display/gui.h"
#include "link/link_state.h"
#include "params/parameter_set.h"
#include "platform/ui.h"

namespace {

constexpr uint16_t kRs232ModeWithDummy = 2;
constexpr uint16_t kFirstDataTriggerMode = 3;

bool ToleranceSetAtSensor(uint16_t hardwareMode) {
    return hardwareMode == 1 || hardwareMode == 3;
}

// Upper is only capped and lower only raised. Teach value 5 with tolerances of 10 gives 15 and -5,
// which becomes {15, 1} when top is 15 or more.
Band LimitBand(int32_t upper, int32_t lower, int32_t top) {
    return {std::min(upper, top), std::max(lower, int32_t{1})};
}

}  // namespace

bool ClLayoutInUse() {
    return LayoutByClass() == ParameterLayout::Cl;
}

RunParameters ReadRunParameters(bool cl) {
    const ParameterLayout layout = cl ? ParameterLayout::Cl : ParameterLayout::Standard;
    const ParameterBlock& p0 = Para0Of(layout);
    RunParameters p;
    p.cl = cl;
    p.powerMode = p0[para0::kPowerMode];
    p.evalMode = p0[para0::kEvalMode];
    p.evalBegin = p0[para0::kEvalBegin];
    p.evalEnd = p0[para0::kEvalEnd];
    p.teachValue = p0[para0::kTeachValue];
    p.upperTol = p0[para0::kUpperTolerance];
    p.lowerTol = p0[para0::kLowerTolerance];
    p.analogMode = p0[para0::kAnalogOutMode];
    p.slope = Para1Of(layout).umSlope;
    // Must follow the copies from PARA0, since it overwrites them. CL keeps its own tolerances in
    // every hardware mode.
    if (!cl && ToleranceSetAtSensor(p0[para0::kHardwareMode])) {
        p.upperTol = sensorTolerance;
        p.lowerTol = sensorTolerance;
    }
    return p;
}

uint16_t PositionOfEdges(const RunParameters& p) {
    // Integer division drops the half: edges 100 and 103 give 101.
    const auto mean = static_cast<uint16_t>((leftEdge + rightEdge) / 2);
    // Standard sensors other than class 1 report a single position in both edges.
    const bool edgesApart = p.cl || sensorClass == 1;
    switch (p.evalMode) {
        case 0:
            return edgesApart ? leftEdge : mean;
        case 1:
            return edgesApart ? rightEdge : mean;
        default:
            // An edge of 0 must not enter the mean: 0 and 3000 would put the cursor at 1500, where
            // neither edge lies.
            return (leftEdge == 0 || rightEdge == 0) ? 1 : mean;
    }
}

// The order decides: positionRange comes last, so it wins even when lastPosition lies beyond it.
uint16_t LimitPosition(uint16_t position) {
    if (position < firstPosition) position = firstPosition;
    if (position > lastPosition) position = lastPosition;
    if (position == 0) position = 1;
    if (position > positionRange) position = positionRange;
    return position;
}

Band IndicatorBand(const RunParameters& p) {
    return LimitBand(int32_t{p.teachValue} + p.upperTol, int32_t{p.teachValue} - p.lowerTol,
                     positionRange);
}

// The sums are narrowed to 16 signed bits before the limits apply, while IndicatorBand keeps 32.
Band RollBand(const RunParameters& p) {
    const auto upper = static_cast<int16_t>(p.teachValue + p.upperTol);
    const auto lower = static_cast<int16_t>(p.teachValue - p.lowerTol);
    return LimitBand(upper, lower, int32_t{positionRange} - 1);
}

namespace {

// Both limits belong to the band: with {110, 90}, 110 is inside and 111 outside.
bool OutOfBand(const Band& band, uint16_t value) {
    return value > band.upper || value < band.lower;
}

}  // namespace

const char* VerdictMark(const Band& band, uint16_t value) {
    return OutOfBand(band, value) ? "OUT" : "IN";
}

int VerdictColour(const Band& band, uint16_t value) {
    return OutOfBand(band, value) ? VAL_RED : VAL_DK_GREEN;
}

bool Rs232ModeIsTwo() {
    return parameterSet.std1.word[para1::kRs232Mode] == kRs232ModeWithDummy ||
           parameterSet.cl1.word[para1::kRs232Mode] == kRs232ModeWithDummy;
}

bool DataButtonOffered() {
    return parameterSet.std0[para0::kTriggerMode] >= kFirstDataTriggerMode;
}
