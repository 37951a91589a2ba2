#include "link/quiet_line.h"

#include <algorithm>

#include "link/com232.h"
#include "platform/runtime.h"

namespace {

constexpr double kQuietBytes = 4.0;
constexpr double kMinQuietTime = 0.010;
// Raw reads without a stale byte after which a line is taken to fall quiet at once: a
// VIDEO cycle makes four, and waiting an adapter's latency before each costs a clean
// line a third of its profiles at 115200 baud.
constexpr int kQuietReadsToTrust = 8;

int quietReads = 0;

double ByteTime(int32_t baudIndex) {
    return 10.0 / static_cast<double>(BaudRateOfIndex(baudIndex));
}

}  // namespace

double QuietLineTime(int32_t baudIndex) {
    return std::max(kQuietBytes * ByteTime(baudIndex), kMinQuietTime);
}

void DistrustQuietLine() {
    quietReads = 0;
}

void DrainStaleInput(int32_t port, int32_t baudIndex) {
    const bool trusted = quietReads >= kQuietReadsToTrust;
    const double start = Timer();
    double until = start + (trusted ? kQuietBytes * ByteTime(baudIndex) : QuietLineTime(baudIndex));
    bool stale = GetInQLen(port) > 0;
    for (;;) {
        DropStaleInput(port);
        // What is kept begins a frame sent unasked; the raw read passes it by.
        if (GetInQLen(port) != 0) break;
        const double now = Timer();
        if (now >= until || now - start > kReplyTimeout) break;
        // Not WaitForEvent: a few byte times are well under its least wait.
        Delay(until - now);
        if (GetInQLen(port) != 0) {
            stale = true;
            until = Timer() + QuietLineTime(baudIndex);
        }
    }
    quietReads = stale ? 0 : std::min(quietReads + 1, kQuietReadsToTrust);
}
