#include "platform/ui/paint_throttle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/frame_pacer.h"

namespace lt::platform {

namespace {

class RepaintThrottle;

// The throttled windows, looked up at the line's pace: a handful at most.
std::vector<RepaintThrottle*>& Throttles() {
    static std::vector<RepaintThrottle*> throttles;
    return throttles;
}

// Holds back a window's update requests that come sooner than one frame interval after
// the last repaint and lets one through when the pacer says so. Qt marks the window as
// having an update request pending, so nothing is lost meanwhile.
class RepaintThrottle : public QObject {
  public:
    explicit RepaintThrottle(QWidget* window)
        : QObject(window), window_(window), pacer_([this] { releaseRepaint(); }) {
        window->installEventFilter(this);
        Throttles().push_back(this);
    }
    ~RepaintThrottle() override {
        auto& throttles = Throttles();
        throttles.erase(std::remove(throttles.begin(), throttles.end(), this), throttles.end());
    }
    RepaintThrottle(const RepaintThrottle&) = delete;
    RepaintThrottle& operator=(const RepaintThrottle&) = delete;

    const QWidget* window() const { return window_; }
    bool due() const { return released_ || pacer_.due(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::UpdateRequest)
            return QObject::eventFilter(watched, event);
        if (!released_ && !pacer_.mayDrawNow()) return true;
        released_ = false;
        pacer_.drawn();
        return false;
    }

  private:
    void releaseRepaint() {
        released_ = true;
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    }

    QWidget* window_;
    FramePacer pacer_;
    bool released_ = false;
};

}  // namespace

void ThrottleRepaints(QWidget* window) {
    new RepaintThrottle(window);
}

bool RepaintDue(const QWidget* window) {
    for (const RepaintThrottle* throttle : Throttles())
        if (throttle->window() == window) return throttle->due();
    return true;
}

}  // namespace lt::platform
