#include "platform/paint_throttle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace lt::platform {

namespace {

constexpr qint64 kFrameIntervalMs = 16;

// Holds back a window's update requests that come sooner than one frame interval after
// the last repaint, and posts one request when the interval is over. Qt marks the
// window as having an update request pending, so nothing is lost meanwhile.
class RepaintThrottle : public QObject {
  public:
    explicit RepaintThrottle(QWidget* window) : QObject(window), window_(window) {
        sinceLastPaint_.start();
        deferred_.setSingleShot(true);
        deferred_.setTimerType(Qt::PreciseTimer);
        connect(&deferred_, &QTimer::timeout, this, [this] {
            QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        });
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::UpdateRequest)
            return QObject::eventFilter(watched, event);
        const qint64 since = sinceLastPaint_.elapsed();
        if (since < kFrameIntervalMs) {
            if (!deferred_.isActive()) deferred_.start(static_cast<int>(kFrameIntervalMs - since));
            return true;
        }
        sinceLastPaint_.restart();
        return false;
    }

  private:
    QWidget* window_;
    QElapsedTimer sinceLastPaint_;
    QTimer deferred_;
};

}  // namespace

void ThrottleRepaints(QWidget* window) {
    new RepaintThrottle(window);
}

}  // namespace lt::platform
