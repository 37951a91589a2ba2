// The control ids of the panel resource, taken from the resource's include file.
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/control_ids.h"

#define LT_ID_AND_NAME(PANEL, Name, Kind) {PANEL##_##Name, #Name},
#define LT_REGISTER_PANEL(PANEL, LIST) RegisterControlIds(PANEL, {LIST(LT_ID_AND_NAME)});

void RegisterPanelControlIds() {
    LT_PANELS(LT_REGISTER_PANEL)
}
