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
// Runs ready events; with none ready, sleeps until the next event but at most maxMs.
// Real time, whatever the clock (sockets, dialogs).
void WaitForEvents(int maxMs);
// Marks that something the logic may be waiting for happened (bytes, a callback).
void NoteActivity();

}  // namespace lt::platform
