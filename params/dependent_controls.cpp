#include "params/dependent_controls.h"

#include "app/panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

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
