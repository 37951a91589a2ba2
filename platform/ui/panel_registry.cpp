/*
 * Maps integer panel handles and control ids to Qt widgets and back. AddPanel creates an entry and
 * tags the widgets with dynamic properties; FindPanel and ControlWidget then go from numbers to
 * widgets, while ControlOf and the geometry functions start at a widget and read its tags. Widgets
 * are held through QPointer, so an entry can outlive its widget, and the lookups treat a destroyed
 * one as missing.
 */
#include "platform/ui/panel_registry.h"

#include "platform/control_ids.h"
#include "platform/ui.h"
#include "platform/ui/scrolled_panel.h"

namespace lt::platform {

namespace {

std::map<int, Panel>& Panels() {
    static std::map<int, Panel> panels;
    return panels;
}

// Handles count up from 1 and are not reused. An untagged widget reads as handle 0, which
// therefore finds no panel.
int nextHandle = 1;

QWidget* PanelRootOf(const QWidget* widget) {
    const int handle = widget->property(kPanelProperty).toInt();
    const Panel* panel = FindPanel(handle);
    return panel ? panel->root.data() : nullptr;
}

}  // namespace

int AddPanel(QWidget* root, int resourceId, int parent) {
    Panel panel;
    panel.handle = nextHandle++;
    panel.resourceId = resourceId;
    panel.parent = parent;
    panel.root = root;
    root->setProperty(kPanelProperty, panel.handle);
    // An id whose name matches no widget gets no entry, so ControlWidget answers UIE_BAD_CONTROL
    // for it.
    for (const auto& [id, name] : ControlIds(resourceId)) {
        auto* widget = root->findChild<QWidget*>(QString::fromStdString(name));
        if (!widget) continue;
        widget->setProperty(kPanelProperty, panel.handle);
        widget->setProperty(kControlProperty, id);
        panel.controls[id] = widget;
    }
    const int handle = panel.handle;
    Panels()[handle] = std::move(panel);
    return handle;
}

void RemovePanel(int handle) {
    Panels().erase(handle);
}

Panel* FindPanel(int handle) {
    const auto it = Panels().find(handle);
    if (it == Panels().end() || !it->second.root) return nullptr;
    return &it->second;
}

// A snapshot in ascending order, so a caller may remove panels while walking it, as DiscardPanel
// does.
std::vector<int> PanelHandles() {
    std::vector<int> handles;
    for (const auto& entry : Panels()) handles.push_back(entry.first);
    return handles;
}

void SetPanelControl(int handle, int control, QWidget* widget) {
    Panel* panel = FindPanel(handle);
    if (!panel) return;
    widget->setProperty(kPanelProperty, handle);
    widget->setProperty(kControlProperty, control);
    panel->controls[control] = widget;
}

QWidget* ControlWidget(int panel, int control, int* error) {
    Panel* p = FindPanel(panel);
    if (!p) {
        if (error) *error = UIE_BAD_HANDLE;
        return nullptr;
    }
    const auto it = p->controls.find(control);
    if (it == p->controls.end() || !it->second) {
        if (error) *error = UIE_BAD_CONTROL;
        return nullptr;
    }
    if (error) *error = UIE_NO_ERROR;
    return it->second.data();
}

QWidget* ControlOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        auto* widget = qobject_cast<QWidget*>(o);
        // Tested before the control tag and on each step up, so a free widget inside a control
        // ends the search instead of reaching that control.
        if (!widget || widget->property(kFreeWidgetProperty).toBool()) return nullptr;
        if (widget->property(kControlProperty).isValid()) return widget;
        if (widget->isWindow()) return nullptr;
    }
    return nullptr;
}

// Places in a panel count from its content (the panel, or what its scroll area shows).
QRect RectInPanel(const QWidget* widget) {
    const QWidget* root = PanelRootOf(widget);
    const QWidget* origin = root ? PanelContent(root) : nullptr;
    QPoint topLeft = widget->pos();
    // pos() counts from the direct parent. A control at (5, 7) in a group box at (100, 50) of the
    // content gives (105, 57).
    if (origin && widget->parentWidget() && widget->parentWidget() != origin)
        topLeft = widget->parentWidget()->mapTo(origin, topLeft);
    return QRect(topLeft, widget->size());
}

void MoveInPanel(QWidget* widget, int top, int left) {
    const QWidget* root = PanelRootOf(widget);
    const QWidget* origin = root ? PanelContent(root) : nullptr;
    QPoint target(left, top);
    if (origin && widget->parentWidget() && widget->parentWidget() != origin)
        target = widget->parentWidget()->mapFrom(origin, target);
    widget->move(target);
}

}  // namespace lt::platform
