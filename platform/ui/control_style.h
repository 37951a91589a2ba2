// Colours and font of a control (or panel) set by the logic, kept as a style sheet
// fragment of the widget so that the panel's own style sheet stays in force otherwise.
#pragma once

class QWidget;

namespace lt::platform {

enum class StyleSlot { Text, TextBg, Frame, Bold, PointSize };

// Set on labels that resize to fit their text (text messages made at run time).
inline constexpr const char* kFitTextProperty = "lt_fit_text";
// Resizes a label that carries kFitTextProperty to its text and font.
void FitTextIfAsked(QWidget* widget);

void SetStyleValue(QWidget* widget, StyleSlot slot, int value);
// False when the logic never set this slot.
bool StyleValue(const QWidget* widget, StyleSlot slot, int* value);

}  // namespace lt::platform
