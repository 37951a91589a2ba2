// The callback table and the delivery of events to it.
#include "platform/ui/callbacks.h"

#include <QEvent>
#include <QWidget>
#include <map>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

std::map<std::string, CtrlCallbackPtr>& Table() {
    static std::map<std::string, CtrlCallbackPtr> table;
    return table;
}

int depth = 0;

void Call(CtrlCallbackPtr fn, int panel, int control, int event) {
    ++depth;
    fn(panel, control, event);
    --depth;
}

CtrlCallbackPtr CallbackOf(const QWidget* widget) {
    const QString name = widget->property("callback").toString();
    return name.isEmpty() ? nullptr : FindCallback(name.toStdString());
}

// Turns a top-level panel's close button into EVENT_CLOSE; the callback decides.
class PanelCloseFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        auto* root = qobject_cast<QWidget*>(watched);
        if (!root || !CallbackOf(root)) return false;
        event->ignore();
        lt::platform::DeliverPanelEvent(root->property(lt::platform::kPanelProperty).toInt(),
                                        EVENT_CLOSE);
        return true;
    }
};

}  // namespace

void RegisterCallback(const std::string& name, CtrlCallbackPtr fn) {
    if (fn)
        Table()[name] = fn;
    else
        Table().erase(name);
}

CtrlCallbackPtr FindCallback(const std::string& name) {
    const auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

namespace lt::platform {

void DeliverControlEvent(QWidget* control, int event) {
    const CtrlCallbackPtr fn = CallbackOf(control);
    if (!fn) return;
    Call(fn, control->property(kPanelProperty).toInt(), control->property(kControlProperty).toInt(),
         event);
}

void DeliverPanelEvent(int panel, int event) {
    const Panel* p = FindPanel(panel);
    if (!p) return;
    const CtrlCallbackPtr fn = CallbackOf(p->root);
    if (fn) Call(fn, panel, 0, event);
}

int CallbackDepth() {
    return depth;
}

void WatchPanelClose(QWidget* root) {
    static PanelCloseFilter* filter = new PanelCloseFilter();
    root->installEventFilter(filter);
}

void CloseMainPanel() {
    for (const int handle : PanelHandles()) {
        const Panel* p = FindPanel(handle);
        if (!p || p->parent != 0) continue;
        if (CallbackOf(p->root)) {
            DeliverPanelEvent(handle, EVENT_CLOSE);
            return;
        }
        break;
    }
    QuitUserInterface(0);
}

}  // namespace lt::platform
