// Ctrl+C and SIGTERM: the running command stops as its stop button would stop it, and
// work that must not be cut in two (the X-FLASH write) finishes first.
#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/termination.h"
#include "tools/lt_cli/cli.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

constexpr int kLookIntervalMs = 50;
constexpr int kInterruptedExit = 130;

volatile std::sig_atomic_t signalsReceived = 0;
std::function<void()> stopAction;
volatile std::sig_atomic_t handled = 0;

extern "C" void OnSignal(int) {
    // The first signal asks the command to stop; one after that stop ends the program.
    if (signalsReceived >= 1 && handled >= 1) {
        AbandonIfTerminationHeld();
        _exit(kInterruptedExit);
    }
    signalsReceived = signalsReceived + 1;
}

void LookForSignals() {
    if (signalsReceived <= handled) return;
    handled = signalsReceived;
    // Work that must not be cut in two finishes first; the command then ends as it does.
    if (const char* finishing = TerminationHeldText()) {
        std::fprintf(stderr, "lt-cli: %s\n", finishing);
        return;
    }
    if (stopAction)
        stopAction();
    else
        _exit(kInterruptedExit);
}

}  // namespace

namespace cli {

void OnInterrupt(std::function<void()> stop) {
    stopAction = std::move(stop);
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] { LookForSignals(); });
    timer->start(kLookIntervalMs);
}

bool Interrupted() {
    return handled > 0;
}

}  // namespace cli
