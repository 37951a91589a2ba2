// The two commands that act at once in the sensor: teach the set-point (command 6) and
// reset the analog output's maximum and minimum (command 11).
#pragma once

// Sends PARA0 as read from the panel with the teach command; on the reply both blocks
// are read back from RAM. Without a reply RUN stops.
void Teach();
// Resets the sensor's maximum and minimum. Without a reply RUN goes on.
void ResetMaxMin();

int CC_ButtonTeach(int panel, int control, int event);
int CC_ButtonReset(int panel, int control, int event);
