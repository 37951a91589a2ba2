// Graph operations: XY plots, strip charts, rectangles, cursors.
#pragma once

#include <cstdint>
#include <vector>

enum { VAL_LEFT_YAXIS = 1, VAL_BOTTOM_XAXIS = 2 };
enum { VAL_MANUAL = 0, VAL_AUTOSCALE = 1 };
enum {
    VAL_THIN_LINE = 0,
    VAL_FAT_LINE = 1,
    VAL_SCATTER = 2,
    VAL_CONNECTED_POINTS = 3,
    VAL_THIN_STEP = 4
};
enum { VAL_NO_POINT = 0, VAL_SOLID_SQUARE = 1, VAL_SOLID_CIRCLE = 2, VAL_SIMPLE_DOT = 3 };
enum { VAL_SOLID = 0, VAL_DASH = 1, VAL_DOT = 2, VAL_DASH_DOT = 3 };
enum { VAL_IMMEDIATE_DRAW = 1, VAL_DELAYED_DRAW = 2, VAL_NO_DRAW = 0 };

// Adds a plot; returns a positive plot handle or a negative error.
int PlotXY(int panel, int control, const double* x, const double* y, int count, int plotStyle,
           int pointStyle, int lineStyle, int color);
int PlotXY(int panel, int control, const double* x, const uint16_t* y, int count, int plotStyle,
           int pointStyle, int lineStyle, int color);
// Rectangle item from (x1, y1) to (x2, y2).
int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2,
                  int frameColor, int fillColor);
// Removes one plot, or all with plotHandle -1.
int DeleteGraphPlot(int panel, int control, int plotHandle, int drawMode);
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
// Vertical cursor line `cursor` (1-based) at x (y kept for the cursor's crossing point).
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double* x, double* y);

// Strip chart: `count` values, interleaved over the chart's traces (ATTR_NUM_TRACES);
// each trace keeps ATTR_POINTS_PER_SCREEN points. Replots at the screen's pace.
int PlotStripChart(int panel, int control, const double* values, int count, int start, int skip);
int ClearStripChart(int panel, int control);
// A strip chart on a time axis: each trace keeps its points of the last `span` of x (at
// most `maxPoints`), given with PlotStripChartAt. A span of 0 goes back to
// ATTR_POINTS_PER_SCREEN points by index. Changing it clears the chart.
int SetStripChartSpan(int panel, int control, double span, int maxPoints);
// One point at x for each of the first `count` traces (values[0] to trace 1, ...). The
// points are drawn at the graph's next redraw (RefreshGraph), so that a caller giving
// points faster than the screen shows them asks for a redraw at the screen's pace.
int PlotStripChartAt(int panel, int control, double x, const double* values, int count);
// Redraws the graph at the screen's pace. Points of a strip chart on a span that lie closer
// together than a pixel column wait until they move the picture by one (a quarter second
// at most).
int RefreshGraph(int panel, int control);
int SetTraceAttribute(int panel, int control, int trace, int attribute, int value);
int SetTraceAttribute(int panel, int control, int trace, int attribute, const char* value);

// Read-back for tests and for the logic: number of plots and the data of plot `index`.
int GetNumGraphPlots(int panel, int control);
// The points of plot `index` (creation order, 0-based; a rectangle gives its two corners).
int GetGraphPlotData(int panel, int control, int index, std::vector<double>* x,
                     std::vector<double>* y);
// The values a strip-chart trace (1-based) shows, oldest first.
int GetStripChartTrace(int panel, int control, int trace, std::vector<double>* values);
