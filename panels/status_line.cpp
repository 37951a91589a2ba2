/*
 * Keeps the latest status text and writes it to the panels already loaded, skipping a panel whose
 * handle is not positive.
 */
#include "panels/status_line.h"

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/ui.h"

std::string statusText;

void ShowStatus(bool alsoPopup) {
    if (panelMain > 0) SetCtrlVal(panelMain, MAIN_StatusLine, statusText);
    if (alsoPopup && panelConnect > 0) SetCtrlVal(panelConnect, CONNECT_PopupStatusBox, statusText);
}

void SetStatus(const std::string& text, bool alsoPopup) {
    statusText = text;
    ShowStatus(alsoPopup);
}
