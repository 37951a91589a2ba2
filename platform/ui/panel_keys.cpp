#include "platform/panel_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

// Set on the root of a panel whose Tab goes round its own controls only.
constexpr const char* kKeyPanelProperty = "lt_key_panel";

bool Usable(const QWidget* w) {
    return w && w->isEnabled() && w->isVisible();
}

void Press(QAbstractButton* button) {
    if (Usable(button)) button->click();
}

// Enter and Escape that reach the panel's root: no control took them (an open list keeps
// them in its own window; a text field or spin box takes its text, then lets them on).
class PanelKeyButtons : public QObject {
  public:
    PanelKeyButtons(QWidget* root, QAbstractButton* enter, QAbstractButton* escape)
        : QObject(root), root_(root), enter_(enter), escape_(escape) {
        setObjectName(kName);
    }

    static constexpr const char* kName = "lt_panel_key_buttons";

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Escape && escape_) {
            Press(escape_);
            return true;
        }
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !enter_) return false;
        // As in a dialog: Enter on a button with the keyboard presses that button.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        Press(focused && root_->isAncestorOf(focused) ? focused : enter_.data());
        return true;
    }

  private:
    QWidget* root_;  // the parent
    QPointer<QAbstractButton> enter_;
    QPointer<QAbstractButton> escape_;
};

QWidget* KeyPanelOf(QWidget* w) {
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(kKeyPanelProperty).toBool()) return w;
    return nullptr;
}

bool TakesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && Usable(w);
}

QWidget* NextInPanel(QWidget* root, QWidget* from, bool forward) {
    for (QWidget* w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (root->isAncestorOf(w) && TakesTabFocus(w)) return w;
    }
}

// Tab and Shift+Tab in a key panel go to its next or previous control, round from its
// last to its first, never to the panels behind it.
class PanelTabFilter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!back && key->key() != Qt::Key_Tab) return false;
        auto* focus = static_cast<QWidget*>(watched);
        QWidget* root = KeyPanelOf(focus);
        if (!root) return false;
        if (QWidget* next = NextInPanel(root, focus, !back))
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
};

QAbstractButton* KeyButton(int panel, int control, int* error) {
    if (control == 0) return nullptr;
    auto* button =
        qobject_cast<QAbstractButton*>(lt::platform::ControlWidget(panel, control, error));
    if (!button && *error == 0) *error = UIE_BAD_CONTROL;
    return button;
}

}  // namespace

int SetPanelKeyButtons(int panel, int enterButton, int escapeButton) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p) return UIE_BAD_HANDLE;
    int error = 0;
    QAbstractButton* enter = KeyButton(panel, enterButton, &error);
    QAbstractButton* escape = KeyButton(panel, escapeButton, &error);
    if (error < 0) return error;
    QWidget* root = p->root;
    // Called again, the panel's keys take the new buttons.
    delete root->findChild<QObject*>(PanelKeyButtons::kName, Qt::FindDirectChildrenOnly);
    root->setProperty(kKeyPanelProperty, true);
    root->installEventFilter(new PanelKeyButtons(root, enter, escape));
    static PanelTabFilter* tabs = nullptr;
    if (!tabs) {
        tabs = new PanelTabFilter();
        qApp->installEventFilter(tabs);
    }
    return 0;
}
