// Include file of the panel resource "T-VEK-LT-RevazA314.uir": panel resource ids,
// control ids and the panel handles of the running program.
//
// Every control is listed once, in the X-macro of its panel, as X(PANEL, Name, Kind):
//   PANEL  the panel prefix (MAIN, PARA1, PARA2, RECORDER, CALIB, CONNECT)
//   Name   the control's name = the widget's objectName in the .ui file
//   Kind   the widget kind the runtime expects (see platform/ui_kinds in ARCHITECTURE.md)
// The control id constant is PANEL_Name (MAIN_BTNRun). Ids count from 2 per panel.
#pragma once

// Panel resource ids.
enum { CALIB = 1, CONNECT = 2, MAIN = 3, PARA1 = 4, PARA2 = 5, RECORDER = 6 };

inline constexpr const char* kPanelResourceFile = "T-VEK-LT-RevazA314.uir";

#define LT_MAIN_CONTROLS(X) \
    X(MAIN, BTNRun, Button)  \
    X(MAIN, BTNStop, Button)

// ... one macro per panel ...

// Panel handles, set by start-up (negative until loaded).
extern int panelMain;
extern int panelPara1;
extern int panelPara2;
extern int panelRecorder;
extern int panelCalib;
extern int panelConnect;

// Registers every control id of every panel with the runtime (before LoadPanel).
void RegisterPanelControlIds();
