// The statistics of every measurement the display takes (RUN's replies, the recorder's
// samples), drawn or not: positions, and calibrated values in mm, as the indicators show
// them. A measurement with no edge found is counted apart. The positions are judged
// against the roll graph's band.
#pragma once

#include "stats/statistics.h"

extern stats::Statistics livePositions;
extern stats::Statistics liveMillimetres;

// What shows the statistics (the window's view). `due`: the window is about to draw a
// frame while measurements come (`last` false), and once more when they stop (`last`
// true). `resumed`: RUN or a recording begins. None by default.
struct LiveStatisticsView {
    void (*due)(bool last) = nullptr;
    void (*resumed)() = nullptr;
};
extern LiveStatisticsView liveStatisticsView;

// Counts the display state's measurement (measValue, calibratedValue, edgeCount).
void CountMeasurement();
// Both series start over.
void ResetLiveStatistics();
// Tell the view (when there is one).
void ShowLiveStatistics(bool last = false);
void ResumeLiveStatistics();
// The band of the roll graph, in positions, from the parameters in force.
stats::Band RollGraphBand();
