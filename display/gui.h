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

// The roll graph's span, the values of the DROProllSpan ring: the 100-point history above
// (the default), a longer history by index, or the last seconds on a time axis that counts
// from the start of RUN (each point at its reply's arrival).
enum RollSpan {
    kRollLast100 = 0,
    kRollLast1000 = 1,
    kRollLast10000 = 2,
    kRollLast10s = 3,
    kRollLast60s = 4,
    kRollLast10min = 5,
};
// The most points a trace of the roll graph keeps, whatever the span.
inline constexpr int kRollHistoryCap = 1 << 17;
// Timer() when RUN began: where the time axis starts.
extern double rollTimeOrigin;
int RollSpanInUse();
// How many points a trace keeps at `span`: its values, or what the fastest line brings in
// its seconds (at most kRollHistoryCap).
int RollSpanPoints(int span);
// Shows the roll graph at `span`; a longer history starts empty.
void ApplyRollSpan(int span);
// The span of a panel just loaded: the last 100 values.
void ResetRollSpan();
// RUN begins: the time axis starts at 0 again.
void BeginRollTime();
// A new point of the roll graph (one value a trace) joins the longer history in use.
void AppendToRollSpan(const double* point);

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
// One cycle of VIDEO without the mode: a fresh intensity profile on the VideoGraph,
// wherever it is, for a report. False when the sensor did not send one.
bool FetchOneProfile();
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
int CC_DROProllSpan(int panel, int control, int event);
int CC_GRAPHRaw(int panel, int control, int event);
int CC_BTNVideo(int panel, int control, int event);
int CC_SLIDEVideoThreshold(int panel, int control, int event);
int CC_GRAPHVideo(int panel, int control, int event);
int CC_BTNData(int panel, int control, int event);
int CC_NUMTriggThreshold(int panel, int control, int event);
int CC_GRAPHData(int panel, int control, int event);
