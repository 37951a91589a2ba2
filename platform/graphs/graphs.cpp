// The graph operations on the graph controls of the panels.
#include <vector>

#include "platform/graph.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/qt_access.h"

namespace {

// The graph control, or nullptr with *error set.
GraphControl* Graph(int panel, int control, int* error) {
    // ControlWidget has already put its code in *error when it finds no widget, so nullptr goes
    // back without touching it.
    QWidget* widget = lt::platform::ControlWidget(panel, control, error);
    if (!widget) return nullptr;
    // qobject_cast gives nullptr for a widget of another class: a control that exists but is no
    // graph ends as UIE_BAD_CONTROL, not as a crash in the first call on it.
    auto* graph = qobject_cast<GraphControl*>(widget);
    if (!graph) *error = UIE_BAD_CONTROL;
    return graph;
}

// Runs `op` on the graph control; a bad panel or control gives its error code.
template <typename Op>
int WithGraph(int panel, int control, Op op) {
    int error = 0;
    GraphControl* graph = Graph(panel, control, &error);
    // `op` runs only with a graph that was found, and what it returns goes back unchanged, so an
    // operation can answer with a count or a handle as well as with a code.
    return graph ? op(graph) : error;
}

}  // namespace

// For callers that need the control itself. The error code is dropped here: a bad panel and a bad
// control both give nullptr.
GraphControl* GraphCtrl(int panel, int control) {
    int error = 0;
    return Graph(panel, control, &error);
}

int PlotXY(int panel, int control, const double* x, const double* y, int count, int plotStyle,
           int pointStyle, int lineStyle, int color) {
    // The return type is written out because the lambda returns values of different types, which
    // deduction would not accept.
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // Checked before the vectors are built: a negative count would make the range x to x +
        // count run backwards. With a count of 0 null arrays are allowed and give two empty
        // vectors.
        if (count < 0 || (count > 0 && (!x || !y))) return UIE_BAD_ATTRIBUTE;
        return graph->addPlot(std::vector<double>(x, x + count), std::vector<double>(y, y + count),
                              plotStyle, pointStyle, lineStyle, color);
    });
}

int PlotXY(int panel, int control, const double* x, const uint16_t* y, int count, int plotStyle,
           int pointStyle, int lineStyle, int color) {
    // `y` is read here, before the other PlotXY runs, so it has its own check; `x` is left to that
    // one. A bad count is therefore reported ahead of a bad panel, the other way round from the
    // double version.
    if (count < 0 || (count > 0 && !y)) return UIE_BAD_ATTRIBUTE;
    const std::vector<double> values(y, y + count);
    return PlotXY(panel, control, x, values.data(), count, plotStyle, pointStyle, lineStyle, color);
}

int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2,
                  int frameColor, int fillColor) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        return graph->addRectangle(x1, y1, x2, y2, frameColor, fillColor);
    });
}

int DeleteGraphPlot(int panel, int control, int plotHandle, int drawMode) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // Any draw mode but VAL_NO_DRAW asks for drawing. A false from deletePlot becomes
        // UIE_BAD_ATTRIBUTE.
        return graph->deletePlot(plotHandle, drawMode != VAL_NO_DRAW) ? 0 : UIE_BAD_ATTRIBUTE;
    });
}

int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        return graph->setScaling(axis, mode, min, max) ? 0 : UIE_BAD_ATTRIBUTE;
    });
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // Cursors count from 1. The test sits inside the operation, so a bad panel or control is
        // reported first.
        if (cursor < 1) return UIE_BAD_ATTRIBUTE;
        graph->setGraphCursor(cursor, x, y);
        return 0;
    });
}

int GetGraphCursor(int panel, int control, int cursor, double* x, double* y) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        return graph->graphCursor(cursor, x, y) ? 0 : UIE_BAD_ATTRIBUTE;
    });
}

int PlotStripChart(int panel, int control, const double* values, int count, int start, int skip) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // A null `values` passes only with a count of 0.
        if (count < 0 || start < 0 || (count > 0 && !values)) return UIE_BAD_ATTRIBUTE;
        graph->appendStrip(values, count, start, skip);
        return 0;
    });
}

int ClearStripChart(int panel, int control) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        graph->clearStrip();
        return 0;
    });
}

int SetStripChartSpan(int panel, int control, double span, int maxPoints) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // A span of 0 is accepted, while the number of points must be at least 1.
        if (span < 0 || maxPoints < 1) return UIE_BAD_ATTRIBUTE;
        graph->setStripSpan(span, maxPoints);
        return 0;
    });
}

int PlotStripChartAt(int panel, int control, double x, const double* values, int count) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // One `x` serves the whole call: all `count` values go to the graph with that same
        // position.
        if (count < 0 || (count > 0 && !values)) return UIE_BAD_ATTRIBUTE;
        graph->appendStripAt(x, values, count);
        return 0;
    });
}

int RefreshGraph(int panel, int control) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        graph->requestStripReplot();
        return 0;
    });
}

int SetTraceAttribute(int panel, int control, int trace, int attribute, int value) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        return graph->setTraceAttribute(trace, attribute, value) ? 0 : UIE_BAD_ATTRIBUTE;
    });
}

int SetTraceAttribute(int panel, int control, int trace, int attribute, const char* value) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // A null pointer is swapped for a literal first, so fromUtf8 is always handed a real
        // string.
        return graph->setTraceAttribute(trace, attribute, QString::fromUtf8(value ? value : ""))
                   ? 0
                   : UIE_BAD_ATTRIBUTE;
    });
}

int GetNumGraphPlots(int panel, int control) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int { return graph->numPlots(); });
}

int GetGraphPlotData(int panel, int control, int index, std::vector<double>* x,
                     std::vector<double>* y) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        std::vector<double> xs, ys;
        // Read into locals first: on failure the caller's vectors keep what they held. Either
        // pointer may be null when only the other half is wanted.
        if (!graph->plotData(index, &xs, &ys)) return UIE_BAD_ATTRIBUTE;
        if (x) *x = std::move(xs);
        if (y) *y = std::move(ys);
        return 0;
    });
}

int GetStripChartTrace(int panel, int control, int trace, std::vector<double>* values) {
    return WithGraph(panel, control, [&](GraphControl* graph) -> int {
        // Traces count from 1: with 3 traces, 0 and 4 are refused. The range is checked even when
        // `values` is null, so a call without it can test whether a trace exists.
        if (trace < 1 || trace > graph->numTraces()) return UIE_BAD_ATTRIBUTE;
        if (values) *values = graph->stripTrace(trace);
        return 0;
    });
}

void ReplotPendingGraphs() {
    for (const int handle : lt::platform::PanelHandles()) {
        const lt::platform::Panel* panel = lt::platform::FindPanel(handle);
        // A handle that no longer leads to a panel is skipped, since `root` is read from the panel
        // next.
        if (!panel) continue;
        // findChildren searches the whole tree below the root, so graphs nested in other widgets
        // are reached too. Graphs with nothing pending are not redrawn.
        for (GraphControl* graph : panel->root->findChildren<GraphControl*>())
            if (graph->replotPending()) graph->replotNow();
    }
}
