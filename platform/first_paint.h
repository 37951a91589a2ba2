// What the window paints, reported on stdout for checks from outside: the moment a panel is
// first painted (the start-up benchmark) and the texts a control shows. Qt-free, for the logic.
#pragma once

// Prints "first-paint <ns>" on stdout when `panel`'s window, or a widget in it, is first
// painted: the steady clock's (CLOCK_MONOTONIC's) nanoseconds, which the benchmark
// compares with the moment it launched the program.
int ReportFirstPaint(int panel);

// Prints "shown <text>" on stdout each time the text control is painted with a text other
// than the one printed last: what the window shows, for checks of an installed program.
int ReportShownText(int panel, int control);
