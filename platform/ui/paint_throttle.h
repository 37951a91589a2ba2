// Repaints of a top-level panel at the screen's pace.
#pragma once

class QWidget;

namespace lt::platform {

// A measuring loop changes indicators far more often than a screen shows frames; the
// window then repaints at most once per frame interval, with the newest values.
void ThrottleRepaints(QWidget* window);

}  // namespace lt::platform
