// Ring items and text-box lines.
#include <QComboBox>
#include <QPlainTextEdit>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

using lt::platform::WithControl;

// An index equal to the item count appends. With 3 items, index 2 replaces the last, 3 adds a
// fourth and 4 gives UIE_BAD_ATTRIBUTE.
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* ring = qobject_cast<QComboBox*>(w);
        if (!ring) return UIE_BAD_CONTROL;
        if (index < 0 || index > ring->count()) return UIE_BAD_ATTRIBUTE;
        // The first item added to an empty combo box becomes current, which would signal a
        // selection change the user never made.
        const QSignalBlocker blocker(ring);
        const QString text = QString::fromStdString(label);
        if (index == ring->count()) {
            ring->addItem(text, value);
        } else {
            ring->setItemText(index, text);
            ring->setItemData(index, value);
        }
        return 0;
    });
}

int GetNumListItems(int panel, int control, int* count) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* ring = qobject_cast<QComboBox*>(w);
        if (!ring) return UIE_BAD_CONTROL;
        *count = ring->count();
        return 0;
    });
}

// The first match wins when values repeat, and *index is left untouched when none is found. An
// item without integer data reads as 0, so it matches a search for 0.
int GetIndexFromValue(int panel, int control, int* index, int value) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* ring = qobject_cast<QComboBox*>(w);
        if (!ring) return UIE_BAD_CONTROL;
        for (int i = 0; i < ring->count(); ++i) {
            if (ring->itemData(i).toInt() != value) continue;
            *index = i;
            return 0;
        }
        return UIE_VALUE_NOT_IN_LIST;
    });
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* ring = qobject_cast<QComboBox*>(w);
        if (!ring) return UIE_BAD_CONTROL;
        // Here the count itself is out of range, unlike in ReplaceListItem, as there is no item to
        // read.
        if (index < 0 || index >= ring->count()) return UIE_BAD_ATTRIBUTE;
        *label = ring->itemText(index).toStdString();
        return 0;
    });
}

int ResetTextBox(int panel, int control, const std::string& text) {
    return SetCtrlVal(panel, control, text);
}

int ReplaceTextBoxLine(int panel, int control, int line, const std::string& text) {
    if (line < 0) return UIE_BAD_ATTRIBUTE;
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* box = qobject_cast<QPlainTextEdit*>(w);
        if (!box) return UIE_BAD_CONTROL;
        QStringList lines = box->toPlainText().split('\n');
        if (box->toPlainText().isEmpty()) lines.clear();
        while (lines.size() <= line) lines.append(QString());
        lines[line] = QString::fromStdString(text);
        // Setting the whole text also resets the cursor and the undo history; the blocker keeps
        // the box's textChanged from firing.
        const QSignalBlocker blocker(box);
        box->setPlainText(lines.join('\n'));
        return 0;
    });
}
