// User input on controls, mapped to the event numbers of the callbacks: mouse-down 3,
// commit 1, value changed 2, right click 5 (never a context menu), key press 7.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>

#include "platform/ui.h"
#include "platform/ui/callbacks.h"
#include "platform/ui/panel_registry.h"

namespace lt::platform {

namespace {

// A spin box whose value changes while this is set is being typed into.
constexpr const char* kTypingProperty = "lt_typing";
// Value of a spin box when Enter was pressed: Enter re-emits it unchanged.
constexpr const char* kEnterValueProperty = "lt_enter_value";
// Set on a spin box whose typed value was reported as changed but not committed yet.
constexpr const char* kDirtyProperty = "lt_dirty";
// Set when Enter was pressed in a line edit, so that the editingFinished after it commits even an
// unchanged text.
constexpr const char* kReturnProperty = "lt_return";
// Set while a commit of the control waits in the event queue.
constexpr const char* kCommitPendingProperty = "lt_commit_pending";

// An int fits a double exactly, so values from here can be compared with ==. Other kinds of spin
// box give 0.
double SpinValue(const QAbstractSpinBox* spin) {
    if (auto* box = qobject_cast<const QDoubleSpinBox*>(spin)) return box->value();
    if (auto* box = qobject_cast<const QSpinBox*>(spin)) return box->value();
    return 0.0;
}

// Sets a property for the handling of the current event only.
void SetForThisEvent(QWidget* widget, const char* name, const QVariant& value) {
    widget->setProperty(name, value);
    // The zero timer fires once control is back in the event loop, after the widget has handled
    // the event. With the widget as context it is dropped if the widget is destroyed first. `name`
    // is kept as a pointer, so it must be a constant that outlives the call.
    QTimer::singleShot(0, widget, [widget, name] { widget->setProperty(name, QVariant()); });
}

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys that step the value; a change they cause counts as a step, not as typing.
bool IsStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

// One instance serves all controls and their child widgets. Returning true swallows an event;
// false lets the widget handle it as usual.
class ControlEventFilter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ContextMenu:
                return true;
            case QEvent::MouseButtonPress:
            // The second press of a double click arrives as this type instead of MouseButtonPress,
            // so it sends no second EVENT_LEFT_CLICK from here.
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                return mouse(watched, static_cast<QMouseEvent*>(event));
            case QEvent::KeyPress:
                return key(watched, static_cast<QKeyEvent*>(event));
            default:
                return false;
        }
    }

  private:
    bool mouse(QObject* watched, QMouseEvent* event) {
        QWidget* control = ControlOf(watched);
        if (!control) return false;
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (event->button() == Qt::RightButton) {
            // The event goes out on the press only, but release and double click are swallowed as
            // well, so the widget never sees the right button.
            if (press) DeliverControlEvent(control, EVENT_RIGHT_CLICK);
            return true;
        }
        if (event->button() != Qt::LeftButton) return false;
        // An indicator ignores the left button; right clicks were handled above and still reach
        // its callback.
        if (control->property(kIndicatorProperty).toBool()) return true;
        // An unhandled press travels on to the parent widgets: count it once.
        const bool seen = event == lastPress_ && event->timestamp() == lastStamp_;
        // The address alone is not enough, since a later event may reuse it; the timestamp tells
        // them apart.
        lastPress_ = event;
        lastStamp_ = event->timestamp();
        // Buttons are left out because their pressed signal sends the mouse-down, see
        // ConnectSignals.
        if (press && !seen && !qobject_cast<QAbstractButton*>(control))
            DeliverControlEvent(control, EVENT_LEFT_CLICK);
        return false;
    }

    bool key(QObject* watched, QKeyEvent* event) {
        QWidget* control = ControlOf(watched);
        if (!control) return false;
        if (qobject_cast<QAbstractButton*>(control)) {
            if (control->property(kIndicatorProperty).toBool()) return true;
            DeliverControlEvent(control, EVENT_KEYPRESS);
            return false;
        }
        // The filter runs before the spin box handles the key, so the mark is in place when
        // valueChanged arrives in ConnectSpinBox.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            if (IsEnterKey(event->key()))
                SetForThisEvent(spin, kEnterValueProperty, SpinValue(spin));
            else if (!IsStepKey(event->key()))
                SetForThisEvent(spin, kTypingProperty, true);
        }
        return false;
    }

    // Kept for comparison only and never dereferenced: the event is gone once it has been handled.
    const QEvent* lastPress_ = nullptr;
    quint64 lastStamp_ = 0;
};

// Created on first use and never deleted, so it outlives the widgets it is installed on.
ControlEventFilter* Filter() {
    static ControlEventFilter* filter = new ControlEventFilter();
    return filter;
}

// Several signals may stand for one commit (Enter in an editable combo box): one event.
void ScheduleCommit(QWidget* control) {
    // Calls made before the timer fires are merged into the commit already waiting.
    if (control->property(kCommitPendingProperty).toBool()) return;
    control->setProperty(kCommitPendingProperty, true);
    QTimer::singleShot(0, control, [control] {
        // Cleared before delivery, so a commit caused by the callback itself is scheduled anew.
        control->setProperty(kCommitPendingProperty, false);
        DeliverControlEvent(control, EVENT_COMMIT);
    });
}

// A spin box's value changes by typing (commit follows on Enter or focus-out) or by a
// step (arrows, wheel, keys), which commits at once.
void ConnectSpinBox(QAbstractSpinBox* spin) {
    const auto changed = [spin] {
        const QVariant atEnter = spin->property(kEnterValueProperty);
        // Typing 12 reports the change and marks the box dirty. Enter then re-emits 12, equal to
        // the stored value, and is skipped here; editingFinished sends the one commit.
        if (atEnter.isValid() && atEnter.toDouble() == SpinValue(spin)) return;
        DeliverControlEvent(spin, EVENT_VAL_CHANGED);
        if (spin->property(kTypingProperty).toBool()) {
            spin->setProperty(kDirtyProperty, true);
        } else {
            // The step commits right here; a leftover mark would make editingFinished commit
            // again.
            spin->setProperty(kDirtyProperty, false);
            DeliverControlEvent(spin, EVENT_COMMIT);
        }
    };
    if (auto* box = qobject_cast<QSpinBox*>(spin))
        QObject::connect(box, &QSpinBox::valueChanged, box, changed);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(spin))
        QObject::connect(box, &QDoubleSpinBox::valueChanged, box, changed);
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, [spin] {
        // editingFinished also comes when the focus leaves, so without a typed change nothing is
        // sent. The mark is cleared before delivery in case the callback moves the focus and
        // raises the signal again.
        if (!spin->property(kDirtyProperty).toBool()) return;
        spin->setProperty(kDirtyProperty, false);
        DeliverControlEvent(spin, EVENT_COMMIT);
    });
}

// Enter commits; leaving the field commits only an edited text.
void ConnectLineEdit(QLineEdit* edit, QWidget* control) {
    // returnPressed is emitted before editingFinished, which reads this mark.
    QObject::connect(edit, &QLineEdit::returnPressed, control,
                     [edit] { edit->setProperty(kReturnProperty, true); });
    QObject::connect(edit, &QLineEdit::editingFinished, control, [edit, control] {
        const bool commit = edit->isModified() || edit->property(kReturnProperty).toBool();
        edit->setProperty(kReturnProperty, false);
        // Otherwise leaving the field after Enter would commit the same text a second time.
        edit->setModified(false);
        if (commit) ScheduleCommit(control);
    });
}

void ConnectSignals(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(button, &QAbstractButton::pressed, button,
                         [button] { DeliverControlEvent(button, EVENT_LEFT_CLICK); });
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button] { DeliverControlEvent(button, EVENT_COMMIT); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            // Enter can raise both activated and the line edit's signals, so both go through
            // ScheduleCommit. A combo box that is not editable has one source and commits
            // directly.
            QObject::connect(combo, &QComboBox::activated, combo,
                             [combo] { ScheduleCommit(combo); });
            if (combo->lineEdit()) ConnectLineEdit(combo->lineEdit(), combo);
        } else {
            QObject::connect(combo, &QComboBox::activated, combo,
                             [combo] { DeliverControlEvent(combo, EVENT_COMMIT); });
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        ConnectSpinBox(spin);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider] {
            DeliverControlEvent(slider, EVENT_VAL_CHANGED);
            // During a drag only value changes are sent and the release commits: dragging from 10
            // to 12 may give changes at 11 and 12, then one commit. Keys and the wheel commit at
            // once. setValue from code emits this signal too unless signals are blocked.
            if (!slider->isSliderDown()) DeliverControlEvent(slider, EVENT_COMMIT);
        });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider,
                         [slider] { DeliverControlEvent(slider, EVENT_COMMIT); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        ConnectLineEdit(edit, edit);
    }
}

}  // namespace

void ConnectControlEvents(QWidget* control) {
    // A second call would connect the signals twice and double the events.
    if (control->property("lt_connected").toBool()) return;
    control->setProperty("lt_connected", true);
    ConnectSignals(control);
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    control->installEventFilter(Filter());
    // The line edit inside a spin box or combo box receives the mouse and keys itself, so it needs
    // the filter too. Children created after this call are not covered.
    for (QWidget* child : control->findChildren<QWidget*>()) {
        child->setContextMenuPolicy(Qt::PreventContextMenu);
        child->installEventFilter(Filter());
    }
}

}  // namespace lt::platform
