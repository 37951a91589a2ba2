// The one in-process simulated sensor.
#include <memory>

#include "platform/ports/port_simulated.h"
#include "platform/testing.h"
#include "sensor/simulated_line.h"

namespace lt::testing {

namespace {

std::unique_ptr<lt::sensor::SimulatedLine>& Line() {
    static std::unique_ptr<lt::sensor::SimulatedLine> line;
    return line;
}

}  // namespace

lt::sensor::SimulatedLine& SimulatedSensorLine() {
    // The line is built with its default configuration on first use, then kept until a reset
    // replaces it.
    if (!Line()) Line() = std::make_unique<lt::sensor::SimulatedLine>();
    return *Line();
}

void ResetSimulatedSensor() {
    // Assigning destroys the previous line, so a reference from SimulatedSensorLine must not be
    // kept across a reset. The new line is in place before SimulatedLineReplaced runs.
    Line() = std::make_unique<lt::sensor::SimulatedLine>();
    lt::platform::SimulatedLineReplaced();
}

void ResetSimulatedSensor(const lt::sensor::SensorConfig& config) {
    Line() = std::make_unique<lt::sensor::SimulatedLine>(config);
    lt::platform::SimulatedLineReplaced();
}

}  // namespace lt::testing
