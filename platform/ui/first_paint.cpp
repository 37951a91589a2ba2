#include "platform/first_paint.h"

#include <QEvent>
#include <QObject>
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
            std::fflush(stdout);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

int ReportFirstPaint(int panel) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    p->root->installEventFilter(new FirstPaintReporter(p->root));
    return 0;
}
