// graph.h as counters: the logic's drawing calls are checked for their arguments (the
// sizes a real graph would read) and otherwise only counted.

#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"

namespace {

using lt::headless::Control;

// The shared path of the drawing calls: the control is looked up first, so an unknown panel or
// control gives UIE_BAD_CONTROL before an argument is checked or an output written. Otherwise the
// result is whatever op returns.
template <typename Op>
int WithGraph(int panel, int control, Op op) {
    Control* c = lt::headless::FindControl(panel, control);
    return c ? op(*c) : UIE_BAD_CONTROL;
}

// Reads every value, as the graph does when it plots them (ASan sees a short array).
template <typename T>
double Sum(const T* values, int count) {
    // A count of 0 reads nothing. A negative count would also pass unnoticed here, which is why
    // the callers reject it first.
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += static_cast<double>(values[i]);
    return sum;
}

// The sums are stored here because a volatile write must be kept; without it the optimizer could
// drop the sums and with them the reads that check the arrays.
volatile double sink = 0.0;

}  // namespace

int PlotXY(int panel, int control, const double* x, const double* y, int count, int, int, int,
           int) {
    return WithGraph(panel, control, [&](Control& c) -> int {
        // Rejected before the counter moves, so a failed call leaves the number of plots as it
        // was.
        if (count < 0) return UIE_BAD_ATTRIBUTE;
        sink = Sum(x, count) + Sum(y, count);
        // The new count doubles as the plot's handle: 1 for the first plot on a control, 2 for the
        // second.
        return ++c.plots;
    });
}
int PlotXY(int panel, int control, const double* x, const uint16_t* y, int count, int, int, int,
           int) {
    return WithGraph(panel, control, [&](Control& c) -> int {
        if (count < 0) return UIE_BAD_ATTRIBUTE;
        sink = Sum(x, count) + Sum(y, count);
        return ++c.plots;
    });
}
int PlotRectangle(int panel, int control, double, double, double, double, int, int) {
    // Rectangles share the counter with the curves, so one drawn after a single PlotXY returns 2.
    return WithGraph(panel, control, [](Control& c) { return ++c.plots; });
}
int DeleteGraphPlot(int panel, int control, int, int) {
    // The plot asked for is ignored: one call sets the count to 0, and the next plot is number 1
    // again.
    return WithGraph(panel, control, [](Control& c) { return c.plots = 0, 0; });
}
int SetAxisScalingMode(int panel, int control, int, int, double, double) {
    return WithGraph(panel, control, [](Control&) { return 0; });
}
int SetGraphCursor(int panel, int control, int cursor, double, double) {
    // Cursors count from 1; there is no upper limit here.
    return WithGraph(panel, control,
                     [&](Control&) -> int { return cursor < 1 ? UIE_BAD_ATTRIBUTE : 0; });
}
int GetGraphCursor(int panel, int control, int, double* x, double* y) {
    // Both outputs are written without a null check, but only when the control exists.
    return WithGraph(panel, control, [&](Control&) { return *x = *y = 0.0, 0; });
}
int PlotStripChart(int panel, int control, const double* values, int count, int, int) {
    // Strip chart points are read but not counted, so GetNumGraphPlots does not change.
    return WithGraph(panel, control, [&](Control&) -> int {
        if (count < 0) return UIE_BAD_ATTRIBUTE;
        sink = Sum(values, count);
        return 0;
    });
}
int ClearStripChart(int panel, int control) {
    return WithGraph(panel, control, [](Control&) { return 0; });
}
int SetStripChartSpan(int panel, int control, double span, int maxPoints) {
    return WithGraph(panel, control, [&](Control&) -> int {
        // A span of 0 with one point is the smallest setting accepted.
        return span < 0 || maxPoints < 1 ? UIE_BAD_ATTRIBUTE : 0;
    });
}
int PlotStripChartAt(int panel, int control, double x, const double* values, int count) {
    return WithGraph(panel, control, [&](Control&) -> int {
        if (count < 0) return UIE_BAD_ATTRIBUTE;
        sink = x + Sum(values, count);
        return 0;
    });
}
int RefreshGraph(int panel, int control) {
    return WithGraph(panel, control, [](Control&) { return 0; });
}
int SetTraceAttribute(int panel, int control, int, int, int) {
    return WithGraph(panel, control, [](Control&) { return 0; });
}
int SetTraceAttribute(int panel, int control, int, int, const char*) {
    return WithGraph(panel, control, [](Control&) { return 0; });
}
int GetNumGraphPlots(int panel, int control) {
    return WithGraph(panel, control, [](Control& c) { return c.plots; });
}
int GetGraphPlotData(int panel, int control, int, std::vector<double>* x, std::vector<double>* y) {
    // Both vectors are emptied, so no old values survive, even while GetNumGraphPlots reports
    // plots.
    return WithGraph(panel, control, [&](Control&) { return x->clear(), y->clear(), 0; });
}
int GetStripChartTrace(int panel, int control, int, std::vector<double>* values) {
    return WithGraph(panel, control, [&](Control&) { return values->clear(), 0; });
}
