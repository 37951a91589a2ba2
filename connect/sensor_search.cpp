/*
 * Walks the device list and, for each device, the baud indices, closing and reopening one port
 * number for every try until an echo checks. The index under test is written to the shared
 * connection settings before the open, so it stays there however the search ends.
 */
#include "connect/sensor_search.h"

#include "link/com232.h"
#include "panels/status_line.h"
#include "platform/runtime.h"

namespace {

constexpr int32_t kBaudCount = 5;
constexpr double kWakePause = 0.05;

// The stored rate first: a sensor mostly runs where it ran last.
std::vector<int32_t> RateOrder(int32_t first) {
    // With first = 3 the order is 3, 0, 1, 2, 4, so no rate is tried twice.
    std::vector<int32_t> order{first};
    for (int32_t i = 0; i < kBaudCount; ++i)
        if (i != first) order.push_back(i);
    return order;
}

// 1 echo checked, 0 no answer, -1 the device does not open.
int TryDevice(int32_t port, int32_t index) {
    CloseCom(port);
    connection.baudIndex = index;
    if (OpenSensorPort(port, index) < 0) return -1;
    SendDummyFrame(port);
    Delay(kWakePause);
    return EchoCheck(port) == 1 ? 1 : 0;
}

// A cancelled search found nothing, whatever its last try gave.
SearchOutcome Cancelled(SearchOutcome outcome) {
    outcome.found = false;
    return outcome;
}

}  // namespace

SearchOutcome SearchSensor(int32_t port, const std::vector<std::string>& devices, int32_t firstBaud,
                           const std::function<bool()>& cancelled) {
    // An index outside 0 to 4 falls back to 1: both -1 and 5 give the order 1, 0, 2, 3, 4.
    const int32_t first = firstBaud >= 0 && firstBaud < kBaudCount ? firstBaud : 1;
    SearchOutcome outcome;
    for (const std::string& device : devices) {
        SetComDevice(port, device);
        const std::string shown = device.empty() ? ResolveComDevice(port) : device;
        for (int32_t index : RateOrder(first)) {
            if (cancelled()) return Cancelled(outcome);
            SetStatus("Searching the sensor: " + shown + " at " +
                          std::to_string(BaudRateOfIndex(index)) + " baud ...",
                      true);
            const int result = TryDevice(port, index);
            // Asked again because the request may come during the try; that try is then dropped,
            // even if the sensor answered.
            if (cancelled()) return Cancelled(outcome);
            outcome.tries.push_back({.device = shown,
                                     .baudIndex = index,
                                     .opened = result >= 0,
                                     .answered = result == 1,
                                     .openError = result < 0 ? statusText : std::string()});
            if (result == 1) {
                outcome.found = true;
                outcome.device = device;
                outcome.baudIndex = index;
                return outcome;
            }
            // A device that does not open is not tried at its remaining rates.
            if (result < 0) break;
        }
    }
    return outcome;
}
