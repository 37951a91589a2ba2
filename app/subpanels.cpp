// Sub-panel toggles, the help boxes' home position and the controls that follow others.
#include "app/subpanels.h"

#include <initializer_list>

#include "app/panels/T-VEK-LT-RevazA314.h"
#include "link/link_state.h"
#include "platform/runtime.h"

namespace {

struct SubPanelToggle {
    int toggle;  // control on the main panel
    int* panel;
};

const SubPanelToggle kToggles[] = {
    {MAIN_TOGGBTN_Para1, &panelPara1},
    {MAIN_TOGGBTN_Para2, &panelPara2},
    {MAIN_TOGGBTN_Recorder, &panelRecorder},
    {MAIN_TOGGBTN_Calib, &panelCalib},
};

constexpr int kHelpBoxTop = 110;
constexpr int kHelpBoxLeft = 10;
constexpr int kIpFieldColour = 0xE0E0E0;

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
        // The Connect popup, while open, stays above the sub-panels.
        int popupShown = 0;
        GetPanelAttribute(panelConnect, ATTR_PANEL_VISIBLE, &popupShown);
        if (popupShown) DisplayPanel(panelConnect);
    }
    return 0;
}

void ShowOnMain(std::initializer_list<int> controls, bool visible) {
    for (int control : controls)
        SetCtrlAttribute(panelMain, control, ATTR_VISIBLE, visible ? 1 : 0);
}

int RingValue(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

}  // namespace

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

void RefreshDependentControls() {
    const auto hardwareMode = static_cast<uint16_t>(RingValue(panelPara1, PARA1_DROPhardware));
    if (hardwareMode == 1 || hardwareMode == 3) {
        if (sensorClass == 1 || sensorClass == 2) {
            SetCtrlAttribute(panelPara1, PARA1_NEDITToleranceUP, ATTR_DIMMED, 1);
            SetCtrlAttribute(panelPara1, PARA1_NEDITToleranceLO, ATTR_DIMMED, 1);
        }
    } else {
        SetCtrlAttribute(panelPara1, PARA1_NEDITToleranceUP, ATTR_DIMMED, 0);
        SetCtrlAttribute(panelPara1, PARA1_NEDITToleranceLO, ATTR_DIMMED, 0);
    }

    const bool fixedPower = RingValue(panelPara2, PARA2_DROPpowermode) == 1;
    SetCtrlAttribute(panelPara2, PARA2_SLIDEpower, ATTR_DIMMED, fixedPower ? 1 : 0);

    const bool analogOut = RingValue(panelPara1, PARA1_DROPanaMode) != 0;
    ShowOnMain({MAIN_AnalogIndicator, MAIN_MaxIndicator, MAIN_MinIndicator, MAIN_ButtonReset},
               analogOut);

    const bool triggerBuffer = RingValue(panelPara2, PARA2_DROPtrigmode) >= 3;
    ShowOnMain({MAIN_BTNData}, triggerBuffer);
    SetCtrlAttribute(panelPara2, PARA2_NUMTriggThreshold, ATTR_DIMMED, triggerBuffer ? 0 : 1);

    RefreshHelpBoxes();

    // Making a combo box of one is harmless: its list stays.
    NewComboBox(panelConnect, CONNECT_EDITIpAdress);
    SetCtrlAttribute(panelConnect, CONNECT_EDITIpAdress, ATTR_TEXT_BGCOLOR, kIpFieldColour);
    // Hidden, unless the popup shows the TCP group (a bridge that did not answer at
    // start-up opens the popup with it).
    const bool tcp = RingValue(panelConnect, CONNECT_DROPCommType) == 1;
    SetCtrlAttribute(panelConnect, CONNECT_EDITIpAdress, ATTR_VISIBLE, tcp ? 1 : 0);
}

void RefreshHelpBoxes() {
    for (int box : {MAIN_HelpBox1, MAIN_HelpBox2}) {
        SetCtrlAttribute(panelMain, box, ATTR_LEFT, kHelpBoxLeft);
        SetCtrlAttribute(panelMain, box, ATTR_TOP, kHelpBoxTop);
        SetCtrlAttribute(panelMain, box, ATTR_VISIBLE, 0);
    }
    ResetTextBox(panelMain, MAIN_HelpBox1, "HELPTEXT1");
    ResetTextBox(panelMain, MAIN_HelpBox2, "HELPTEXT2");
}
