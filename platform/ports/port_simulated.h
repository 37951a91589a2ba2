// The ports served by the in-process simulated sensor.
#pragma once

namespace lt::platform {

// The simulated sensor was replaced: every port on it takes the new line at its own rate.
void SimulatedLineReplaced();

}  // namespace lt::platform
