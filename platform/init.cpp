// Runtime start: application object, resource directory, and SIGINT/SIGTERM closing the
// main panel the way its close button does.
#include <QApplication>

#include "platform/callbacks.h"
#include "platform/runtime.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace {

#ifndef _WIN32
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t closeRequested = 0;

// Async-signal-safe: one byte into the pipe. A second signal while the first close is
// still being handled ends the program the default way.
void OnTerminationSignal(int sig) {
    if (closeRequested) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    closeRequested = 1;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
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
        lt::platform::CloseMainPanel();
        closeRequested = 0;
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}
#else
bool InstallSignalHandling() {
    return true;
}
#endif

}  // namespace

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
