// The panel handles of the running program and the control ids of the panel resource,
// both taken from the resource's include file.
#include "app/panels/T-VEK-LT-RevazA314.h"
#include "platform/control_ids.h"

int panelMain = -1;
int panelPara1 = -1;
int panelPara2 = -1;
int panelRecorder = -1;
int panelCalib = -1;
int panelConnect = -1;

#define LT_ID_AND_NAME(PANEL, Name, Kind) {PANEL##_##Name, #Name},
#define LT_REGISTER_PANEL(PANEL, LIST) RegisterControlIds(PANEL, {LIST(LT_ID_AND_NAME)});

void RegisterPanelControlIds() {
    LT_PANELS(LT_REGISTER_PANEL)
}
