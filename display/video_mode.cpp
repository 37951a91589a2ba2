// VIDEO: the CCD intensity profile, fetched in four blocks cycle after cycle.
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

uint64_t videoCycleCount = 0;

namespace {

constexpr int kPercent = 100;

// Expects a decoded measurement and a filled dataBlockBuffer: the indicators come from the first,
// the curve from the second.
void ShowProfile() {
    SetAxisScalingMode(panelMain, MAIN_VideoGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0,
                       positionRange);
    UpdateIndicators();
    SetAxisScalingMode(panelMain, MAIN_VideoGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 1.0, videoFullScale);
    PlotVideo(dataBlockBuffer, videoThresholdLine, videoAxisTable);
    ++videoCycleCount;
    if (displayListeners.profileDrawn) displayListeners.profileDrawn(MAIN_VideoGraph);
}

}  // namespace

void VideoMode() {
    ShowModeGraph(MAIN_VideoGraph);
    SetCtrlAttribute(panelMain, MAIN_ZoomToggle, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelMain, MAIN_DROProllSpan, ATTR_VISIBLE, 0);
    SetModeButtonsDimmed(1, true);
    ModeBegins();
    // EndMode leaves stopRequest at 1, so without this reset the loop would not run even once
    // after an earlier stop.
    stopRequest = 0;

    // STOP ends VIDEO only between cycles: a cycle that has begun fetches its blocks.
    while (stopRequest == 0) {
        if (LineCheck() == REPLY_MEASUREMENT) {
            DecodeMeasurement();
            // A failed block skips the drawing, not the mode; the next cycle tries again.
            if (ReadDataBlocks(kSourceVideo) == 1) ShowProfile();
        } else {
            // Any other result of the line check ends the mode, unlike a failed block.
            stopRequest = 1;
        }
        // Lets the STOP callback run, so that the loop condition sees its stopRequest before
        // another cycle begins.
        ProcessSystemEvents();
    }

    // Must precede EndMode, which returns early while a mode is running and would leave the mode
    // buttons dimmed.
    ModeEnds();
    EndMode();
    InstallReceiveHandler(connection.comPort);
    FlushOutQ(connection.comPort);
    FlushInQ(connection.comPort);
}

// One cycle outside the loop: it leaves the mode count and the buttons alone, and returns whether
// a profile was drawn. The && and the comma fix the order: decoding happens only after a good line
// check, and the blocks' result decides.
bool FetchOneProfile() {
    const bool drawn = LineCheck() == REPLY_MEASUREMENT &&
                       (DecodeMeasurement(), ReadDataBlocks(kSourceVideo) == 1);
    if (drawn) ShowProfile();
    InstallReceiveHandler(connection.comPort);
    FlushOutQ(connection.comPort);
    FlushInQ(connection.comPort);
    return drawn;
}

void PlotVideo(const uint16_t* samples, const uint16_t* thresholdLine, const double* x) {
    // The old curves go first, or each cycle would add two more to the graph.
    DeleteGraphPlot(panelMain, MAIN_VideoGraph, -1, VAL_IMMEDIATE_DRAW);
    PlotXY(panelMain, MAIN_VideoGraph, x, samples, kProfileSamples, VAL_FAT_LINE, VAL_NO_POINT,
           VAL_SOLID, VAL_RED);
    PlotXY(panelMain, MAIN_VideoGraph, x, thresholdLine, kProfileSamples, VAL_FAT_LINE,
           VAL_NO_POINT, VAL_SOLID, VAL_DK_GREEN);
}

int CC_BTNVideo(int panel, int control, int event) {
    if (event == EVENT_COMMIT) {
        // VideoMode does not choose the target itself, as RunMode does, so RAM is selected before
        // it starts.
        SelectRamTarget();
        VideoMode();
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(panel, control);
    }
    return 0;
}

// Moves only the line on screen; the value reaches PARA0 when the panels are next read.
int CC_SLIDEVideoThreshold(int panel, int control, int event) {
    if (event == EVENT_VAL_CHANGED) {
        int threshold = 0;
        GetCtrlVal(panel, control, &threshold);
        // Multiplies before dividing, since threshold / kPercent in integers is 0 below 100. With
        // a full scale of 1000, a threshold of 45 gives a height of 450.
        const auto height = static_cast<uint16_t>(videoFullScale * threshold / kPercent);
        for (auto& entry : videoThresholdLine) entry = height;
        ShowModeGraph(MAIN_VideoGraph);
        // Redraws the samples already in the buffer; nothing is asked of the sensor.
        PlotVideo(dataBlockBuffer, videoThresholdLine, videoAxisTable);
    } else if (event == EVENT_RIGHT_CLICK) {
        ShowHelp(panel, control);
    }
    return 0;
}

int CC_GRAPHVideo(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}
