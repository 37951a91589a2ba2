// The moment a window is first painted, for the start-up benchmark: the first paint event
// that reaches the window. Qt only and header-only, so that the benchmark's bare Qt window
// takes its mark with this same code.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace lt::platform {

// Prints "first-paint <ns>" on stdout, the steady clock's (CLOCK_MONOTONIC's) nanoseconds,
// when the window it watches gets its first paint event; then goes.
class FirstPaintMark : public QObject {
  public:
    explicit FirstPaintMark(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

}  // namespace lt::platform
