#include "platform/ui/frame_pacer.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "platform/ports/ports.h"

namespace lt::platform {

namespace {

// Without a port write a held-back draw runs this long after its interval is over; a
// measuring loop writes more often than that, so its draws follow its writes.
constexpr int kLatestDelayMs = kFrameIntervalMs / 2;
// After a port write a held-back draw runs on the event loop's next pass: the write has
// handed the request to the system, and a timer of its own would cost the program a
// sleep and a wake-up every frame.
constexpr int kAfterWriteMs = 0;

std::vector<FramePacer*>& Waiting() {
    static std::vector<FramePacer*> waiting;
    return waiting;
}

void Forget(FramePacer* pacer) {
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), pacer), waiting.end());
}

}  // namespace

FramePacer::FramePacer(std::function<void()> draw) : draw_(std::move(draw)) {
    SetPortWriteListener(&FramePacer::PortWritten);
    latest_.setSingleShot(true);
    latest_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&latest_, &QTimer::timeout, [this] { release(); });
}

FramePacer::~FramePacer() {
    Forget(this);
}

qint64 FramePacer::remainingMs() const {
    return sinceDraw_.isValid() ? std::max<qint64>(0, kFrameIntervalMs - sinceDraw_.elapsed()) : 0;
}

bool FramePacer::mayDrawNow() {
    if (scheduled_) return false;
    const qint64 remaining = remainingMs();
    if (remaining == 0) return true;
    scheduled_ = true;
    Waiting().push_back(this);
    latest_.start(static_cast<int>(remaining + kLatestDelayMs));
    return false;
}

void FramePacer::drawn() {
    cancel();
    sinceDraw_.restart();
}

void FramePacer::cancel() {
    if (!scheduled_) return;
    scheduled_ = false;
    latest_.stop();
    Forget(this);
}

void FramePacer::release() {
    if (!scheduled_) return;
    cancel();
    draw_();
}

void FramePacer::PortWritten() {
    if (!QCoreApplication::instance()) return;
    // Called on every write: no copy of the list, timers only for the draws that are due.
    auto& waiting = Waiting();
    for (auto it = waiting.begin(); it != waiting.end();) {
        FramePacer* pacer = *it;
        if (pacer->remainingMs() > 0) {
            ++it;
            continue;
        }
        it = waiting.erase(it);
        // Not at once: what the writer shows next is part of this frame.
        pacer->latest_.start(kAfterWriteMs);
    }
}

}  // namespace lt::platform
