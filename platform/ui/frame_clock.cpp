/*
 * Queues draw requests and runs them together, at most once per frame interval, from one shared
 * single-shot timer. A request starts the timer for what is left of the interval since the last
 * frame; when it fires, the whole queue is run. RepaintAtNextFrame uses the same queue to turn a
 * widget's updates back on.
 */
#include "platform/ui/frame_clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace lt::platform {

namespace {

// One timer for the whole window, running only while something waits for a frame.
class FrameClock {
  public:
    FrameClock() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    void ask(QObject* owner, std::function<void()> draw) {
        // The first draw asked for an owner stands and later ones are dropped, so a draw must read
        // its data when it runs.
        for (const Waiting& waiting : waiting_)
            if (waiting.owner == owner) return;
        waiting_.push_back({owner, std::move(draw)});
        if (!timer_.isActive()) timer_.start(remainingMs());
    }

    int remainingMs() const {
        if (!sinceFrame_.isValid()) return 0;
        // With 10 ms gone since the last frame this gives 23; after 33 ms or more, 0.
        return static_cast<int>(std::max<qint64>(0, kFrameIntervalMs - sinceFrame_.elapsed()));
    }

  private:
    struct Waiting {
        QPointer<QObject> owner;
        std::function<void()> draw;
    };

    void tick() {
        sinceFrame_.restart();
        std::vector<Waiting> due;
        // Emptied before the draws run, so that one asking for another frame adds to a fresh
        // queue, not to the vector being walked.
        due.swap(waiting_);
        for (const Waiting& waiting : due)
            if (waiting.owner) waiting.draw();
    }

    std::vector<Waiting> waiting_;
    QElapsedTimer sinceFrame_;
    QTimer timer_;
};

FrameClock& Clock() {
    static FrameClock clock;
    return clock;
}

}  // namespace

void DrawAtNextFrame(QObject* owner, std::function<void()> draw) {
    Clock().ask(owner, std::move(draw));
}

void RepaintAtNextFrame(QWidget* widget) {
    // Updates already off mean that a frame is pending or that other code turned them off, which
    // must not be undone here.
    if (!widget->updatesEnabled()) return;
    widget->setUpdatesEnabled(false);
    DrawAtNextFrame(widget, [widget] { widget->setUpdatesEnabled(true); });
}

bool FrameDue() {
    return Clock().remainingMs() == 0;
}

}  // namespace lt::platform
