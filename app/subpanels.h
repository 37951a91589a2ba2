// The sub-panels, their toggles and the help boxes.
#pragma once

// Updates the controls whose state follows other controls' values, and places and hides
// the help boxes.
void RefreshDependentControls();
// Hides the help boxes and places them where they belong.
void RefreshHelpBoxes();

// The four toggles act as one group: the clicked one is on and shows its sub-panel.
int CC_TOGGBTN_Para1(int panel, int control, int event);
int CC_TOGGBTN_Para2(int panel, int control, int event);
int CC_TOGGBTN_Recorder(int panel, int control, int event);
int CC_TOGGBTN_Calib(int panel, int control, int event);
