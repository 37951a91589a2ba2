// What a graph plots as one wide table: an x column, then one column a plotted line, trace
// or mark the legend names, with a row for each x position plotted.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class GraphControl;

namespace lt::platform {

struct GraphTable {
    // The x axis's title, then each column's legend name with the y axis's unit.
    QStringList titles;
    struct Row {
        double x = 0.0;
        std::vector<std::optional<double>> values;  // one a column; empty where nothing is
    };
    std::vector<Row> rows;  // by x; a column with several points at one x takes several rows
};

// Lines and traces are columns; a rectangle or a cursor is one only where the legend names
// it (a "block" entry of its fill colour, a line entry of its colour): the rest are marks.
// The graph's pending data is taken as plotted.
GraphTable TableOf(const GraphControl* graph);

}  // namespace lt::platform
