// Sub-panel toggles: one sub-panel shows at a time.
#include "app/subpanels.h"

#include "app/statistics_view.h"

#include <initializer_list>

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

struct SubPanelToggle {
    int toggle;  // control on the main panel
    int* panel;
    void (*shown)() = nullptr;  // brings what the sub-panel shows up to date
};

const SubPanelToggle kToggles[] = {
    {MAIN_TOGGBTN_Para1, &panelPara1},
    {MAIN_TOGGBTN_Para2, &panelPara2},
    {MAIN_TOGGBTN_Recorder, &panelRecorder},
    {MAIN_TOGGBTN_Calib, &panelCalib},
    {MAIN_TOGGBTN_Stats, &panelStats, [] { ShowStatisticsView(); }},
};

int SelectSubPanel(const SubPanelToggle& chosen, int event) {
    if (event == EVENT_LEFT_CLICK) {
        for (const auto& t : kToggles)
            if (t.toggle != chosen.toggle) SetCtrlVal(panelMain, t.toggle, 0);
    } else if (event == EVENT_COMMIT) {
        int top = 0, left = 0;
        GetPanelAttribute(*chosen.panel, ATTR_PANEL_TOP, &top);
        GetPanelAttribute(*chosen.panel, ATTR_PANEL_LEFT, &left);
        SetPanelPos(*chosen.panel, top, left);
        // A second click on the toggle that is on leaves it on.
        SetCtrlVal(panelMain, chosen.toggle, 1);
        for (const auto& t : kToggles)
            if (t.toggle != chosen.toggle) HidePanel(*t.panel);
        DisplayPanel(*chosen.panel);
        if (chosen.shown) chosen.shown();
        // The Connect popup, while open, stays above the sub-panels.
        int popupShown = 0;
        GetPanelAttribute(panelConnect, ATTR_PANEL_VISIBLE, &popupShown);
        if (popupShown) DisplayPanel(panelConnect);
    }
    return 0;
}

}  // namespace

void ShowSubPanel(int toggle) {
    for (const auto& t : kToggles) {
        if (t.toggle != toggle) continue;
        SelectSubPanel(t, EVENT_LEFT_CLICK);
        SelectSubPanel(t, EVENT_COMMIT);
    }
}

int CC_TOGGBTN_Para1(int, int, int event) {
    return SelectSubPanel(kToggles[0], event);
}

int CC_TOGGBTN_Para2(int, int, int event) {
    return SelectSubPanel(kToggles[1], event);
}

int CC_TOGGBTN_Recorder(int, int, int event) {
    return SelectSubPanel(kToggles[2], event);
}

int CC_TOGGBTN_Calib(int, int, int event) {
    return SelectSubPanel(kToggles[3], event);
}

int CC_TOGGBTN_Stats(int, int, int event) {
    return SelectSubPanel(kToggles[4], event);
}
