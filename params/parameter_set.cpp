#include "params/parameter_set.h"

#include "link/identification.h"
#include "link/link_state.h"

ParameterSet parameterSet;

namespace {

// Start values, word by word.
constexpr ParameterBlock kStandardPara0 = {500, 1, 1, 1, 1, 1024, 512, 100, 100, 2, 0, 0, 0, 1, 25};
// The 25 stands at word 13, not 14, to match kClVideoThreshold.
constexpr ParameterBlock kClPara0 = {500, 1, 1, 1, 1, 1024, 512, 100, 100, 2, 0, 0, 0, 25, 0};
constexpr Para1Block kPara1 = {{256, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1024, 32767};

}  // namespace

void SetParameterDefaults() {
    parameterSet.std0 = kStandardPara0;
    parameterSet.std1 = kPara1;
    parameterSet.cl0 = kClPara0;
    parameterSet.cl1 = kPara1;
}

ParameterLayout LayoutByModel() {
    return modelCode >= kFirstClModelCode ? ParameterLayout::Cl : ParameterLayout::Standard;
}

ParameterLayout LayoutByClass() {
    return sensorClass == kClSensorClass ? ParameterLayout::Cl : ParameterLayout::Standard;
}

bool FileLayoutByClass(ParameterLayout* layout) {
    if (sensorClass == kClSensorClass) {
        *layout = ParameterLayout::Cl;
        return true;
    }
    if (sensorClass == 1 || sensorClass == 2) {
        *layout = ParameterLayout::Standard;
        return true;
    }
    // A model the catalogue does not list has no class: its blocks were read, shown and
    // are sent in the layout of its model code, and the file keeps them in that layout.
    if (sensorClass == 0 && HardwareInfoRead()) {
        *layout = LayoutByModel();
        return true;
    }
    return false;
}

ParameterBlock& Para0Of(ParameterLayout layout) {
    return layout == ParameterLayout::Cl ? parameterSet.cl0 : parameterSet.std0;
}

Para1Block& Para1Of(ParameterLayout layout) {
    return layout == ParameterLayout::Cl ? parameterSet.cl1 : parameterSet.std1;
}

LayoutBlocks BlocksOf(ParameterLayout layout) {
    return {Para0Of(layout), Para1Of(layout)};
}

int VideoThresholdWord(ParameterLayout layout) {
    return layout == ParameterLayout::Cl ? para0::kClVideoThreshold : para0::kVideoThreshold;
}
