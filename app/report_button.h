// REPORT...: the commissioning report from the window, as HTML or PDF, with pictures of
// the line graph and of an intensity profile.
#pragma once

int CC_BTNReport(int panel, int control, int event);
