// The moment a panel is first painted, for the start-up benchmark. Qt-free, for the logic.
#pragma once

// Prints "first-paint <ns>" on stdout when `panel`'s window gets its first paint event: the
// steady clock's (CLOCK_MONOTONIC's) nanoseconds, which the benchmark compares with the
// moment it launched the program.
int ReportFirstPaint(int panel);
