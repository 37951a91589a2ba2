// The moment a window is first painted, for the start-up benchmark: the first paint event
// that reaches the window or any widget in it (a window filled by a child, such as a
// scroll area, gets none itself). Qt only and header-only, so that the benchmark's bare Qt
// window takes its mark with this same code.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace lt::platform {

// Prints "first-paint <ns>" on stdout, the steady clock's (CLOCK_MONOTONIC's) nanoseconds,
// when the window it watches, or a widget in it, gets its first paint event; then goes.
class FirstPaintMark : public QObject {
  public:
    explicit FirstPaintMark(QWidget* window) : QObject(window), window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace lt::platform
