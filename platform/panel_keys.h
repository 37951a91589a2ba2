// Enter and Escape on a panel press two of its buttons, as a dialog's default and cancel
// buttons do. Qt-free, for the logic.
#pragma once

// While the focus is on `panel` or one of its controls, Enter presses `enterButton` and
// Escape presses `escapeButton` (mouse-down and commit, as a click does; nothing when the
// button is dimmed or hidden), but only when the control does not take the key itself: an
// open list takes both, and Enter on a focused button presses that button. A text field or
// spin box takes its typed text first. A control id of 0 leaves that key alone. From then
// on Tab goes round the panel's own controls and never leaves the panel.
int SetPanelKeyButtons(int panel, int enterButton, int escapeButton);
