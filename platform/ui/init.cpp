// Runtime start: application object, resource directory, and SIGINT/SIGTERM/SIGHUP closing
// the main panel the way its close button does.
#include <QApplication>

#include "platform/runtime.h"
#include "platform/termination.h"
#include "platform/ui/callbacks.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#endif

namespace {

bool endingOnSignal = false;

#ifndef _WIN32
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t closeRequested = 0;

// Dialogs are answered with Cancel this often once a signal asked the program to end, and
// the program ends by itself this long after the orderly close began.
constexpr int kDialogSweepMs = 50;
constexpr int kCloseGraceMs = 1500;

// Async-signal-safe: one byte into the pipe. A second signal ends the program the default
// way at once.
void OnTerminationSignal(int sig) {
    if (closeRequested) {
        AbandonIfTerminationHeld();
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    closeRequested = 1;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// A modal popup or file dialog runs a loop of its own, which would keep the program alive
// after the main panel closed; every one that is open or opens now is cancelled.
void CancelModalDialogs() {
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

// The close the close button does (settings written, port closed), then the way out of
// any dialog; what still holds the program after the grace time is cut short with the
// settings already written.
void EndOnSignal() {
    // Work that must not be cut in two finishes first; its release ends the program.
    if (const char* finishing = TerminationHeldText()) {
        std::fprintf(stderr, "%s\n", finishing);
        OnTerminationRelease(
            [] { QTimer::singleShot(0, QCoreApplication::instance(), EndOnSignal); });
        return;
    }
    endingOnSignal = true;
    lt::platform::CloseMainPanel();
    if (!lt::platform::QuitAsked()) return;  // the panel's callback decided to stay
    auto* sweep = new QTimer(QCoreApplication::instance());
    QObject::connect(sweep, &QTimer::timeout, CancelModalDialogs);
    sweep->start(kDialogSweepMs);
    QTimer::singleShot(kCloseGraceMs, QCoreApplication::instance(), [] { std::_Exit(0); });
    CancelModalDialogs();
}

bool InstallSignalHandling() {
    if (signalPipe[0] >= 0) return true;
    if (::pipe(signalPipe) != 0) return false;
    for (const int fd : signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        EndOnSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A hang-up (the terminal it was started from closed) ends it in the same order.
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGHUP, &action, nullptr) == 0;
}
#else
bool InstallSignalHandling() {
    return true;
}
#endif

}  // namespace

namespace lt::platform {

bool EndingOnSignal() {
    return endingOnSignal;
}

}  // namespace lt::platform

int InitCVIRTE(int argc, char** argv) {
    if (!QCoreApplication::instance()) {
        // QApplication keeps a reference to argc for its whole life.
        static int appArgc = 0;
        appArgc = argc;
        new QApplication(appArgc, argv);
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    // The logic decides when the program ends (QuitUserInterface), not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    SetResourceDir(QCoreApplication::applicationDirPath().toStdString());
    return InstallSignalHandling() ? 1 : 0;
}
