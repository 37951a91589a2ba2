/*
 * Lets critical work postpone termination: a hold stores two texts and then sets the flag that
 * makes them valid, and a release clears the flag before running the waiting listener.
 */
#include "platform/termination.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Read by the signal handler: plain pointers set before the flag that publishes them.
const char* finishing = nullptr;
const char* abandoned = nullptr;
volatile std::sig_atomic_t held = 0;
void (*releaseListener)() = nullptr;

}  // namespace

void HoldTermination(const char* finishingText, const char* abandonedText) {
    finishing = finishingText;
    abandoned = abandonedText;
    held = 1;
}

void ReleaseTermination() {
    held = 0;
    if (void (*listener)() = releaseListener) {
        // Cleared before the call, so the listener runs once and may register another.
        releaseListener = nullptr;
        listener();
    }
}

const char* TerminationHeldText() {
    return held ? finishing : nullptr;
}

void OnTerminationRelease(void (*listener)()) {
    releaseListener = listener;
}

void AbandonIfTerminationHeld() {
    if (!held) return;
#ifndef _WIN32
    const char newline = '\n';
    [[maybe_unused]] ssize_t n = ::write(2, abandoned, std::strlen(abandoned));
    n = ::write(2, &newline, 1);
#endif
    // Ends the process without running exit handlers or destructors, which a signal handler must
    // not do.
    std::_Exit(kTerminationAbandonedExit);
}
