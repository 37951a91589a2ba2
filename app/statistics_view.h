// The STATISTICS sub-panel: the figures and histogram of the live measurements or of a
// record file, over the window the user chooses. It reads the statistics and the
// parameters and changes nothing else.
#pragma once

#include <string>
#include <vector>

#include "recorder/record_format.h"

// Hooks the view into the display and the recorder (live figures at the frame pace, a
// finished recording's figures).
void InstallStatisticsView();
// Shows the figures now, when the sub-panel is on screen; `paced` (live values coming):
// only when they have not been shown for a while.
void ShowStatisticsView(bool paced = false);
// Shows the figures of the rows of record file `fileName` (its name for the source line)
// until RESET STATISTICS, RUN or a recording.
void ShowRecordingStatistics(const std::string& fileName, const std::vector<RecordRow>& rows);
// Brings the view's figures up to date whether it is on screen or not (for what reads
// them from it: the commissioning report).
void UpdateStatisticsFigures();

int CC_DROPstatWindow(int panel, int control, int event);
int CC_NUMstatWindow(int panel, int control, int event);
int CC_BTNResetStatistics(int panel, int control, int event);
