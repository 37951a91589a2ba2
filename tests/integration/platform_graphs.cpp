// Graphs of the runtime: XY plots, rectangles, cursors, scaling, strip charts and the
// throttled redraw.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_control.h"
#include "platform/qt_access.h"
#include "platform/ui.h"
#include "tests/support/platform_panel_fixture.h"

namespace {

using namespace lt::testing;
using PlatformGraphs = PlatformPanelTest;

TEST_F(PlatformGraphs, PlotsRectanglesAndDeletion) {
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0.5, 0.25, 0.75, 1.0};
    const uint16_t counts[] = {10, 20, 30, 40};
    const int a = PlotXY(panel, GRAPH, x, y, 4, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    const int b =
        PlotXY(panel, GRAPH, x, counts, 4, VAL_THIN_STEP, VAL_NO_POINT, VAL_DASH, VAL_BLACK);
    // A closed outline is drawn in its own order.
    const double ox[] = {1, 2, 2, 1, 1};
    const double oy[] = {0, 0, 1, 1, 0};
    const int c = PlotXY(panel, GRAPH, ox, oy, 5, VAL_CONNECTED_POINTS, VAL_SOLID_SQUARE, VAL_SOLID,
                         VAL_BLUE);
    const int r = PlotRectangle(panel, GRAPH, 3, 0.25, 1, 0.0, VAL_GREEN, VAL_GREEN);
    for (int handle : {a, b, c, r}) EXPECT_GT(handle, 0);
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 4);

    std::vector<double> px, py;
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 1, &px, &py), 0);
    EXPECT_EQ(py, (std::vector<double>{10, 20, 30, 40}));
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 2, &px, &py), 0);
    EXPECT_EQ(px, (std::vector<double>{1, 2, 2, 1, 1}));
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 3, &px, &py), 0);
    EXPECT_EQ(px, (std::vector<double>{1, 3}));
    EXPECT_EQ(py, (std::vector<double>{0.0, 0.25}));

    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_LT(DeleteGraphPlot(panel, GRAPH, b, VAL_IMMEDIATE_DRAW), 0) << "already gone";
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 3);
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 1, &px, &py), 0);
    EXPECT_EQ(px.size(), 5u) << "the outline moved up";
    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, -1, VAL_DELAYED_DRAW), 0);
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->plottableCount(), 0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->itemCount(), 0);
}

TEST_F(PlatformGraphs, CursorsAreCreatedOnFirstUseAndKeptByDeletion) {
    double x = 0, y = 0;
    EXPECT_LT(GetGraphCursor(panel, GRAPH, 2, &x, &y), 0);
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 2, 120, 1.0), 0);
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 2, 130, 1.0), 0);
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 1, 50, 0.5), 0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->itemCount(), 2);
    DeleteGraphPlot(panel, GRAPH, -1, VAL_IMMEDIATE_DRAW);
    ASSERT_EQ(GetGraphCursor(panel, GRAPH, 2, &x, &y), 0);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->itemCount(), 2);
}

TEST_F(PlatformGraphs, AxisScaling) {
    GraphControl* graph = GraphCtrl(panel, GRAPH);
    const double x[] = {10, 20, 30};
    const double y[] = {100, 300, 200};
    PlotXY(panel, GRAPH, x, y, 3, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    graph->replotNow();
    EXPECT_EQ(graph->yAxis->range(), QCPRange(0, 1)) << "yMin/yMax of the .ui file";
    EXPECT_EQ(graph->xAxis->range(), QCPRange(10, 30)) << "x autoscales without xMin/xMax";

    SetAxisScalingMode(panel, GRAPH, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0);
    graph->replotNow();
    EXPECT_EQ(graph->yAxis->range(), QCPRange(100, 300));
    SetAxisScalingMode(panel, GRAPH, VAL_BOTTOM_XAXIS, VAL_MANUAL, 0, 1024);
    graph->replotNow();
    EXPECT_EQ(graph->xAxis->range(), QCPRange(0, 1024));
    EXPECT_LT(SetAxisScalingMode(panel, GRAPH, 7, VAL_MANUAL, 0, 1), 0);
}

TEST_F(PlatformGraphs, StripChartKeepsPointsPerScreenPerTrace) {
    SetCtrlAttribute(panel, STRIP, ATTR_POINTS_PER_SCREEN, 100);
    SetCtrlAttribute(panel, STRIP, ATTR_NUM_TRACES, 2);
    // 150 appends of one interleaved pair each.
    for (int i = 0; i < 150; ++i) {
        const double pair[] = {static_cast<double>(i), 1000.0 + i};
        ASSERT_EQ(PlotStripChart(panel, STRIP, pair, 2, 0, 0), 0);
    }
    std::vector<double> first, second;
    ASSERT_EQ(GetStripChartTrace(panel, STRIP, 1, &first), 0);
    ASSERT_EQ(GetStripChartTrace(panel, STRIP, 2, &second), 0);
    ASSERT_EQ(first.size(), 100u);
    ASSERT_EQ(second.size(), 100u);
    EXPECT_EQ(first.front(), 50.0);
    EXPECT_EQ(first.back(), 149.0);
    EXPECT_EQ(second.back(), 1149.0);

    GraphControl* graph = GraphCtrl(panel, STRIP);
    graph->replotNow();
    EXPECT_EQ(graph->traceGraph(1)->dataCount(), 100);
    EXPECT_EQ(graph->xAxis->range(), QCPRange(50, 149)) << "the newest point at the right edge";

    // Start and skip pick values out of a wider array; fewer points per screen trims.
    const double wide[] = {-1, 7, 99, 8, 99};
    PlotStripChart(panel, STRIP, wide, 2, 1, 1);
    SetCtrlAttribute(panel, STRIP, ATTR_POINTS_PER_SCREEN, 10);
    GetStripChartTrace(panel, STRIP, 1, &first);
    GetStripChartTrace(panel, STRIP, 2, &second);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(first.back(), 7.0);
    EXPECT_EQ(second.back(), 8.0);

    ClearStripChart(panel, STRIP);
    GetStripChartTrace(panel, STRIP, 1, &first);
    EXPECT_TRUE(first.empty());
    EXPECT_LT(GetStripChartTrace(panel, STRIP, 3, &first), 0);
}

TEST_F(PlatformGraphs, TraceAttributes) {
    SetCtrlAttribute(panel, STRIP, ATTR_NUM_TRACES, 6);
    GraphControl* graph = GraphCtrl(panel, STRIP);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_COLOR, VAL_RED), 0);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_VISIBLE, 0), 0);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_LINE_STYLE, VAL_DASH), 0);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_LG_TEXT, "upper"), 0);
    EXPECT_EQ(graph->traceGraph(6)->pen().color(), QColor(Qt::red));
    EXPECT_EQ(graph->traceGraph(6)->pen().style(), Qt::DashLine);
    EXPECT_FALSE(graph->traceGraph(6)->visible());
    EXPECT_EQ(graph->traceGraph(6)->name(), "upper");
    EXPECT_LT(SetTraceAttribute(panel, STRIP, 7, ATTR_TRACE_COLOR, VAL_RED), 0);
}

TEST_F(PlatformGraphs, RedrawsAreThrottledNotPerCall) {
    GraphControl* graph = GraphCtrl(panel, STRIP);
    graph->replotNow();
    const int before = graph->replotCount();
    for (int i = 0; i < 500; ++i) {
        const double pair[] = {static_cast<double>(i), 0.0};
        PlotStripChart(panel, STRIP, pair, 2, 0, 0);
    }
    EXPECT_EQ(graph->replotCount(), before) << "no redraw inside the calls";
    EXPECT_TRUE(graph->replotPending());
    ReplotPendingGraphs();
    EXPECT_EQ(graph->replotCount(), before + 1);
    EXPECT_FALSE(graph->replotPending());
    EXPECT_EQ(graph->traceGraph(1)->dataCount(), 100);
}

TEST_F(PlatformGraphs, GraphsOnAnyOtherControlAreRefused) {
    const double v[] = {1, 2};
    EXPECT_EQ(PlotStripChart(panel, TXT, v, 2, 0, 0), UIE_BAD_CONTROL);
    EXPECT_EQ(SetGraphCursor(panel, BTN, 1, 0, 0), UIE_BAD_CONTROL);
    EXPECT_EQ(DeleteGraphPlot(panel + 99, GRAPH, -1, 0), UIE_BAD_HANDLE);
}

}  // namespace
