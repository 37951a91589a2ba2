// Values of controls. Setting blocks the widget's signals: only the user's input reaches
// the callbacks.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextEdit>
#include "platform/control_rules.h"
#include "platform/ui.h"
#include "platform/ui/control_style.h"
#include "platform/ui/frame_clock.h"
#include "platform/ui/numeric_display.h"
#include "platform/ui/panel_registry.h"

using lt::platform::WithControl;

namespace {

using lt::platform::RoundedTo;

// Numbers shown as text keep the control's `precision` when it has one.
QString NumberText(const QWidget* w, double v, bool integral) {
    // A missing property is passed on as -1, which keeps it apart from a precision of 0.
    const QVariant precision = w->property("precision");
    return QString::fromStdString(
        lt::platform::NumberText(v, precision.isValid() ? precision.toInt() : -1, integral));
}

bool ParseNumber(const QString& text, double* v) {
    return lt::platform::ParseNumber(text.toStdString(), v);
}

// The ring item standing for `value`, or -1.
int RingIndexOf(const QComboBox* ring, int value) {
    // The first match wins when two items carry the same number. An item without data counts as 0,
    // because an invalid QVariant converts to 0.
    for (int i = 0; i < ring->count(); ++i)
        if (ring->itemData(i).toInt() == value) return i;
    return -1;
}

// An editable combo box is no ring: SetText and the number setters treat it as text.
bool IsRing(const QWidget* w) {
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && !combo->isEditable();
}

// Text of text-like controls; false for any other kind.
// The same text again changes nothing: no new layout, no repaint, the cursor stays (a
// recording's state box is set a hundred times a second); a text indicator is repainted at
// the next frame.
bool SetText(QWidget* w, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() == text) return true;
        // Asked before the text is set, so that the repaint setText requests already falls into
        // the time the widget's updates are off.
        if (edit->isReadOnly()) lt::platform::RepaintAtNextFrame(edit);
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        if (combo->currentText() != text) combo->setEditText(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text() == text) return true;
        label->setText(text);
        lt::platform::FitTextIfAsked(label);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        if (box->toPlainText() != text) box->setPlainText(text);
    } else if (auto* box = qobject_cast<QTextEdit*>(w)) {
        if (box->toPlainText() != text) box->setPlainText(text);
    } else {
        // Rings and spin boxes end here too. The string SetCtrlVal relies on this false to go on
        // to its ring and number branches.
        return false;
    }
    return true;
}

// Takes more kinds than SetText: rings give the text of their current item, and spin boxes their
// text with any prefix and suffix. On false `*text` is left as it was.
bool GetText(const QWidget* w, QString* text) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        *text = edit->text();
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        *text = combo->currentText();
    } else if (auto* label = qobject_cast<const QLabel*>(w)) {
        *text = label->text();
    } else if (auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
        *text = box->toPlainText();
    } else if (auto* box = qobject_cast<const QTextEdit*>(w)) {
        *text = box->toPlainText();
    } else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        *text = spin->text();
    } else if (auto* display = qobject_cast<const NumericDisplay*>(w)) {
        *text = display->text();
    } else {
        return false;
    }
    return true;
}

// A slider's value readout (a label of the panel naming the slider in its property
// "valueOf") shows values set here too; the user's moves reach it by the panel's own
// signal connection, which the signal blocker below holds back.
void ShowSliderReadout(const QAbstractSlider* slider) {
    // Only labels that share the slider's direct parent are searched, so a readout inside another
    // container is not updated.
    QWidget* parent = slider->parentWidget();
    if (!parent) return;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->property("valueOf").toString() == slider->objectName())
            label->setNum(slider->value());
}

// Tries the kinds of control in turn, with text last, so that the number is formatted only when no
// numeric kind took it. `integral` matters only for that formatting. The numeric widgets clamp to
// their own range, and the call still returns 0 then.
int SetNumber(QWidget* w, double v, bool integral) {
    const QSignalBlocker blocker(w);
    if (auto* display = qobject_cast<NumericDisplay*>(w)) {
        display->setValue(v);
    } else if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
        box->setValue(v);
    } else if (auto* box = qobject_cast<QSpinBox*>(w)) {
        box->setValue(RoundedTo(v));
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        slider->setValue(RoundedTo(v));
        // Runs after setValue because it reads the value back from the slider: with a range of 0
        // to 100, setting 150 shows 100.
        ShowSliderReadout(slider);
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        bar->setValue(RoundedTo(v));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Any value other than 0 checks the button. One that is not checkable ignores the value,
        // and the call still reports success.
        if (button->isCheckable()) button->setChecked(v != 0.0);
    } else if (IsRing(w)) {
        auto* ring = static_cast<QComboBox*>(w);
        // The number is matched against the items' data, not their position: with data 10, 20 and
        // 30, setting 20 selects index 1, while 25 returns UIE_VALUE_NOT_IN_LIST and leaves the
        // selection alone.
        const int index = RingIndexOf(ring, RoundedTo(v));
        if (index < 0) return UIE_VALUE_NOT_IN_LIST;
        ring->setCurrentIndex(index);
    } else if (auto* lcd = qobject_cast<QLCDNumber*>(w)) {
        lcd->display(v);
    } else if (!SetText(w, NumberText(w, v, integral))) {
        return UIE_BAD_CONTROL;
    }
    return 0;
}

// The counterpart of SetNumber: a button reads as 1 or 0, and a ring as its current item's data,
// which is 0 when nothing is selected.
int GetNumber(const QWidget* w, double* v) {
    if (auto* display = qobject_cast<const NumericDisplay*>(w)) {
        *v = display->value();
    } else if (auto* box = qobject_cast<const QDoubleSpinBox*>(w)) {
        *v = box->value();
    } else if (auto* box = qobject_cast<const QSpinBox*>(w)) {
        *v = box->value();
    } else if (auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
        *v = slider->value();
    } else if (auto* bar = qobject_cast<const QProgressBar*>(w)) {
        *v = bar->value();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        *v = button->isChecked() ? 1.0 : 0.0;
    } else if (IsRing(w)) {
        *v = static_cast<const QComboBox*>(w)->currentData().toInt();
    } else if (auto* lcd = qobject_cast<const QLCDNumber*>(w)) {
        *v = lcd->value();
    } else {
        // Text that does not parse reads as 0.0 with a return of 0, so a caller cannot tell it
        // from a real zero. Only a control without text gives UIE_BAD_CONTROL.
        QString text;
        if (!GetText(w, &text)) return UIE_BAD_CONTROL;
        if (!ParseNumber(text, v)) *v = 0.0;
    }
    return 0;
}

// Reads through the double overload, chosen by the type of `v`, and rounds to the caller's type.
// On a negative return `*value` keeps what it held.
template <typename Int>
int GetInteger(int panel, int control, Int* value) {
    double v = 0.0;
    const int rc = GetCtrlVal(panel, control, &v);
    if (rc < 0) return rc;
    *value = RoundedTo<Int>(v);
    return 0;
}

}  // namespace

int SetCtrlVal(int panel, int control, int value) {
    return WithControl(panel, control, [&](QWidget* w) { return SetNumber(w, value, true); });
}

int SetCtrlVal(int panel, int control, unsigned int value) {
    return WithControl(panel, control, [&](QWidget* w) { return SetNumber(w, value, true); });
}

int SetCtrlVal(int panel, int control, double value) {
    return WithControl(panel, control, [&](QWidget* w) { return SetNumber(w, value, false); });
}

// Tries the string as text first, then as a ring item's label, then as a number. A text control
// therefore takes "12" literally, while a spin box gets the number 12.
int SetCtrlVal(int panel, int control, const std::string& value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        // SetNumber below puts a blocker of its own on the same widget. That is harmless: each
        // blocker restores the state it found, so the signals stay blocked until this one goes.
        const QSignalBlocker blocker(w);
        const QString text = QString::fromStdString(value);
        if (SetText(w, text)) return 0;
        if (IsRing(w)) {
            auto* ring = static_cast<QComboBox*>(w);
            // Here the visible label decides, compared exactly and with case, unlike the numeric
            // overloads, which look at the item's data.
            const int index = ring->findText(text);
            if (index < 0) return UIE_VALUE_NOT_IN_LIST;
            ring->setCurrentIndex(index);
            return 0;
        }
        // A string that is no number leaves the control unchanged and returns UIE_BAD_ATTRIBUTE.
        double number = 0.0;
        return ParseNumber(text, &number) ? SetNumber(w, number, false) : UIE_BAD_ATTRIBUTE;
    });
}

// A null pointer counts as an empty string, since constructing a std::string from null is
// undefined.
int SetCtrlVal(int panel, int control, const char* value) {
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}

int GetCtrlVal(int panel, int control, double* value) {
    return WithControl(panel, control, [&](QWidget* w) { return GetNumber(w, value); });
}

int GetCtrlVal(int panel, int control, int* value) {
    return GetInteger(panel, control, value);
}

int GetCtrlVal(int panel, int control, unsigned short* value) {
    return GetInteger(panel, control, value);
}

int GetCtrlVal(int panel, int control, short* value) {
    return GetInteger(panel, control, value);
}

// Controls with text give it as shown. The others, such as sliders, progress bars and buttons, are
// read as a number and formatted, and `*value` is written only on success.
int GetCtrlVal(int panel, int control, std::string* value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        QString text;
        if (!GetText(w, &text)) {
            double number = 0.0;
            const int rc = GetNumber(w, &number);
            if (rc < 0) return rc;
            text = NumberText(w, number, true);
        }
        *value = text.toStdString();
        return 0;
    });
}
