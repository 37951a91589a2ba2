// Colours and font of a control (or panel) set by the logic, kept as a style sheet
// fragment of the widget so that the panel's own style sheet stays in force otherwise.
#pragma once

class QWidget;

namespace lt::platform {

enum class StyleSlot { Text, TextBg, Frame, Bold, PointSize };

void SetStyleValue(QWidget* widget, StyleSlot slot, int value);
// False when the logic never set this slot.
bool StyleValue(const QWidget* widget, StyleSlot slot, int* value);

}  // namespace lt::platform
