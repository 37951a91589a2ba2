/*
 * Observes the first paint of a panel through event filters that let the paint event pass.
 * AwaitFirstPaint runs a local event loop until the window is painted or the time is up.
 * ReportFirstPaint returns at once and leaves a filter on the panel's root, which later prints a
 * steady-clock time in nanoseconds.
 */
#include "platform/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

class FirstPaintReporter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            // A piped stdout is buffered in blocks; the flush hands the line to its reader at
            // once.
            std::fflush(stdout);
            watched->removeEventFilter(this);
            // The filter is still running its own method, so it can only be deleted later.
            deleteLater();
        }
        return false;
    }
};

// Ends `loop` at the first paint of the widget it watches.
class FirstPaintWaiter : public QObject {
  public:
    explicit FirstPaintWaiter(QEventLoop* loop) : loop_(loop) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
            loop_->quit();
        }
        return false;
    }

    // Remembers a paint that came before exec(), since a quit() at that point would not end a loop
    // started afterwards.
    bool painted = false;

  private:
    QEventLoop* loop_;
};

}  // namespace

int AwaitFirstPaint(int panel, double seconds) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    QWidget* window = p->root->window();
    // A hidden window would not paint, so waiting would only use up the time.
    if (!window->isVisible() || window->testAttribute(Qt::WA_Mapped)) return 0;
    QEventLoop loop;
    FirstPaintWaiter waiter(&loop);
    window->installEventFilter(&waiter);
    // The loop is the timer's context object, so a late timeout cannot reach a loop that is gone.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    // The paint may already be due: it is then handled before the loop waits.
    QCoreApplication::sendPostedEvents();
    if (!waiter.painted) loop.exec();
    window->removeEventFilter(&waiter);
    return 0;
}

int ReportFirstPaint(int panel) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    p->root->installEventFilter(new FirstPaintReporter(p->root));
    return 0;
}
