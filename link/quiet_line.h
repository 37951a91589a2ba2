// When the sensor's line has fallen quiet: bytes still arriving after a reply (the rest of
// a frame a flush cut, bytes a sensor appends) must be gone before a raw answer is read.
#pragma once

#include <cstdint>

// A line is quiet after this long without a byte: a few byte times at the rate of
// `baudIndex`, but not before a USB adapter's latency has passed.
double QuietLineTime(int32_t baudIndex);

// Before a raw read: drops stale input until the line has been quiet (at most the reply
// time-out), keeping a frame the sensor has begun to send on its own. The receive handler
// is removed meanwhile. A line waits QuietLineTime until raw reads have found it quiet
// at once several times; from then on a few byte times, until bytes trail again.
void DrainStaleInput(int32_t port, int32_t baudIndex);
// The line carries bytes beyond its answers (an answer longer than asked, a block that
// is none), or another sensor may be on it: the next raw reads wait QuietLineTime again.
void DistrustQuietLine();
