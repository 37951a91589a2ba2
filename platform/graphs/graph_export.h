// Keeping what a graph shows: its picture as PNG, its plotted data as CSV, and the whole
// window as PNG. Each graph has a small save button and Ctrl+S; Ctrl+Shift+S saves the window.
#pragma once

#include <QString>

class GraphControl;
class QWidget;

namespace lt::platform {

// The graph at its size on screen, at the screen's device-pixel ratio, with its legend.
bool SaveGraphPng(GraphControl* graph, const QString& path);
// The graph's table (graph_table.h) as UTF-8 CSV: one header row, the x axis's title then
// the legend names with their units, and a row for each x position plotted, empty cells
// where a column has no point there.
bool SaveGraphCsv(GraphControl* graph, const QString& path);
bool SaveWindowPng(QWidget* window, const QString& path);

// "<name>_YYYY-MM-DD_hh-mm-ss.<suffix>" in the folder files are saved to by default.
QString DefaultExportPath(const QString& name, const QString& suffix);

// The save button and Ctrl+S of a graph; Ctrl+Shift+S on a top-level panel.
void AddGraphExport(GraphControl* graph);
void AddWindowExport(QWidget* window);

}  // namespace lt::platform
