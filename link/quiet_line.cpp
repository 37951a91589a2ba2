#include "link/quiet_line.h"

#include <algorithm>

#include "link/com232.h"
#include "platform/runtime.h"

namespace {

constexpr double kQuietBytes = 4.0;
constexpr double kMinQuietTime = 0.010;

}  // namespace

double QuietLineTime(int32_t baudIndex) {
    const double byteTime = 10.0 / static_cast<double>(BaudRateOfIndex(baudIndex));
    return std::max(kQuietBytes * byteTime, kMinQuietTime);
}

void DrainStaleInput(int32_t port, int32_t baudIndex) {
    const double quiet = QuietLineTime(baudIndex);
    const double start = Timer();
    double lastByte = start;
    for (;;) {
        DropStaleInput(port);
        // What is kept begins a frame sent unasked; the raw read passes it by.
        if (GetInQLen(port) != 0) return;
        const double now = Timer();
        if (now - lastByte >= quiet || now - start > kReplyTimeout) return;
        WaitForEvent(quiet - (now - lastByte));
        if (GetInQLen(port) != 0) lastByte = Timer();
    }
}
