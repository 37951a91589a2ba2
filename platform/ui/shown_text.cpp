// The texts a control shows, reported on stdout for checks of an installed program.
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <cstdio>

#include "platform/first_paint.h"
#include "platform/ui.h"
#include "platform/ui/qt_access.h"

namespace {

// Prints a label's text when it is painted, not when it is set. The label is its parent, so the
// filter is deleted with it.
class ShownTextReporter : public QObject {
  public:
    explicit ShownTextReporter(QLabel* label) : QObject(label), label_(label) {}

    bool eventFilter(QObject*, QEvent* event) override {
        // Repaints of an unchanged text print nothing.
        if (event->type() == QEvent::Paint && label_->text() != last_) {
            last_ = label_->text();
            std::printf("shown %s\n", qPrintable(last_));
            // Piped output is buffered, so the flush lets a reader see each line immediately.
            std::fflush(stdout);
        }
        // False lets the label handle the event and paint itself.
        return false;
    }

  private:
    QLabel* label_;
    QString last_;
};

}  // namespace

int ReportShownText(int panel, int control) {
    auto* label = qobject_cast<QLabel*>(CtrlWidget(panel, control));
    if (!label) return UIE_BAD_CONTROL;
    label->installEventFilter(new ShownTextReporter(label));
    return 0;
}
