// What the roll graph shows: the 100-point history, a longer history by index, or the last
// seconds of RUN on a time axis. The longer ones live in the chart's own bounded history,
// which takes each point as it comes; the 100-point history is plotted whole at each frame.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "display/gui.h"
#include "display/run_parameters.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

double rollTimeOrigin = 0.0;

namespace {

struct SpanChoice {
    int values;      // by index: this many values
    double seconds;  // on a time axis: this many seconds
    const char* axisName;
};

// In the order of the DROProllSpan ring's values. A longer history by index is a span of
// values - 1 on an x axis that counts the values since the span was chosen.
constexpr SpanChoice kSpans[] = {
    {kRollPoints, 0.0, "last 100 values"}, {1000, 0.0, "last 1000 values"},
    {10000, 0.0, "last 10000 values"},     {0, 10.0, "time since RUN [s]"},
    {0, 60.0, "time since RUN [s]"},       {0, 600.0, "time since RUN [s]"},
};
constexpr int kSpanCount = static_cast<int>(std::size(kSpans));

// A time span keeps at most what the fastest line of the baud-rate table brings in it (one
// 36-byte request and one 36-byte reply a value, 10 bits a byte), with some room.
constexpr double kFastestLineRate = 115200.0 / (2 * kFrameSize * 10);
constexpr double kRateRoom = 1.1;

int spanInUse = kRollLast100;
double valuesSinceChosen = 0;  // the x of the next value of a longer history by index

const SpanChoice& Span() {
    return kSpans[spanInUse];
}

}  // namespace

int RollSpanInUse() {
    return spanInUse;
}

int RollSpanPoints(int span) {
    if (span < 0 || span >= kSpanCount) return 0;
    const SpanChoice& s = kSpans[span];
    if (s.seconds == 0.0) return s.values;
    return static_cast<int>(
        std::min<double>(std::ceil(s.seconds * kFastestLineRate * kRateRoom), kRollHistoryCap));
}

void ApplyRollSpan(int span) {
    if (span < 0 || span >= kSpanCount) span = kRollLast100;
    spanInUse = span;
    const double xSpan = Span().seconds > 0.0 ? Span().seconds : Span().values - 1.0;
    SetStripChartSpan(panelMain, MAIN_RollGraph, span == kRollLast100 ? 0.0 : xSpan,
                      RollSpanPoints(span));
    valuesSinceChosen = 0;
    // A longer history starts afresh; the 100-point one is always at hand.
    ClearStripChart(panelMain, MAIN_RollGraph);
    SetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_XNAME, std::string(Span().axisName));
    ShowRollGraph(ClLayoutInUse());
}

void ResetRollSpan() {
    spanInUse = kRollLast100;
    valuesSinceChosen = 0;
}

void BeginRollTime() {
    rollTimeOrigin = Timer();
    // The time axis starts at 0 with every RUN.
    if (Span().seconds > 0.0) ClearStripChart(panelMain, MAIN_RollGraph);
}

void AppendToRollSpan(const double* point) {
    if (spanInUse == kRollLast100) return;
    const double x = Span().seconds > 0.0 ? frameArrival - rollTimeOrigin : valuesSinceChosen++;
    PlotStripChartAt(panelMain, MAIN_RollGraph, x, point, kRollTraces);
}

int CC_DROProllSpan(int panel, int control, int event) {
    if (event != EVENT_COMMIT) return 0;
    int span = kRollLast100;
    GetCtrlVal(panel, control, &span);
    ApplyRollSpan(span);
    return 0;
}
