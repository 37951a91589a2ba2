// The editable combo box with a history list (the IP-address field of the Connect popup).
#include "platform/combobox.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>

#include "platform/ui.h"
#include "platform/ui/callbacks.h"
#include "platform/ui/panel_registry.h"

using lt::platform::WithControl;

namespace {

// A text control becomes an editable combo box in its place, with its name, callback
// and geometry.
QComboBox* ReplaceLineEdit(int panel, int control, QLineEdit* edit) {
    auto* combo = new QComboBox(edit->parentWidget());
    combo->setEditable(true);
    // Enter in the field must not add the typed text to the list; items change only through the
    // functions below.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(edit->objectName());
    combo->setProperty("callback", edit->property("callback"));
    combo->setGeometry(edit->geometry());
    combo->setEditText(edit->text());
    // A child added to a shown parent starts hidden, so this call is needed. isHidden() is read
    // instead of isVisible() because on a panel not shown yet isVisible() is false, and copying
    // that would keep the combo hidden.
    combo->setVisible(!edit->isHidden());
    combo->setEnabled(edit->isEnabled());
    // replaceWidget hands back the edit's old layout item, which the caller owns, or null when the
    // layout does not hold the edit.
    if (QLayout* layout = edit->parentWidget() ? edit->parentWidget()->layout() : nullptr)
        delete layout->replaceWidget(edit, combo);
    // deleteLater lets a handler of the edit that is still running finish; hiding keeps the edit
    // from showing until then.
    edit->deleteLater();
    edit->hide();
    lt::platform::SetPanelControl(panel, control, combo);
    // Must follow setEditable: the inner line edit is hooked up only if it exists by now.
    if (!combo->property("callback").toString().isEmpty())
        lt::platform::ConnectControlEvents(combo);
    return combo;
}

// Runs op on an editable combo box with the combo's signals blocked and returns its result; any
// other control gives UIE_BAD_CONTROL.
template <typename Op>
int WithCombo(int panel, int control, Op op) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!combo || !combo->isEditable()) return UIE_BAD_CONTROL;
        const QSignalBlocker blocker(combo);
        return op(combo);
    });
}

}  // namespace

int NewComboBox(int panel, int control) {
    return WithControl(panel, control, [&](QWidget* w) -> int {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker blocker(combo);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            return 0;
        }
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit) return UIE_BAD_CONTROL;
        ReplaceLineEdit(panel, control, edit);
        return 0;
    });
}

int DiscardComboBox(int panel, int control) {
    return ComboBoxClear(panel, control);
}

int ComboBoxAddItem(int panel, int control, const std::string& text) {
    return WithCombo(panel, control, [&](QComboBox* combo) {
        const QString item = QString::fromStdString(text);
        const QString current = combo->currentText();
        // The match is exact and case-sensitive; an item already listed keeps its place. The first
        // item added to an empty list becomes current and overwrites the field, hence the saved
        // text.
        if (combo->findText(item) < 0) combo->addItem(item);
        combo->setEditText(current);
        return 0;
    });
}

// Moves or adds text to the top, then trims from the end; maxItems of 0 or less means no limit.
// With A, B, C and a limit of 3, pushing C gives C, A, B, and pushing D then gives D, C, A.
int ComboBoxPushFront(int panel, int control, const std::string& text, int maxItems) {
    return WithCombo(panel, control, [&](QComboBox* combo) {
        const QString item = QString::fromStdString(text);
        const QString current = combo->currentText();
        if (const int at = combo->findText(item); at >= 0) combo->removeItem(at);
        combo->insertItem(0, item);
        while (maxItems > 0 && combo->count() > maxItems) combo->removeItem(combo->count() - 1);
        combo->setEditText(current);
        return 0;
    });
}

// A control that is not an editable combo box gives an empty vector, the same as an empty list.
std::vector<std::string> ComboBoxItems(int panel, int control) {
    std::vector<std::string> items;
    WithCombo(panel, control, [&](QComboBox* combo) {
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
        return 0;
    });
    return items;
}

// Replaces the whole list in the given order; duplicates are kept, unlike in ComboBoxAddItem.
int ComboBoxSetItems(int panel, int control, const std::vector<std::string>& items) {
    return WithCombo(panel, control, [&](QComboBox* combo) {
        const QString current = combo->currentText();
        combo->clear();
        for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
        combo->setEditText(current);
        return 0;
    });
}

int ComboBoxClear(int panel, int control) {
    return WithCombo(panel, control, [&](QComboBox* combo) {
        const QString current = combo->currentText();
        combo->clear();
        combo->setEditText(current);
        return 0;
    });
}
