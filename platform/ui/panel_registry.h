// The runtime's table of loaded panels and the widgets of their controls.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <map>
#include <vector>

namespace lt::platform {

struct Panel {
    int handle = 0;
    int resourceId = 0;
    int parent = 0;
    QPointer<QWidget> root;
    std::map<int, QPointer<QWidget>> controls;
    int nextNewControl = 1000;  // ids of controls created at run time
};

// Dynamic properties the runtime puts on every control widget (and panel roots).
inline constexpr const char* kPanelProperty = "lt_panel";
inline constexpr const char* kControlProperty = "lt_control";
// Set on controls the logic turned into indicators (ATTR_CTRL_MODE): no user input.
inline constexpr const char* kIndicatorProperty = "lt_indicator";
// Set on the runtime's own widgets inside a control (a graph's save button): not the control.
inline constexpr const char* kFreeWidgetProperty = "lt_free";

// Adds a panel built on `root`, resolves the registered control ids of its resource and
// tags the widgets; returns the new handle.
int AddPanel(QWidget* root, int resourceId, int parent);
void RemovePanel(int handle);
Panel* FindPanel(int handle);
std::vector<int> PanelHandles();
// Registers `widget` as control `control` of a panel (run-time controls, replacements).
void SetPanelControl(int handle, int control, QWidget* widget);

// The widget of a control; nullptr with *error set to UIE_BAD_HANDLE or UIE_BAD_CONTROL.
QWidget* ControlWidget(int panel, int control, int* error);

// Runs `op` on the control's widget; a bad panel or control gives its error code.
template <typename Op>
int WithControl(int panel, int control, Op op) {
    int error = 0;
    QWidget* widget = ControlWidget(panel, control, &error);
    return widget ? op(widget) : error;
}

// The control `object` belongs to (itself or a widget up to its window), or nullptr.
QWidget* ControlOf(QObject* object);

// Geometry of a control in the coordinates of its panel, and its inverse.
QRect RectInPanel(const QWidget* widget);
void MoveInPanel(QWidget* widget, int top, int left);

}  // namespace lt::platform
