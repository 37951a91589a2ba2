// Enter and Escape on a panel press two of its buttons, as a dialog's default and cancel
// buttons do. Qt-free, for the logic.
#pragma once

// While the focus is on `panel` or one of its controls, Enter presses `enterButton` and
// Escape presses `escapeButton` (mouse-down and commit, as a click does; nothing when the
// button is dimmed or hidden). A control id of 0 leaves that key alone.
int SetPanelKeyButtons(int panel, int enterButton, int escapeButton);
