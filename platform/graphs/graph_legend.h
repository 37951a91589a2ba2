// A graph's legend: what its colours and lines mean, from the panel file's `legend`
// property: entries separated by ';', each "#RRGGBB[ dash|block] name".
#pragma once

class GraphControl;

namespace lt::platform {

void AddGraphLegend(GraphControl* graph);

}  // namespace lt::platform
