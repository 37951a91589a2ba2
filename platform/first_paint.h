// The moment a panel is first painted, for the start-up benchmark. Qt-free, for the logic.
#pragma once

// Prints "first-paint <ns>" on stdout when `panel` is painted for the first time: the
// steady clock's (CLOCK_MONOTONIC's) nanoseconds, which the benchmark compares with the
// moment it launched the program.
int ReportFirstPaint(int panel);

// Creates the window of the top-level `panel`, at the size it will be shown at, and has
// another core write the memory of its first picture while the caller goes on (building the
// other panels, say). Resizing, moving, changing or discarding the panel waits for it;
// showing it at that size does not (its first paint does). A window prepared while its
// panel loaded is prepared again only when what its layout needs changed its size.
int PrepareFirstPaint(int panel);

// Has the next top-level panel loaded prepared so (PrepareFirstPaint) as soon as its panel
// file gave its size, while the rest of it loads.
int PrepareFirstPaintOfNextWindow();

// Handles events until the shown top-level `panel` has been painted once, for at most
// `seconds`. The display server tells when a new window may be drawn; waiting for that here
// puts the window on screen before the caller builds what it does not show yet.
int AwaitFirstPaint(int panel, double seconds);

// Grows the heap for the window's first pictures and has another core fault its pages in,
// so that the thread building the window does not. Call once, after the runtime started.
void WarmUpHeapForFirstPaint();
