// Help texts: a right click on a control shows its help in a help box beside it; the next
// right click on a control using the same box hides it again.
#pragma once

// The connected sensor's firmware version (0 before one answered): an older firmware has one
// tolerance where a newer one has two. Registered by the layer that identifies the sensor.
inline unsigned (*sensorFirmwareVersion)() = nullptr;

// Shows or hides the help of `control` on `panel` (the right-click behaviour of every
// control that has a help text). Controls without help are ignored. Returns 0.
int ShowHelp(int panel, int control);
// The help text of a control ("" when it has none).
const char* HelpTextOf(int panel, int control);
// Hides the help boxes and places them where they belong.
void RefreshHelpBoxes();
// Every control's help also shows while the pointer rests on it; Escape closes open help.
void InstallHelpOnHover();

int CC_HelpText1(int panel, int control, int event);
int CC_HelpText2(int panel, int control, int event);
int CC_HelpText3(int panel, int control, int event);
