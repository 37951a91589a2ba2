// The panel handles of the running program (negative until start-up loads the panels).
#include "panels/T-VEK-LT-RevazA314.h"

int panelMain = -1;
int panelPara1 = -1;
int panelPara2 = -1;
int panelRecorder = -1;
int panelCalib = -1;
int panelStats = -1;
int panelConnect = -1;
int panelReplay = -1;
