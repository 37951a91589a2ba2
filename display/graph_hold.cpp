// HOLD: the graphs keep the picture they show while RUN, VIDEO or DATA go on underneath
// (the indicators and the recorder too); released, they show the newest data.
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "platform/runtime.h"

namespace {

void HoldGraphs(int held) {
    for (int graph : {MAIN_RollGraph, MAIN_VideoGraph, MAIN_DataGraph, MAIN_LineGraph})
        SetCtrlAttribute(panelMain, graph, ATTR_GRAPH_HELD, held);
    SetCtrlAttribute(panelStats, STATS_HistogramGraph, ATTR_GRAPH_HELD, held);
}

}  // namespace

int CC_TOGGButtonHold(int panel, int control, int event) {
    switch (event) {
        case EVENT_COMMIT: {
            int held = 0;
            GetCtrlVal(panel, control, &held);
            HoldGraphs(held != 0 ? 1 : 0);
            break;
        }
        case EVENT_RIGHT_CLICK:
            ShowHelp(panel, control);
            break;
        default:
            break;
    }
    return 0;
}
