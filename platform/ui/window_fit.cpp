#include "platform/ui/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/scrolled_panel.h"

namespace lt::platform {

namespace {

// Before its first showing a window has no frame yet: leave room for a title bar and borders
// (thin ones: desktops draw a pixel or two, and a wider allowance would make a window that
// just fits scroll).
constexpr int kFrameWidth = 4;
constexpr int kFrameHeight = 38;

QSize RoomOn(const QScreen* screen) {
    const QRect available = screen->availableGeometry();
    return {available.width() - kFrameWidth, available.height() - kFrameHeight};
}

// The size FitWindowToScreen gives `window`: at least what its layout needs to show
// everything unscrolled, as the screen allows; a panel that scrolls can be smaller.
QSize FittedWindowSize(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen || !window->isWindow()) return window->size();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize unscrolled = window->size().expandedTo(PanelContent(window)->minimumSizeHint());
    const QSize room = RoomOn(screen);
    return {std::max(least.width(), std::min(unscrolled.width(), room.width())),
            std::max(least.height(), std::min(unscrolled.height(), room.height()))};
}

}  // namespace

void FitWindowToScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen || !window->isWindow()) return;
    const QSize size = FittedWindowSize(window);
    if (size != window->size()) window->resize(size);

    const QRect available = screen->availableGeometry();
    const QSize room = RoomOn(screen);
    // The max with 0 keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the window exceeds the room.
    const int right = available.left() + std::max(0, room.width() - size.width());
    const int bottom = available.top() + std::max(0, room.height() - size.height());
    const QPoint pos(std::clamp(window->x(), available.left(), right),
                     std::clamp(window->y(), available.top(), bottom));
    if (pos != window->pos()) window->move(pos);
}

}  // namespace lt::platform
