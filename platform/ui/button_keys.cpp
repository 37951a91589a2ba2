#include "platform/ui/button_keys.h"

#include <QAbstractButton>
#include <QShortcut>

namespace lt::platform {

void AddButtonKey(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    const QString key = control->property("key").toString();
    if (!button || key.isEmpty()) return;
    auto* shortcut = new QShortcut(QKeySequence(key), button);
    shortcut->setContext(Qt::WindowShortcut);
    // A click at once, not the button's own shortcut (a press shown for 100 ms first).
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->click();
    });
}

}  // namespace lt::platform
