// DATA: the sensor's internal trigger buffer, fetched once and drawn with its
// reference lines.
#include "display/display_tables.h"
#include "display/gui.h"
#include "display/mode_controls.h"
#include "display/mode_running.h"
#include "link/com232.h"
#include "link/data_block.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

// Borrows the values of one horizontal or shaped line for a single draw; they must hold
// kProfileSamples entries.
struct ReferenceLine {
    const uint16_t* values;
    int plotStyle;
    int lineStyle;
    int colour;
};

void PlotLine(const uint16_t* y, const double* x, int plotStyle, int lineStyle, int colour) {
    PlotXY(panelMain, MAIN_DataGraph, x, y, kProfileSamples, plotStyle, VAL_NO_POINT, lineStyle,
           colour);
}

}  // namespace

// Runs once per call, without a loop. If the line check or the block read fails, drawing is
// skipped, but the steps after the branch still run, so the buttons come back and the receive
// handler is installed on every path.
void DataMode() {
    ShowModeGraph(MAIN_DataGraph);
    SetModeButtonsDimmed(1, true);
    ModeBegins();
    if (LineCheck() == REPLY_MEASUREMENT) {
        // Decoded before the block read, while the last frame is still the measurement.
        DecodeMeasurement();
        if (ReadDataBlocks(kSourceTrigger) == 1) {
            // Manual scaling keeps the axes at 1 to 256 and 1 to dataAxisTop, whatever the samples
            // hold.
            SetAxisScalingMode(panelMain, MAIN_DataGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0,
                               static_cast<double>(kProfileSamples));
            SetAxisScalingMode(panelMain, MAIN_DataGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 1.0,
                               dataAxisTop);
            PlotData(dataBlockBuffer, dataAxisTable);
            if (displayListeners.profileDrawn) displayListeners.profileDrawn(MAIN_DataGraph);
        }
    }
    ModeEnds();
    SetModeButtonsDimmed(0, true);
    InstallReceiveHandler(connection.comPort);
    FlushOutQ(connection.comPort);
    FlushInQ(connection.comPort);
}

// Rebuilds the whole graph from memory without asking the sensor, so it also serves a threshold
// change between fetches.
void PlotData(const uint16_t* samples, const double* x) {
    const ReferenceLine lines[] = {
        {triggerThresholdLine, VAL_FAT_LINE, VAL_SOLID, VAL_GRAY},
        {upperLimitLine, VAL_FAT_LINE, VAL_SOLID, VAL_DK_GREEN},
        {lowerLimitLine, VAL_FAT_LINE, VAL_SOLID, VAL_DK_GREEN},
        {teachValueLine, VAL_THIN_LINE, VAL_DASH, VAL_BLACK},
    };
    // The index -1 removes every plot; without this, each call would stack five more on the old
    // ones.
    DeleteGraphPlot(panelMain, MAIN_DataGraph, -1, VAL_IMMEDIATE_DRAW);
    // Drawn first, so that the reference lines lie on top of the samples.
    PlotLine(samples, x, VAL_FAT_LINE, VAL_SOLID, VAL_RED);
    for (const auto& line : lines)
        PlotLine(line.values, x, line.plotStyle, line.lineStyle, line.colour);
}

int CC_BTNData(int panel, int control, int event) {
    if (event == EVENT_COMMIT) {
        SelectRamTarget();
        DataMode();
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(panel, control);
    }
    return 0;
}

// Moves only the line on screen; the value reaches PARA1 when the panels are next read.
int CC_NUMTriggThreshold(int panel, int control, int event) {
    // Reacts to every change of the value, not just a commit, and redraws the samples already in
    // dataBlockBuffer.
    if (event == EVENT_VAL_CHANGED) {
        int threshold = 0;
        GetCtrlVal(panel, control, &threshold);
        // The same value in every entry makes the threshold a level line across the graph.
        for (auto& entry : triggerThresholdLine) entry = static_cast<uint16_t>(threshold);
        ShowModeGraph(MAIN_DataGraph);
        PlotData(dataBlockBuffer, dataAxisTable);
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(panel, control);
    }
    return 0;
}

int CC_GRAPHData(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}
