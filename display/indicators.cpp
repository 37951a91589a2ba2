// The numeric indicators and the line graph, updated from the display state.
#include <algorithm>
#include <vector>

#include "display/gui.h"
#include "display/run_parameters.h"
#include "display/shown_values.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "platform/runtime.h"

namespace {

// The marker fills the height from 0.25 to 1.0, so the cursors at 0.75 fall inside it.
constexpr double kCursorY = 0.75;
constexpr double kMarkerBottom = 0.25;
constexpr double kMarkerTop = 1.0;
constexpr uint16_t kPowerFollowsSensor = 1;

// An unlisted mode shows the current value. Mode 3 is the spread: a maximum of 180 and a minimum
// of 150 give 30.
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

// The ends may come in either order, and they mean nothing when shown is false.
struct Marker {
    bool shown;
    double from;
    double to;
};

// The detected object on the line graph: nothing, one edge and the side the object
// lies on, or the span between two edges.
Marker ObjectMarker() {
    if (edgeCount == 0) return {false, 0.0, 0.0};
    if (edgeCount == 1) {
        // With the edge at 120, A below B marks 120 to lastPosition; otherwise, equal values
        // included, the marker runs from 1 to 120.
        const bool objectRight = sideSelectA < sideSelectB;
        const double edge = leftEdge;
        return {true, objectRight ? edge : 1.0, objectRight ? lastPosition : edge};
    }
    return {true, static_cast<double>(leftEdge), static_cast<double>(rightEdge)};
}

// True when the line graph holds exactly this marker and nothing else, so that deleting
// and drawing it again would change nothing (a still object at the line's pace).
bool MarkerAlreadyShown(const Marker& marker) {
    // Asks the graph itself rather than a remembered marker, so a plot added or removed elsewhere
    // is noticed too.
    const int plots = GetNumGraphPlots(panelMain, MAIN_LineGraph);
    if (!marker.shown) return plots == 0;
    if (plots != 1) return false;
    std::vector<double> x, y;
    GetGraphPlotData(panelMain, MAIN_LineGraph, 0, &x, &y);
    // The smaller x is expected first, so a marker from 200 to 120 is compared as 120, 200. Exact
    // comparison serves here, as an unchanged marker yields the same doubles.
    return x == std::vector<double>{std::min(marker.from, marker.to),
                                    std::max(marker.from, marker.to)} &&
           y == std::vector<double>{kMarkerBottom, kMarkerTop};
}

void ShowObjectMarker() {
    const Marker marker = ObjectMarker();
    if (MarkerAlreadyShown(marker)) return;
    // Delayed, so that the removal need not be painted before the new rectangle is there.
    DeleteGraphPlot(panelMain, MAIN_LineGraph, -1, VAL_DELAYED_DRAW);
    if (marker.shown)
        PlotRectangle(panelMain, MAIN_LineGraph, marker.from, kMarkerBottom, marker.to, kMarkerTop,
                      VAL_RED, VAL_RED);
}

// Parameters are read once at the top, so the tolerances, the verdict and the cursors of one
// update agree. The layout flag matters only for that read.
void UpdateIndicatorsOf(bool cl) {
    const RunParameters p = ReadRunParameters(cl);

    ShowInt(panelMain, MAIN_LeftEdgeIndicator, leftEdge);
    ShowInt(panelMain, MAIN_RightEdgeIndicator, rightEdge);
    ShowInt(panelMain, MAIN_ValueIndicator, measValue);
    ShowInt(panelMain, MAIN_MaxIndicator, maxValue);
    ShowInt(panelMain, MAIN_MinIndicator, minValue);
    ShowInt(panelMain, MAIN_AnalogIndicator, AnalogIndicatorValue(p.analogMode));
    if (p.powerMode == kPowerFollowsSensor && lightPowerPending) ShowLivePower(lightPower);
    // Cleared even when the power was not shown, so an old frame's power cannot appear after a
    // later change of power mode.
    lightPowerPending = false;

    // The value counts thousandths: 12345 shows as 12.345, where an integer division would lose
    // the decimals.
    ShowDouble(panelMain, MAIN_ValueMmIndicator, calibratedValue / 1000.0);
    ShowDouble(panelMain, MAIN_TolUpMmIndicator, ToleranceMm(p.upperTol, p.slope));
    ShowDouble(panelMain, MAIN_TolLoMmIndicator, ToleranceMm(p.lowerTol, p.slope));

    const Band band = IndicatorBand(p);
    // Both value fields take their colour and mark from measValue, not from the calibrated value,
    // so they cannot disagree.
    const int colour = VerdictColour(band, measValue);
    ShowTextBgColour(panelMain, MAIN_ValueMmIndicator, colour);
    ShowTextBgColour(panelMain, MAIN_ValueIndicator, colour);
    ShowMark(panelMain, MAIN_ValueMmIndicator, VerdictMark(band, measValue));
    ShowMark(panelMain, MAIN_ValueIndicator, VerdictMark(band, measValue));

    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0, positionRange);
    SetGraphCursor(panelMain, MAIN_LineGraph, 2, p.evalBegin, kCursorY);
    SetGraphCursor(panelMain, MAIN_LineGraph, 3, p.evalEnd, kCursorY);
    // Cursor 1 passes through LimitPosition first, while the evaluation bounds are set as read.
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, LimitPosition(PositionOfEdges(p)), kCursorY);
    // Every earlier plot goes; the marker is drawn anew.
    ShowObjectMarker();
}

}  // namespace

void UpdateIndicatorsStandard() {
    UpdateIndicatorsOf(false);
}

void UpdateIndicatorsCl() {
    UpdateIndicatorsOf(true);
}

// The layout is asked for at each call, so a change takes effect with the next update.
void UpdateIndicators() {
    UpdateIndicatorsOf(ClLayoutInUse());
}
