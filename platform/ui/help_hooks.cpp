// Help on hover and Escape, for every panel: one filter on the application.
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

using HelpTextFn = const char* (*)(int panel, int control);
using DismissFn = int (*)();
using ShowKeysFn = int (*)();

// One instance filters the whole application, so it sees an event before the widget it is meant
// for. A null callback switches its own feature off and lets the event go on.
class HelpHooks : public QObject {
  public:
    HelpTextFn textOf = nullptr;
    DismissFn dismiss = nullptr;
    ShowKeysFn showKeys = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            return toolTip(watched, static_cast<QHelpEvent*>(event));
        // F1 in a panel (not in a dialog that is open over it).
        if (event->type() == QEvent::KeyPress && showKeys && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            // The result is ignored: F1 is consumed whatever the callback returns.
            showKeys();
            return true;
        }
        // Escape is consumed only when dismiss returns nonzero. On 0 it goes on to the widget, and
        // as an ignored key climbs to the parents, dismiss can be asked again for the same press.
        if (event->type() == QEvent::KeyPress && dismiss &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType())
            return dismiss() != 0;
        return false;
    }

  private:
    bool toolTip(QObject* watched, QHelpEvent* event) {
        QWidget* control = lt::platform::ControlOf(watched);
        // A tooltip set on the control itself wins: returning false leaves the event to Qt, which
        // shows that one.
        if (!control || !textOf || !control->toolTip().isEmpty()) return false;
        const int panel = control->property(lt::platform::kPanelProperty).toInt();
        const int id = control->property(lt::platform::kControlProperty).toInt();
        const char* text = textOf(panel, id);
        if (!text || !*text) return false;
        QToolTip::showText(event->globalPos(), QString::fromUtf8(text).trimmed(), control);
        return true;
    }
};

HelpHooks& Hooks() {
    static HelpHooks* hooks = nullptr;
    // Created on first use and kept until the program ends. The QApplication must exist by then,
    // since the filter is installed on it.
    if (!hooks) {
        hooks = new HelpHooks();
        qApp->installEventFilter(hooks);
    }
    return *hooks;
}

}  // namespace

void InstallHelpHooks(HelpTextFn textOf, DismissFn dismiss) {
    Hooks().textOf = textOf;
    Hooks().dismiss = dismiss;
}

void InstallKeysHelp(ShowKeysFn showKeys) {
    Hooks().showKeys = showKeys;
}
