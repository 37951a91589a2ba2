// The display lines derived from the parameter words. The limits are computed in signed
// 16-bit arithmetic, as the sensor does, and then held inside the position range.
#include <algorithm>

#include "link/link_state.h"
#include "params/parameter_set.h"

// These lines hold one value repeated over their whole length, so a level can be plotted like a
// measured curve. They are copies: a changed word shows only after the matching fill function has
// run.
uint16_t videoThresholdLine[kDisplayLineLength];
uint16_t triggerThresholdLine[kDisplayLineLength];
uint16_t upperLimitLine[kDisplayLineLength];
uint16_t lowerLimitLine[kDisplayLineLength];
uint16_t teachValueLine[kDisplayLineLength];

namespace {

void FillLine(uint16_t (&line)[kDisplayLineLength], uint16_t value) {
    std::fill(std::begin(line), std::end(line), value);
}

}  // namespace

// With range 4096, teach 1000 and tolerance 50 give 1050, while 4080 and 50 give 4130, which is
// cut to 4096.
uint16_t UpperLimitValue(uint16_t teachValue, uint16_t tolerance, uint16_t range) {
    int16_t limit = static_cast<int16_t>(teachValue + tolerance);
    if (limit > range) limit = static_cast<int16_t>(range);
    return static_cast<uint16_t>(limit);
}

uint16_t LowerLimitValue(uint16_t teachValue, uint16_t tolerance) {
    // The signed type makes a difference below zero visible: teach 30 minus 50 is -20 and is
    // raised to 0, where an unsigned word would hold 65516.
    int16_t limit = static_cast<int16_t>(teachValue - tolerance);
    if (limit < 0) limit = 0;
    return static_cast<uint16_t>(limit);
}

void FillVideoThresholdLine(ParameterLayout layout) {
    uint16_t threshold = Para0Of(layout)[VideoThresholdWord(layout)];
    // Multiplies before dividing, as threshold / 100 alone would drop the fraction in whole
    // numbers: a full scale of 200 and a threshold of 50 give 100, not 0.
    FillLine(videoThresholdLine, static_cast<uint16_t>(videoFullScale * threshold / 100));
}

// Takes its values from the blocks, so an edit still waiting in a control is not seen. The trigger
// threshold is the one line here that comes from block 1.
void FillLimitLinesOf(ParameterLayout layout) {
    const ParameterBlock& p0 = Para0Of(layout);
    uint16_t teach = p0[para0::kTeachValue];
    FillLine(upperLimitLine, UpperLimitValue(teach, p0[para0::kUpperTolerance], positionRange));
    FillLine(lowerLimitLine, LowerLimitValue(teach, p0[para0::kLowerTolerance]));
    FillLine(teachValueLine, teach);
    FillLine(triggerThresholdLine, Para1Of(layout).word[para1::kTriggerThreshold]);
}

void FillLimitLines() {
    FillLimitLinesOf(LayoutByModel());
}

// Fills the five lines for the layout given, which need not be that of the connected model.
void FillDisplayLines(ParameterLayout layout) {
    FillVideoThresholdLine(layout);
    FillLimitLinesOf(layout);
}
