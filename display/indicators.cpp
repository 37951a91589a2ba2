// The numeric indicators and the line graph, updated from the display state.
#include "app/panels/T-VEK-LT-RevazA314.h"
#include "display/gui.h"
#include "display/run_parameters.h"
#include "link/link_state.h"
#include "params/panel_mapping.h"
#include "platform/runtime.h"

namespace {

constexpr double kCursorY = 0.75;
constexpr double kMarkerBottom = 0.25;
constexpr double kMarkerTop = 1.0;
constexpr uint16_t kPowerFollowsSensor = 1;

int AnalogIndicatorValue(uint16_t analogMode) {
    switch (analogMode) {
        case 1:
            return maxValue;
        case 2:
            return minValue;
        case 3:
            return static_cast<int>(maxValue) - static_cast<int>(minValue);
        default:
            return measValue;
    }
}

// The detected object on the line graph: nothing, one edge and the side the object
// lies on, or the span between two edges.
void PlotObjectMarker() {
    double from = 0.0;
    double to = 0.0;
    if (edgeCount == 0) return;
    if (edgeCount == 1) {
        const bool objectRight = sideSelectA < sideSelectB;
        from = objectRight ? leftEdge : 1.0;
        to = objectRight ? lastPosition : leftEdge;
    } else {
        from = leftEdge;
        to = rightEdge;
    }
    PlotRectangle(panelMain, MAIN_LineGraph, from, kMarkerBottom, to, kMarkerTop, VAL_RED, VAL_RED);
}

void UpdateIndicatorsOf(bool cl) {
    const RunParameters p = ReadRunParameters(cl);

    SetCtrlVal(panelMain, MAIN_LeftEdgeIndicator, static_cast<int>(leftEdge));
    SetCtrlVal(panelMain, MAIN_RightEdgeIndicator, static_cast<int>(rightEdge));
    SetCtrlVal(panelMain, MAIN_ValueIndicator, static_cast<int>(measValue));
    SetCtrlVal(panelMain, MAIN_MaxIndicator, static_cast<int>(maxValue));
    SetCtrlVal(panelMain, MAIN_MinIndicator, static_cast<int>(minValue));
    SetCtrlVal(panelMain, MAIN_AnalogIndicator, AnalogIndicatorValue(p.analogMode));
    if (p.powerMode == kPowerFollowsSensor)
        SetCtrlVal(panelPara2, PARA2_SLIDEpower, static_cast<int>(lightPower));

    SetCtrlVal(panelMain, MAIN_ValueMmIndicator, calibratedValue / 1000.0);
    SetCtrlVal(panelMain, MAIN_TolUpMmIndicator, ToleranceMm(p.upperTol, p.slope));
    SetCtrlVal(panelMain, MAIN_TolLoMmIndicator, ToleranceMm(p.lowerTol, p.slope));

    const int colour = VerdictColour(IndicatorBand(p), measValue);
    SetCtrlAttribute(panelMain, MAIN_ValueMmIndicator, ATTR_TEXT_BGCOLOR, colour);
    SetCtrlAttribute(panelMain, MAIN_ValueIndicator, ATTR_TEXT_BGCOLOR, colour);

    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0, positionRange);
    SetGraphCursor(panelMain, MAIN_LineGraph, 2, p.evalBegin, kCursorY);
    SetGraphCursor(panelMain, MAIN_LineGraph, 3, p.evalEnd, kCursorY);
    DeleteGraphPlot(panelMain, MAIN_LineGraph, -1, VAL_DELAYED_DRAW);
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, LimitPosition(PositionOfEdges(p)), kCursorY);
    PlotObjectMarker();
}

}  // namespace

void UpdateIndicatorsStandard() {
    UpdateIndicatorsOf(false);
}

void UpdateIndicatorsCl() {
    UpdateIndicatorsOf(true);
}

void UpdateIndicators() {
    UpdateIndicatorsOf(ClLayoutInUse());
}
