// Clock and event pump. The real clock is monotonic wall time; tests install a
// virtual clock (platform/testing.h).
#pragma once

#include <string>

// Seconds since start.
double Timer();
// Waits, processing events, until `seconds` have passed (not a millisecond later).
void Delay(double seconds);
// Runs pending events (callbacks, port notifications) and returns. Waits briefly for an
// event when none is pending, so that polling loops do not spin a core.
int ProcessSystemEvents();
// Runs the events already pending and returns at once: for a loop whose next work is due
// now.
void ProcessPendingEvents();
// Runs pending events and returns; with none pending, waits for the next event, but not
// longer than `maxSeconds` (a millisecond at least). For loops that wait for something an
// event brings (a reply, a click) and look at the clock only for their time-out.
void WaitForEvent(double maxSeconds);

// "MM-DD-YYYY" and "HH:MM:SS" of the local time.
std::string DateStr();
std::string TimeStr();
