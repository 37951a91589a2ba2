/*
 * Fits a text into a control by cutting out its middle, and keeps the whole text in the tooltip.
 * The cut is measured once, with the font and width at the time of the call; a later resize does
 * not redo it.
 */
#include "platform/elided_text.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui.h"
#include "platform/ui/panel_registry.h"

namespace {

// Room for text inside the control: its frame and the text's own margins taken off.
int TextWidth(const QWidget* w) {
    int width = w->contentsRect().width();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w))
        width -= 2 * static_cast<int>(box->document()->documentMargin()) + 2;
    // A control narrower than its margins counts as having no room.
    return std::max(width, 0);
}

}  // namespace

int SetCtrlElidedText(int panel, int control, const std::string& text) {
    const QString whole = QString::fromStdString(text);
    QString shown;
    const int error = lt::platform::WithControl(panel, control, [&](QWidget* w) {
        shown = QFontMetrics(w->font()).elidedText(whole, Qt::ElideMiddle, TextWidth(w));
        w->setToolTip(whole);
        return 0;
    });
    // After an error `shown` may never have been filled in.
    if (error < 0) return error;
    return SetCtrlVal(panel, control, shown.toStdString());
}
