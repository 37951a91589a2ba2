// The user-interface event loop and the wait cursor.
#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include "platform/ui.h"
#include "platform/ui/callbacks.h"

namespace {

// The innermost running loop, the one QuitUserInterface ends.
QPointer<QEventLoop> running;
// QuitUserInterface before the loop runs (a signal during start-up): it ends at once.
bool quitPending = false;
int quitCode = 0;
bool waitCursor = false;
bool quitAsked = false;

}  // namespace

bool lt::platform::QuitAsked() {
    return quitAsked;
}

int RunUserInterface() {
    if (quitPending) {
        // Used up here, so that the next run is not ended as well.
        quitPending = false;
        return quitCode;
    }
    QEventLoop loop;
    // Runs can nest: once the inner loop ends, the outer one is again the one to quit.
    QPointer<QEventLoop> outer = running;
    running = &loop;
    const int code = loop.exec();
    running = outer;
    quitPending = false;
    return code;
}

int QuitUserInterface(int code) {
    quitCode = code;
    quitAsked = true;
    if (running)
        running->exit(code);
    else
        quitPending = true;
    return 0;
}

int SetWaitCursor(int on) {
    const int was = waitCursor ? 1 : 0;
    // Without a QApplication there is no cursor to change, and the flag stays as it was.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return was;
    // Qt stacks override cursors. Pushing only on a change keeps one on the stack, so a single
    // restore removes it.
    if (on && !waitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && waitCursor) QApplication::restoreOverrideCursor();
    waitCursor = on != 0;
    return was;
}
