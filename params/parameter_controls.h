// Callbacks of the parameter controls: dependent controls, limit corrections and the
// derived displays. Values reach the sensor only with SEND or teach.
#pragma once

// Help on right click only; the value is read at the next SEND or teach.
int CC_DROPevalmode(int panel, int control, int event);
int CC_DROPpolarity(int panel, int control, int event);
int CC_DROPaverage(int panel, int control, int event);
int CC_DROPzoomMode(int panel, int control, int event);
int CC_SLIDEpower(int panel, int control, int event);
int CC_BINSWopmode(int panel, int control, int event);

int CC_DROPhardware(int panel, int control, int event);
int CC_DROPtrigmode(int panel, int control, int event);
int CC_DROPanaMode(int panel, int control, int event);
int CC_DROPpowermode(int panel, int control, int event);
int CC_NEDITToleranceUP(int panel, int control, int event);
int CC_NEDITToleranceLO(int panel, int control, int event);
int CC_NEDITTeach(int panel, int control, int event);
int CC_NEDITEdgeLeft(int panel, int control, int event);
int CC_NEDITEdgeRight(int panel, int control, int event);
