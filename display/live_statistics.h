// The statistics of every measurement the display takes (RUN's replies, the recorder's
// samples), drawn or not: positions, and calibrated values in mm, as the indicators show
// them. A measurement with no edge found is counted apart. The positions are judged
// against the roll graph's band.
#pragma once

#include "stats/statistics.h"

extern stats::Statistics livePositions;
extern stats::Statistics liveMillimetres;

// What shows the statistics (the window's view): called when the window is about to draw
// a frame while measurements come, and once more when they stop. None by default.
extern void (*liveStatisticsDue)();

// Counts the display state's measurement (measValue, calibratedValue, edgeCount).
void CountMeasurement();
// Both series start over.
void ResetLiveStatistics();
// Calls liveStatisticsDue, when there is one.
void ShowLiveStatistics();
