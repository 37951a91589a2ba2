// The clock behind Timer, Delay and ProcessSystemEvents: monotonic wall time, or the
// virtual time of the tests.
#pragma once

namespace lt::platform {

// Seconds on the clock in use (Timer()).
double Now();
bool VirtualClock();
// One wait of a polling loop that wants to wait at most `seconds` more: the real clock
// runs ready events and, when none was ready, sleeps until the next event or the
// deadline; the virtual clock advances by one step (never past the deadline).
void WaitStep(double seconds);
// As WaitStep, but never past `seconds` (the event loop waits whole milliseconds, the rest
// under one is slept): a timed loop whose every period came a little late would drift.
void WaitStepWithin(double seconds);
// Runs ready events; with none ready, sleeps until the next event but at most maxMs.
// Real time, whatever the clock (sockets, dialogs).
void WaitForEvents(int maxMs);

// What runs on the clock besides the event loop: the simulated sensor's line hands out its
// bytes as virtual time passes and re-arms its own timer under the real clock; the ports
// run their receive callbacks after each virtual step.
class ClockDriven {
  public:
    virtual ~ClockDriven() = default;
    // Virtual time moved on to `now`, before the step's events run.
    virtual void deliverDue(double /*now*/) {}
    // The step's events have run.
    virtual void afterEvents() {}
    // The clock in use changed between virtual and real time.
    virtual void reschedule() {}
};
void AttachToClock(ClockDriven* driven);
void DetachFromClock(ClockDriven* driven);

}  // namespace lt::platform
