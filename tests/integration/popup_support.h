// Clicks and read-backs for the Connect popup, sub-panel and help tests.
#pragma once

#include <QTest>
#include <QWidget>
#include <string>

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/ui/qt_access.h"

namespace lt::testing {

// A left click as the user makes it: mouse-down (event 3), then the commit (event 1).
inline void Click(int panel, int control) {
    QTest::mouseClick(CtrlWidget(panel, control), Qt::LeftButton);
}

inline void RightClick(int panel, int control) {
    QTest::mouseClick(CtrlWidget(panel, control), Qt::RightButton);
}

// The user picks a value in a ring (the runtime gives the commit).
inline void Choose(int panel, int control, int value) {
    SetCtrlVal(panel, control, value);
    if (CtrlCallbackPtr fn =
            FindCallback(CtrlWidget(panel, control)->property("callback").toString().toStdString()))
        fn(panel, control, EVENT_COMMIT);
}

inline bool PanelShown(int panel) {
    int visible = 0;
    GetPanelAttribute(panel, ATTR_PANEL_VISIBLE, &visible);
    return visible != 0;
}

inline bool Shown(int panel, int control) {
    int visible = 0;
    GetCtrlAttribute(panel, control, ATTR_VISIBLE, &visible);
    return visible != 0;
}

}  // namespace lt::testing
