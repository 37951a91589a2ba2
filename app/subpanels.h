// The sub-panels and their toggles.
#pragma once

// Shows the sub-panel of `toggle` (MAIN_TOGGBTN_...) as a click on the toggle does.
void ShowSubPanel(int toggle);

// The five toggles act as one group: the clicked one is on and shows its sub-panel.
int CC_TOGGBTN_Para1(int panel, int control, int event);
int CC_TOGGBTN_Para2(int panel, int control, int event);
int CC_TOGGBTN_Recorder(int panel, int control, int event);
int CC_TOGGBTN_Calib(int panel, int control, int event);
int CC_TOGGBTN_Stats(int panel, int control, int event);
