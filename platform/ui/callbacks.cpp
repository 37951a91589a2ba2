// The callback table and the delivery of events to it.
#include "platform/ui/callbacks.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

std::map<std::string, CtrlCallbackPtr>& Table() {
    static std::map<std::string, CtrlCallbackPtr> table;
    return table;
}

int depth = 0;

struct HeldEvent {
    const QWidget* control;
    int event;
};
// Controls whose callback is running, and the events that wait for them.
std::vector<const QWidget*> running;
std::vector<HeldEvent> held;

void TakeHeldEvents(const QWidget* control, std::deque<HeldEvent>* into) {
    for (auto it = held.begin(); it != held.end();) {
        if (it->control != control) {
            ++it;
            continue;
        }
        into->push_back(*it);
        it = held.erase(it);
    }
}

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

// An event for a control whose callback has not returned yet (the commit of a quick
// click while its mouse-down still waits on the line) runs once that callback is done, not
// nested inside its wait: the operation it starts ends last, and so does its status.
void DeliverControlEvent(QWidget* control, int event) {
    if (!CallbackOf(control)) return;
    if (std::find(running.begin(), running.end(), control) != running.end()) {
        // One held event of a kind is enough: the callback reads the control's value when
        // it runs (a slider dragged during a send gives one more send, not fifty).
        const auto same = [&](const HeldEvent& e) {
            return e.control == control && e.event == event;
        };
        if (std::none_of(held.begin(), held.end(), same)) held.push_back({control, event});
        return;
    }
    running.push_back(control);
    const QPointer<QWidget> alive(control);
    for (std::deque<HeldEvent> mine{{control, event}}; !mine.empty(); mine.pop_front()) {
        const CtrlCallbackPtr fn = alive ? CallbackOf(control) : nullptr;
        if (fn)
            Call(fn, control->property(kPanelProperty).toInt(),
                 control->property(kControlProperty).toInt(), mine.front().event);
        TakeHeldEvents(control, &mine);
    }
    running.erase(std::find(running.begin(), running.end(), control));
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
