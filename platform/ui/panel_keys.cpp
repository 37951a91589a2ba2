/*
 * Binds Return, Enter and Escape in a panel to clicks on two of its buttons. Panel and control
 * numbers are resolved through the registry, and each key gets its own shortcut, owned by the
 * panel's root and active while focus is inside that root.
 */
#include "platform/panel_keys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

void PressOn(QWidget* root, QAbstractButton* button, QKeySequence key) {
    auto* shortcut = new QShortcut(key, root);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Passing the button as context ends the connection when it is deleted, so the captured
    // pointer is not used afterwards.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->click();
    });
}

}  // namespace

int SetPanelKeyButtons(int panel, int enterButton, int escapeButton) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p) return UIE_BAD_HANDLE;
    QWidget* root = p->root;
    const struct {
        int control;
        std::initializer_list<Qt::Key> keys;
    } bindings[] = {{enterButton, {Qt::Key_Return, Qt::Key_Enter}},
                    {escapeButton, {Qt::Key_Escape}}};
    for (const auto& b : bindings) {
        // Control 0 leaves that key unbound.
        if (b.control == 0) continue;
        int error = 0;
        auto* button =
            qobject_cast<QAbstractButton*>(lt::platform::ControlWidget(panel, b.control, &error));
        // A control that exists but is no button leaves no negative error, hence the fallback.
        if (!button) return error < 0 ? error : UIE_BAD_CONTROL;
        for (Qt::Key key : b.keys) PressOn(root, button, QKeySequence(key));
    }
    return 0;
}
