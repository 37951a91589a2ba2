// Read-backs of the replay window for the replay tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace lt::testing {

// The x values of the replay's one plot; its y values in *y.
inline std::vector<double> ReplayedPoints(std::vector<double>* y) {
    std::vector<double> x;
    EXPECT_EQ(GetNumGraphPlots(panelReplay, REPLAY_ReplayGraph), 1);
    GetGraphPlotData(panelReplay, REPLAY_ReplayGraph, 0, &x, y);
    return x;
}

inline std::string ReplayTimeAxis() {
    std::string name;
    GetCtrlAttribute(panelReplay, REPLAY_ReplayGraph, ATTR_XNAME, &name);
    return name;
}

}  // namespace lt::testing
