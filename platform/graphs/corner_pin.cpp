/*
 * Places the overlay at construction and, through an event filter on its parent, at each parent
 * resize; a change of the overlay's own width alone does not move it.
 */
#include "platform/graphs/corner_pin.h"

#include <QEvent>
#include <QWidget>

namespace lt::platform {

CornerPin::CornerPin(QWidget* overlay, int right, int top)
    : QObject(overlay), overlay_(overlay), right_(right), top_(top) {
    overlay->parentWidget()->installEventFilter(this);
    place();
}

bool CornerPin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == overlay_->parentWidget() && event->type() == QEvent::Resize) place();
    return false;
}

void CornerPin::place() {
    overlay_->move(overlay_->parentWidget()->width() - overlay_->width() - right_, top_);
}

}  // namespace lt::platform
