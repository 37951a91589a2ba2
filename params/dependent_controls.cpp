#include "params/dependent_controls.h"

#include <initializer_list>

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

constexpr int kIpFieldColour = 0xE0E0E0;

void ShowOnMain(std::initializer_list<int> controls, bool visible) {
    for (int control : controls)
        SetCtrlAttribute(panelMain, control, ATTR_VISIBLE, visible ? 1 : 0);
}

int RingValue(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

// The trigger mode Para2 shows. Para2 is built once the window is on screen; until then, the
// one of the blocks shown, else its start value (continuous).
int TriggerModeShown() {
    if (panelPara2 > 0) return RingValue(panelPara2, PARA2_DROPtrigmode);
    uint16_t mode = 0;
    ShownPara0Word(para0::kTriggerMode, &mode);
    return mode;
}

}  // namespace

void ApplyPowerMode(uint16_t powerMode) {
    SetCtrlAttribute(panelPara2, PARA2_SLIDEpower, ATTR_DIMMED, powerMode == 1 ? 1 : 0);
}

void SetToleranceEditsDimmed(bool dimmed) {
    for (int control : {PARA1_NEDITToleranceUP, PARA1_NEDITToleranceLO})
        SetCtrlAttribute(panelPara1, control, ATTR_DIMMED, dimmed ? 1 : 0);
}

void ApplyHardwareMode(uint16_t hardwareMode) {
    SetToleranceEditsDimmed(hardwareMode == 1 || hardwareMode == 3);
}

void ApplyAnalogOutMode(uint16_t analogOutMode) {
    const int visible = analogOutMode > 0 ? 1 : 0;
    for (int control :
         {MAIN_AnalogIndicator, MAIN_MaxIndicator, MAIN_MinIndicator, MAIN_ButtonReset})
        SetCtrlAttribute(panelMain, control, ATTR_VISIBLE, visible);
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

    const bool triggerBuffer = TriggerModeShown() >= 3;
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
