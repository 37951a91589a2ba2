#include "platform/ui/control_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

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

double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A background the logic chose (a verdict colour) is drawn as it is, whatever the system
// palette; the palette's text on it may then be unreadable (white on light green in a
// dark theme). Such text becomes black or white, whichever stands out more.
QString TextRuleOn(const QWidget* widget, int backgroundRgb) {
    constexpr double kReadable = 4.5;
    if (backgroundRgb == VAL_TRANSPARENT) return {};
    const QColor background = ColorFromRgb(backgroundRgb);
    const QColor text = QGuiApplication::palette().color(
        qobject_cast<const QLabel*>(widget) ? QPalette::WindowText : QPalette::Text);
    if (Contrast(text, background) >= kReadable) return {};
    const bool black = Contrast(Qt::black, background) >= Contrast(Qt::white, background);
    return black ? QStringLiteral("color: #000000;") : QStringLiteral("color: #ffffff;");
}

void Restyle(QWidget* widget) {
    // The style sheet the widget came with, kept on first change.
    if (!widget->property("lt_base_style").isValid())
        widget->setProperty("lt_base_style", widget->styleSheet());
    QString rules;
    int value = 0;
    if (StyleValue(widget, StyleSlot::Text, &value)) rules += "color: " + Css(value) + ';';
    if (StyleValue(widget, StyleSlot::TextBg, &value) ||
        StyleValue(widget, StyleSlot::Frame, &value)) {
        rules += "background-color: " + Css(value) + ';';
        if (int text = 0; !StyleValue(widget, StyleSlot::Text, &text))
            rules += TextRuleOn(widget, value);
    }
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
    // A colour leaves the text its size; fitting would polish a new control at every
    // colour it is given rather than once.
    if (slot == StyleSlot::Bold || slot == StyleSlot::PointSize) FitTextIfAsked(widget);
}

bool StyleValue(const QWidget* widget, StyleSlot slot, int* value) {
    const QVariant v = widget->property(PropertyOf(slot));
    if (!v.isValid()) return false;
    *value = v.toInt();
    return true;
}

}  // namespace lt::platform
