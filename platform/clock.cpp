// Timer, Delay and ProcessSystemEvents on the real or the virtual clock.
#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/testing.h"
#include "platform/timing.h"

namespace lt::platform {

namespace {

// Polling loops wait at most this long before they look at their own conditions again.
constexpr int kPollWaitMs = 5;

struct VirtualTime {
    bool on = false;
    double now = 0.0;
    double step = 0.0005;
};

VirtualTime& Virtual() {
    static VirtualTime time;
    return time;
}

QElapsedTimer& Wall() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer;
}

// Never destroyed: ports detach from the clock in their own destructors, which may run
// at exit after a static list would be gone.
std::vector<ClockDriven*>& Driven() {
    static auto* const driven = new std::vector<ClockDriven*>;
    return *driven;
}

// Wakes the blocking wait of WaitForEvents; lives with the application object.
QTimer* WakeTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    return timer;
}

// Advances virtual time by `dt`, delivering what the simulated sensor has due by then. A
// step below the clock's resolution at its reading still moves it on to the next value it
// can hold: a wait that took no time would come back to a deadline still ahead of it.
void AdvanceVirtual(double dt) {
    VirtualTime& v = Virtual();
    if (dt > 0.0) v.now = std::max(v.now + dt, std::nextafter(v.now, HUGE_VAL));
    // By index: a call may attach or detach (a port opened or closed).
    for (size_t i = 0; i < Driven().size(); ++i) Driven()[i]->deliverDue(v.now);
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (size_t i = 0; i < Driven().size(); ++i) Driven()[i]->afterEvents();
}

}  // namespace

double Now() {
    return Virtual().on ? Virtual().now : Wall().nsecsElapsed() * 1e-9;
}

bool VirtualClock() {
    return Virtual().on;
}

void AttachToClock(ClockDriven* driven) {
    Driven().push_back(driven);
}

void DetachFromClock(ClockDriven* driven) {
    std::erase(Driven(), driven);
}

void WaitForEvents(int maxMs) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!QCoreApplication::instance() || !dispatcher) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(maxMs, 0, 1)));
        return;
    }
    if (maxMs <= 0) {
        dispatcher->processEvents(QEventLoop::AllEvents);
        return;
    }
    // One pass that waits: it returns as soon as it has handled what is there, so a pass
    // that does not wait first would only cost another look at every source.
    QTimer* wake = WakeTimer();
    wake->start(maxMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake->stop();
}

void WaitStep(double seconds) {
    if (Virtual().on) {
        AdvanceVirtual(std::min(Virtual().step, std::max(0.0, seconds)));
        return;
    }
    const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
    WaitForEvents(std::min(ms, kPollWaitMs * 10));
}

void WaitStepWithin(double seconds) {
    if (Virtual().on || seconds <= 0.0) {
        WaitStep(seconds);
        return;
    }
    const int ms = static_cast<int>(seconds * 1000.0);
    if (ms > 0) {
        WaitForEvents(std::min(ms, kPollWaitMs * 10));
        return;
    }
    const double end = Now() + seconds;
    WaitForEvents(0);
    const double rest = end - Now();
    if (rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

}  // namespace lt::platform

double Timer() {
    return lt::platform::Now();
}

void Delay(double seconds) {
    const double end = lt::platform::Now() + seconds;
    for (double left = seconds; left > 0.0; left = end - lt::platform::Now())
        lt::platform::WaitStepWithin(left);
}

void WaitForEvent(double maxSeconds) {
    // A caller whose time-out falls due now still gets a step: its own test of the clock
    // may see the deadline a rounding error later than this difference does.
    constexpr double kLeastWait = 0.001;
    lt::platform::WaitStep(std::max(maxSeconds, kLeastWait));
}

void ProcessPendingEvents() {
    lt::platform::WaitStep(0.0);
}

int ProcessSystemEvents() {
    if (lt::platform::VirtualClock())
        lt::platform::WaitStep(lt::platform::Virtual().step);
    else
        lt::platform::WaitForEvents(lt::platform::kPollWaitMs);
    return 0;
}

namespace lt::testing {

void UseVirtualClock(double step) {
    auto& v = lt::platform::Virtual();
    v.on = true;
    v.now = 0.0;
    v.step = step > 0.0 ? step : 0.0005;
}

void UseRealClock() {
    lt::platform::Virtual().on = false;
    auto& driven = lt::platform::Driven();
    for (size_t i = 0; i < driven.size(); ++i) driven[i]->reschedule();
}

bool IsVirtualClock() {
    return lt::platform::Virtual().on;
}

}  // namespace lt::testing
