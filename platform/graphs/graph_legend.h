// A graph's legend: what its colours and lines mean, from the panel file's `legend`
// property: entries separated by ';', each "#RRGGBB[ dash|block] name".
#pragma once

#include <QColor>
#include <QString>
#include <vector>

class GraphControl;
class QWidget;

namespace lt::platform {

struct LegendEntry {
    enum class Sample { Line, Dash, Block };
    QColor colour;
    Sample sample = Sample::Line;
    QString name;
};

// The entries the graph's legend shows, in its order; none for a graph without one.
std::vector<LegendEntry> LegendEntries(const GraphControl* graph);

void AddGraphLegend(GraphControl* graph);
// The legend laid over the graph, or nullptr.
QWidget* GraphLegend(const GraphControl* graph);

}  // namespace lt::platform
