// Setting a control redraws it even when its value stays the same, and a colour change
// restyles it; at the line's pace (160 replies a second) that costs more than everything
// else. These set a control only when what it shows would change.
#pragma once

#include <string>

void ShowInt(int panel, int control, int value);
// Compared at the control's precision, since that is all it shows.
void ShowDouble(int panel, int control, double value);
// A text control's text.
void ShowText(int panel, int control, const std::string& text);
void ShowTextBgColour(int panel, int control, int colour);
// A number indicator's mark (the verdict's word); the indicator redraws only on a change.
void ShowMark(int panel, int control, const char* mark);
