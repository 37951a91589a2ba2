// Finding a sensor whose device or baud rate is not known: every rate on every device,
// until one echoes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One try of a search: a device at a rate, and what came of it.
struct SearchTry {
    std::string device;  // as shown: the port number's device when none was named
    int32_t baudIndex = 0;
    bool opened = false;
    bool answered = false;
    std::string openError;  // why the device did not open
};

struct SearchOutcome {
    bool found = false;
    std::string device;  // "" names the port by its number
    int32_t baudIndex = 0;
    std::vector<SearchTry> tries;  // in the order they were made
};

// Opens `port` on each device in turn, at `firstBaud` and then at the other rates, wakes
// the line and checks the echo; stops at the first echo that checks, when `cancelled`
// says so, or after the last try. A device that does not open is skipped. The port is
// left open on the device and rate tried last. Progress goes to the status lines.
SearchOutcome SearchSensor(int32_t port, const std::vector<std::string>& devices, int32_t firstBaud,
                           const std::function<bool()>& cancelled);
