// Measurement display: RUN (indicators, line graph, roll graph), VIDEO (intensity
// profile) and DATA (trigger buffer).
#pragma once

#include <cstdint>

// Display state, decoded from the 16 words of a measurement frame (and, by the recorder,
// from its samples). Positions are in the sensor's units, 1 to positionRange.
extern uint16_t leftEdge;
extern uint16_t rightEdge;
extern uint16_t measValue;
extern uint32_t calibratedValue;  // word 3 low half, word 4 high half
extern uint16_t sensorTeachValue;
extern uint16_t sensorTolerance;
extern uint16_t edgeCount;
extern uint16_t sideSelectA;
extern uint16_t sideSelectB;
extern uint16_t lightPower;
// Set by each decoded measurement frame, cleared once the indicators have shown it: a
// recorder sample carries no light power, and the stale one must not reach the slider
// (SEND and teach read Power from it).
extern bool lightPowerPending;
extern uint16_t maxValue;
extern uint16_t minValue;
extern uint16_t measurementSpare[3];  // words 13 to 15: kept, shown nowhere

// The roll graph's history: 100 points of 6 traces, oldest point first.
inline constexpr int kRollTraces = 6;
inline constexpr int kRollPoints = 100;
inline constexpr int kRollPointsPerScreen = kRollPoints + 1;
extern double rollBuffer[kRollTraces * kRollPoints];

// Requests RUN has sent and VIDEO cycles that drew a profile since the program started
// (read by the benchmarks).
extern uint64_t runCycleCount;
extern uint64_t videoCycleCount;

// What a program without a window follows the display by: called after RUN has shown a
// measurement, and after VIDEO or DATA has drawn a profile (with the graph's control id).
// None by default.
struct DisplayListeners {
    void (*measurementShown)() = nullptr;
    void (*profileDrawn)(int graph) = nullptr;
};
extern DisplayListeners displayListeners;

void RunMode();
void EndMode();
void VideoMode();
void DataMode();

struct Measurement;
// Shows a measurement: the values the indicators and graphs draw from.
void ShowMeasurement(const Measurement& measurement);
// Shows the measurement in the reply words of the last frame.
void DecodeMeasurement();
// Standard and CL variants; the plain names choose by sensorClass (3 is CL).
void UpdateIndicatorsStandard();
void UpdateIndicatorsCl();
void UpdateIndicators();
void UpdateRollGraphStandard();
void UpdateRollGraphCl();
void UpdateRollGraph();
// The two halves of a roll graph update: the newest point joins the history (every
// measurement), and the chart and the verdict show the history (once per drawn frame).
void AppendRollPoint(bool cl);
void ShowRollGraph(bool cl);

// samples and x are 256 entries each (dataBlockBuffer, videoAxisTable / dataAxisTable).
void PlotVideo(const uint16_t* samples, const uint16_t* thresholdLine, const double* x);
void PlotData(const uint16_t* samples, const double* x);

int CC_BTNRun(int panel, int control, int event);
int CC_BTNStop(int panel, int control, int event);
int CC_TOGGButtonZoom(int panel, int control, int event);
// HOLD: on, the graphs keep their picture while the modes go on; off, they show the newest.
int CC_TOGGButtonHold(int panel, int control, int event);
int CC_GRAPHRaw(int panel, int control, int event);
int CC_BTNVideo(int panel, int control, int event);
int CC_SLIDEVideoThreshold(int panel, int control, int event);
int CC_GRAPHVideo(int panel, int control, int event);
int CC_BTNData(int panel, int control, int event);
int CC_NUMTriggThreshold(int panel, int control, int event);
int CC_GRAPHData(int panel, int control, int event);
