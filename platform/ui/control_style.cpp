#include "platform/ui/control_style.h"

#include <QWidget>

#include "platform/ui/colors.h"

namespace lt::platform {

namespace {

const char* PropertyOf(StyleSlot slot) {
    switch (slot) {
        case StyleSlot::Text:
            return "lt_style_text";
        case StyleSlot::TextBg:
            return "lt_style_textbg";
        case StyleSlot::Frame:
            return "lt_style_frame";
        case StyleSlot::Bold:
            return "lt_style_bold";
        case StyleSlot::PointSize:
            return "lt_style_size";
    }
    return "";
}

QString Css(int rgb) {
    return rgb == VAL_TRANSPARENT ? QStringLiteral("transparent")
                                  : ColorFromRgb(rgb).name(QColor::HexRgb);
}

void Restyle(QWidget* widget) {
    // The style sheet the widget came with, kept on first change.
    if (!widget->property("lt_base_style").isValid())
        widget->setProperty("lt_base_style", widget->styleSheet());
    QString rules;
    int value = 0;
    if (StyleValue(widget, StyleSlot::Text, &value)) rules += "color: " + Css(value) + ';';
    if (StyleValue(widget, StyleSlot::TextBg, &value) ||
        StyleValue(widget, StyleSlot::Frame, &value))
        rules += "background-color: " + Css(value) + ';';
    if (StyleValue(widget, StyleSlot::Bold, &value))
        rules += value ? "font-weight: bold;" : "font-weight: normal;";
    // Sizes come with the panels' pixel geometry (banner lines 15 pixels apart in 11-point
    // text): a font of n points is n pixels high, whatever the screen's resolution.
    if (StyleValue(widget, StyleSlot::PointSize, &value))
        rules += QStringLiteral("font-size: %1px;").arg(value);
    const QString selector = widget->objectName().isEmpty()
                                 ? QString()
                                 : QStringLiteral("#%1").arg(widget->objectName());
    widget->setStyleSheet(widget->property("lt_base_style").toString() + '\n' + selector + " { " +
                          rules + " }");
}

}  // namespace

void FitTextIfAsked(QWidget* widget) {
    if (!widget->property(kFitTextProperty).toBool()) return;
    widget->ensurePolished();
    widget->adjustSize();
}

void SetStyleValue(QWidget* widget, StyleSlot slot, int value) {
    // Re-applying a style sheet costs a re-polish; loops set the same colour often.
    if (int old = 0; StyleValue(widget, slot, &old) && old == value) return;
    widget->setProperty(PropertyOf(slot), value);
    Restyle(widget);
    FitTextIfAsked(widget);
}

bool StyleValue(const QWidget* widget, StyleSlot slot, int* value) {
    const QVariant v = widget->property(PropertyOf(slot));
    if (!v.isValid()) return false;
    *value = v.toInt();
    return true;
}

}  // namespace lt::platform
