// The window's frame clock: what changes many times a second is drawn once per frame.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace lt::platform {

// Nothing is drawn more often than about 30 times a second: a scrolling graph and
// changing numbers stay smooth to the eye, at half the cost of following a 60 Hz screen
// frame by frame (a live view at line speed spent half its time drawing).
constexpr int kFrameIntervalMs = 33;

// Runs `draw` at the next frame: on the event loop's next pass when a frame interval has
// passed since the last frame, else once it has. Asked again before then, `owner` is drawn
// once; an owner deleted meanwhile is not drawn.
void DrawAtNextFrame(QObject* owner, std::function<void()> draw);
// Holds `widget`'s repaints back until the next frame: a text indicator set at the line's
// pace is repainted once a frame with its newest text.
void RepaintAtNextFrame(QWidget* widget);
// True when a frame asked for now would be drawn at once.
bool FrameDue();

}  // namespace lt::platform
