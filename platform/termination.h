// Work that a termination signal must not cut in two, such as writing the sensor's flash.
#pragma once

// Exit status of a program ended by a second signal while such work was held.
inline constexpr int kTerminationAbandonedExit = 4;

// While held, a first SIGTERM, SIGINT or SIGHUP says `finishingText` on standard error and
// waits for the release, after which the program ends in order; a second ends it at once
// with `abandonedText` on standard error and kTerminationAbandonedExit. Both texts must
// outlive the hold (string literals).
void HoldTermination(const char* finishingText, const char* abandonedText);
void ReleaseTermination();

// For the runtimes' signal handling. The finishing text while held, else nullptr.
const char* TerminationHeldText();
// Called once by the release that follows; replaces any earlier listener.
void OnTerminationRelease(void (*listener)());
// Async-signal-safe: when held, writes the abandoned text and ends the program.
void AbandonIfTerminationHeld();
