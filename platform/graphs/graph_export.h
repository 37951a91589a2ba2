// Keeping what a graph shows: its picture as PNG, its plotted data as CSV, and the whole
// window as PNG. Each graph has a small save button and Ctrl+S; Ctrl+Shift+S saves the window.
#pragma once

#include <QString>

class GraphControl;
class QWidget;

namespace lt::platform {

// The graph at its size on screen, at the screen's device-pixel ratio.
bool SaveGraphPng(GraphControl* graph, const QString& path);
// A header row (column names with units, from the axis titles), then one row per plotted
// point: "plot,x,y" for an XY graph (rectangles and cursors are marks, not data), "sample"
// and one column per trace for a strip chart.
bool SaveGraphCsv(const GraphControl* graph, const QString& path);
bool SaveWindowPng(QWidget* window, const QString& path);

// "<name>_YYYY-MM-DD_hh-mm-ss.<suffix>" in the folder files are saved to by default.
QString DefaultExportPath(const QString& name, const QString& suffix);

// The save button and Ctrl+S of a graph; Ctrl+Shift+S on a top-level panel.
void AddGraphExport(GraphControl* graph);
void AddWindowExport(QWidget* window);

}  // namespace lt::platform
