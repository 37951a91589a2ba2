/*
 * Finds a panel's window and attaches a mark that reports its first paint; the window owns the
 * mark.
 */
#include "platform/first_paint.h"

#include <QWidget>

#include "platform/ui.h"
#include "platform/ui/first_paint_mark.h"
#include "platform/ui/panel_registry.h"

int ReportFirstPaint(int panel) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    new lt::platform::FirstPaintMark(p->root->window());
    return 0;
}
