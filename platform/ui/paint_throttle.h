// Repaints of a top-level panel at the screen's pace.
#pragma once

class QWidget;

namespace lt::platform {

// A measuring loop changes indicators far more often than a screen shows frames; the
// window then repaints at most once per frame interval, with the newest values.
void ThrottleRepaints(QWidget* window);
// True when `window` would repaint at once if asked now: a frame interval has passed since
// it last drew (always for a window whose repaints are not throttled).
bool RepaintDue(const QWidget* window);

}  // namespace lt::platform
