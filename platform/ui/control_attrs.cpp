// Control attributes: dimming, visibility, geometry, colours, font, label, numeric range
// and precision, indicator mode, and the graph attributes.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>

#include "platform/control_rules.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui.h"
#include "platform/ui/colors.h"
#include "platform/ui/control_style.h"
#include "platform/ui/numeric_display.h"
#include "platform/ui/panel_registry.h"

using lt::platform::StyleSlot;

using lt::platform::WithControl;

namespace {

// Tells the five style attributes from the rest. On false `slot` is left unset, and the callers go
// on to the other kinds of attribute.
bool StyleSlotOf(int attribute, StyleSlot* slot) {
    switch (attribute) {
        case ATTR_TEXT_COLOR:
            *slot = StyleSlot::Text;
            return true;
        case ATTR_TEXT_BGCOLOR:
            *slot = StyleSlot::TextBg;
            return true;
        case ATTR_FRAME_COLOR:
            *slot = StyleSlot::Frame;
            return true;
        case ATTR_TEXT_BOLD:
            *slot = StyleSlot::Bold;
            return true;
        case ATTR_TEXT_POINT_SIZE:
            *slot = StyleSlot::PointSize;
            return true;
        default:
            return false;
    }
}

// What the widget shows before the logic sets a style value.
int DefaultStyleValue(const QWidget* w, StyleSlot slot) {
    const QPalette& palette = w->palette();
    switch (slot) {
        case StyleSlot::Text:
            // The role is asked of the widget because kinds differ in it: a button draws its text
            // in another palette role than a plain label does.
            return lt::platform::RgbFromColor(palette.color(w->foregroundRole()));
        case StyleSlot::TextBg:
        case StyleSlot::Frame:
            // Both background slots give the same colour until the logic sets them. A fully
            // transparent palette colour comes back as VAL_TRANSPARENT.
            return lt::platform::RgbFromColor(palette.color(w->backgroundRole()));
        case StyleSlot::Bold:
            return w->font().bold() ? 1 : 0;
        case StyleSlot::PointSize:  // in pixels, as the logic sets it
            // QFontInfo gives the size of the font really in use. QFont::pixelSize() would be -1
            // for a font whose size was set in points.
            return QFontInfo(w->font()).pixelSize();
    }
    return 0;
}

void SetIndicatorMode(QWidget* w, bool indicator) {
    // The property is set on every kind of control, since it is what ATTR_CTRL_MODE reads back.
    // Only line edits, spin boxes and text boxes also become read-only below.
    w->setProperty(lt::platform::kIndicatorProperty, indicator);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(indicator);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->setReadOnly(indicator);
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->setReadOnly(indicator);
}

// Numeric range and step; false for controls without one.
bool SetRange(QWidget* w, int attribute, double v) {
    // Qt moves the value into a new range and signals the change: raising a minimum to 10 while
    // the value is 5 makes it 10. The blocker keeps that from reaching listeners as if the user
    // had changed the value.
    const QSignalBlocker blocker(w);
    if (auto* display = qobject_cast<NumericDisplay*>(w)) {
        if (attribute == ATTR_MIN_VALUE) display->setMinimum(v);
        if (attribute == ATTR_MAX_VALUE) display->setMaximum(v);
        // A display has no step, so the step attribute is refused, which the callers turn into
        // UIE_BAD_ATTRIBUTE.
        return attribute != ATTR_INCR_VALUE;
    }
    // Handled before the rounding below, so that limits and steps such as 0.25 keep their
    // fraction.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
        if (attribute == ATTR_MIN_VALUE) box->setMinimum(v);
        if (attribute == ATTR_MAX_VALUE) box->setMaximum(v);
        if (attribute == ATTR_INCR_VALUE) box->setSingleStep(v);
        return true;
    }
    // The remaining kinds hold whole numbers, so they share one rounded value.
    const int n = lt::platform::RoundedTo(v);
    if (auto* box = qobject_cast<QSpinBox*>(w)) {
        if (attribute == ATTR_MIN_VALUE) box->setMinimum(n);
        if (attribute == ATTR_MAX_VALUE) box->setMaximum(n);
        if (attribute == ATTR_INCR_VALUE) box->setSingleStep(n);
        return true;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        if (attribute == ATTR_MIN_VALUE) slider->setMinimum(n);
        if (attribute == ATTR_MAX_VALUE) slider->setMaximum(n);
        if (attribute == ATTR_INCR_VALUE) slider->setSingleStep(n);
        return true;
    }
    if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        if (attribute == ATTR_MIN_VALUE) bar->setMinimum(n);
        if (attribute == ATTR_MAX_VALUE) bar->setMaximum(n);
        // A progress bar has limits but no step, as with the display above.
        return attribute != ATTR_INCR_VALUE;
    }
    return false;
}

// Call it only with a range attribute: the last arm of each choice takes whatever is left, so
// another attribute would yield a step or a maximum. On false `v` is not written. The value comes
// from the widget itself, so an integer control gives back the rounded limit that SetRange stored.
bool GetRange(const QWidget* w, int attribute, double* v) {
    if (auto* display = qobject_cast<const NumericDisplay*>(w)) {
        if (attribute == ATTR_INCR_VALUE) return false;
        *v = attribute == ATTR_MIN_VALUE ? display->minimum() : display->maximum();
    } else if (auto* box = qobject_cast<const QDoubleSpinBox*>(w)) {
        *v = attribute == ATTR_MIN_VALUE   ? box->minimum()
             : attribute == ATTR_MAX_VALUE ? box->maximum()
                                           : box->singleStep();
    } else if (auto* box = qobject_cast<const QSpinBox*>(w)) {
        *v = attribute == ATTR_MIN_VALUE   ? box->minimum()
             : attribute == ATTR_MAX_VALUE ? box->maximum()
                                           : box->singleStep();
    } else if (auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
        *v = attribute == ATTR_MIN_VALUE   ? slider->minimum()
             : attribute == ATTR_MAX_VALUE ? slider->maximum()
                                           : slider->singleStep();
    } else if (auto* bar = qobject_cast<const QProgressBar*>(w)) {
        if (attribute == ATTR_INCR_VALUE) return false;
        *v = attribute == ATTR_MIN_VALUE ? bar->minimum() : bar->maximum();
    } else {
        return false;
    }
    return true;
}

// A control's label (a QLabel whose buddy it is) comes and goes, and dims, with it.
template <typename Apply>
void WithLabels(QWidget* w, Apply apply) {
    apply(w);
    if (QWidget* parent = w->parentWidget()) {
        // Only labels that are direct children of the same parent are looked at; a buddy label
        // placed elsewhere in the panel doesn't follow the control. A control without a parent is
        // changed alone.
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == w) apply(label);
    }
}

void SetVisibleWithLabel(QWidget* w, bool visible) {
    WithLabels(w, [visible](QWidget* x) { x->setVisible(visible); });
}

void SetEnabledWithLabel(QWidget* w, bool enabled) {
    WithLabels(w, [enabled](QWidget* x) { x->setEnabled(enabled); });
}

// Controls stack in their parent's child order, the last in front.
int ZPlanePosition(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    // Without a parent there are no siblings to be behind.
    if (!parent) return 0;
    int above = 0;
    bool after = false;
    // Counts the sibling widgets that come after `w`. With children A, w, B, C the result is 2,
    // and for the last child it is 0. Labels count as well, being widgets; children that aren't
    // widgets, such as layouts, don't.
    for (const QObject* o : parent->children()) {
        if (o == w)
            after = true;
        else if (after && o->isWidgetType())
            ++above;
    }
    return above;
}

// Guards SetRange and GetRange, which rely on getting one of these three attributes.
bool IsRangeAttribute(int attribute) {
    return attribute == ATTR_MIN_VALUE || attribute == ATTR_MAX_VALUE ||
           attribute == ATTR_INCR_VALUE;
}

int SetIntAttribute(QWidget* w, int attribute, int value) {
    // A graph is asked first, so it can take an attribute in its own way. What it doesn't accept
    // goes on through style, range and the common attributes, in that order; the getter below asks
    // in the same order.
    if (auto* graph = qobject_cast<GraphControl*>(w);
        graph && graph->setAttribute(attribute, value))
        return 0;
    StyleSlot slot;
    if (StyleSlotOf(attribute, &slot)) {
        lt::platform::SetStyleValue(w, slot, value);
        return 0;
    }
    // A control without a range, or without a step, gives UIE_BAD_ATTRIBUTE here.
    if (IsRangeAttribute(attribute)) return SetRange(w, attribute, value) ? 0 : UIE_BAD_ATTRIBUTE;
    // Changing the precision can change the value too: 1.26 shown with one decimal becomes 1.3 in
    // a QDoubleSpinBox, which would signal it. Only the signals of `w` are held back, not those of
    // its label.
    const QSignalBlocker blocker(w);
    // Read before any change, because a move needs both coordinates: setting the top passes the
    // old left on, and the other way round.
    const QRect rect = lt::platform::RectInPanel(w);
    switch (attribute) {
        case ATTR_DIMMED:
            SetEnabledWithLabel(w, value == 0);
            return 0;
        case ATTR_VISIBLE:
            SetVisibleWithLabel(w, value != 0);
            return 0;
        case ATTR_ZPLANE_POSITION:
            // Only the two ends of the stack can be set: 0 brings the control to the front and any
            // other number sends it to the back. Reading the attribute gives the true position, so
            // after setting 1 among five sibling widgets it reads 4.
            if (value == 0)
                w->raise();
            else
                w->lower();
            return 0;
        case ATTR_TOP:
            lt::platform::MoveInPanel(w, value, rect.left());
            return 0;
        case ATTR_LEFT:
            lt::platform::MoveInPanel(w, rect.top(), value);
            return 0;
        case ATTR_WIDTH:
            // Only the control itself is resized. Its label follows it in visibility and dimming,
            // but not in size or position.
            w->resize(value, w->height());
            return 0;
        case ATTR_HEIGHT:
            w->resize(w->width(), value);
            return 0;
        case ATTR_PRECISION:
            // Kept as a property for controls without decimals of their own, where the getter
            // falls back to it.
            w->setProperty("precision", value);
            if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) box->setDecimals(value);
            if (auto* display = qobject_cast<NumericDisplay*>(w)) display->setDecimals(value);
            return 0;
        case ATTR_CTRL_MODE:
            // Any value other than VAL_INDICATOR makes the control hot.
            SetIndicatorMode(w, value == VAL_INDICATOR);
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int GetIntAttribute(const QWidget* w, int attribute, int* value) {
    if (auto* graph = qobject_cast<const GraphControl*>(w);
        graph && graph->attribute(attribute, value))
        return 0;
    StyleSlot slot;
    if (StyleSlotOf(attribute, &slot)) {
        // A value set by the logic comes first; only when there is none is the widget's own look
        // read from its palette or font.
        if (!lt::platform::StyleValue(w, slot, value)) *value = DefaultStyleValue(w, slot);
        return 0;
    }
    const QRect rect = lt::platform::RectInPanel(w);
    switch (attribute) {
        // WA_ForceDisabled is set only when this widget itself was disabled. isEnabled() would
        // also be false because of a disabled parent and would report the control as dimmed.
        case ATTR_DIMMED:
            *value = w->testAttribute(Qt::WA_ForceDisabled) ? 1 : 0;
            return 0;
        // isHidden() speaks of the control itself. isVisible() would be false for each control of
        // a panel that isn't on the screen yet.
        case ATTR_VISIBLE:
            *value = w->isHidden() ? 0 : 1;
            return 0;
        case ATTR_TOP:
            *value = rect.top();
            return 0;
        case ATTR_LEFT:
            *value = rect.left();
            return 0;
        case ATTR_WIDTH:
            *value = rect.width();
            return 0;
        case ATTR_HEIGHT:
            *value = rect.height();
            return 0;
        case ATTR_PRECISION:
            // Controls with decimals report what they really use, which also covers a precision
            // not set through this attribute. For others the stored property is read, and it gives
            // 0 when none was set.
            if (auto* box = qobject_cast<const QDoubleSpinBox*>(w))
                *value = box->decimals();
            else if (auto* display = qobject_cast<const NumericDisplay*>(w))
                *value = display->decimals();
            else
                *value = w->property("precision").toInt();
            return 0;
        case ATTR_CTRL_MODE:
            *value =
                w->property(lt::platform::kIndicatorProperty).toBool() ? VAL_INDICATOR : VAL_HOT;
            return 0;
        case ATTR_ZPLANE_POSITION:
            *value = ZPlanePosition(w);
            return 0;
        default:
            break;
    }
    double v = 0.0;
    // Range attributes aren't in the switch because not every control has them. A fractional limit
    // is rounded here; the double overload of GetCtrlAttribute returns it whole.
    if (IsRangeAttribute(attribute) && GetRange(w, attribute, &v)) {
        *value = lt::platform::RoundedTo(v);
        return 0;
    }
    return UIE_BAD_ATTRIBUTE;
}

// Buttons, labels and group boxes show their label; other controls keep it.
void SetLabel(QWidget* w, const QString& text) {
    // Stored for every kind, so a control that can't show a label itself, such as a spin box, can
    // still return it. The separate QLabel beside such a control is not changed.
    w->setProperty("lt_label", text);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
}

// Reads the shown text where there is one, so a text changed by other means than SetLabel is
// returned as it stands now. The stored property answers only for the other kinds.
QString Label(const QWidget* w) {
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return w->property("lt_label").toString();
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    return WithControl(panel, control,
                       [&](QWidget* w) { return SetIntAttribute(w, attribute, value); });
}

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        // Range attributes branch off before the rounding; as an int, a step of 0.25 would lose
        // its fraction even on a control that can hold it. All other attributes are whole numbers
        // and share the int path.
        if (IsRangeAttribute(attribute))
            return SetRange(w, attribute, value) ? 0 : UIE_BAD_ATTRIBUTE;
        return SetIntAttribute(w, attribute, lt::platform::RoundedTo(value));
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        const QString text = QString::fromStdString(value);
        // As with the int attributes, a graph gets the text first and the general cases follow for
        // what it doesn't take.
        if (auto* graph = qobject_cast<GraphControl*>(w);
            graph && graph->setAttribute(attribute, text))
            return 0;
        if (attribute == ATTR_TOOLTIP_TEXT) {
            w->setToolTip(text);
            return 0;
        }
        // Only a NumericDisplay has a mark. For other controls the attribute falls through to the
        // label test and ends as UIE_BAD_ATTRIBUTE.
        if (auto* display = qobject_cast<NumericDisplay*>(w);
            display && attribute == ATTR_MARK_TEXT) {
            display->setMark(text);
            return 0;
        }
        if (attribute != ATTR_LABEL_TEXT) return UIE_BAD_ATTRIBUTE;
        SetLabel(w, text);
        return 0;
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    return WithControl(panel, control,
                       [&](QWidget* w) { return GetIntAttribute(w, attribute, value); });
}

int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        // Read directly from the widget, so that limits keep their fraction instead of passing
        // through the rounding of GetIntAttribute.
        if (IsRangeAttribute(attribute))
            return GetRange(w, attribute, value) ? 0 : UIE_BAD_ATTRIBUTE;
        int v = 0;
        const int rc = GetIntAttribute(w, attribute, &v);
        // The caller's variable is written only on success, so on an error it keeps what it held.
        if (rc == 0) *value = v;
        return rc;
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        QString text;
        // The graph writes into a local QString, and `value` is assigned only when the graph knew
        // the attribute.
        if (auto* graph = qobject_cast<GraphControl*>(w);
            graph && graph->attribute(attribute, &text)) {
            *value = text.toStdString();
            return 0;
        }
        if (attribute == ATTR_TOOLTIP_TEXT) {
            *value = w->toolTip().toStdString();
            return 0;
        }
        if (auto* display = qobject_cast<NumericDisplay*>(w);
            display && attribute == ATTR_MARK_TEXT) {
            *value = display->mark().toStdString();
            return 0;
        }
        // Numeric attributes asked for as a string end here, unless a graph answered them; they
        // are not converted to text.
        if (attribute != ATTR_LABEL_TEXT) return UIE_BAD_ATTRIBUTE;
        *value = Label(w).toStdString();
        return 0;
    });
}

int GetCtrlBoundingRect(int panel, int control, int* top, int* left, int* height, int* width) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        const QRect rect = lt::platform::RectInPanel(w);
        // Each output may be null when the caller doesn't need it. Mind the order of the
        // parameters: height comes before width, as top comes before left.
        if (top) *top = rect.top();
        if (left) *left = rect.left();
        if (height) *height = rect.height();
        if (width) *width = rect.width();
        return 0;
    });
}
