// Help texts: a right click on a control shows its help in a help box beside it; the next
// right click on a control using the same box hides it again.
#pragma once

// Shows or hides the help of `control` on `panel` (the right-click behaviour of every
// control that has a help text). Controls without help are ignored. Returns 0.
int ShowHelp(int panel, int control);
// The help text of a control ("" when it has none).
const char* HelpTextOf(int panel, int control);
// Every control's help also shows while the pointer rests on it; Escape closes open help.
void InstallHelpOnHover();

int CC_HelpText1(int panel, int control, int event);
int CC_HelpText2(int panel, int control, int event);
int CC_HelpText3(int panel, int control, int event);
