// The roll graph: the values with the tolerance band and the automatic y-zoom.
#include <algorithm>
#include <cstring>
#include <optional>

#include "display/gui.h"
#include "display/run_parameters.h"
#include "display/shown_values.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "platform/runtime.h"

// The traces are interleaved: trace t (from 0) of point i is at 6 * i + t, so the newest point
// starts at 594. Until 100 measurements have come, the older points are zeros.
double rollBuffer[kRollTraces * kRollPoints];

namespace {

// Zoom margins: a narrow band gets a fixed window, a wide one twice its width; a value
// outside the window widens it with some room to spare.
constexpr int32_t kNarrowTolerance = 40;
constexpr int32_t kNarrowMargin = 40;
constexpr int32_t kNarrowOvershoot = 60;
constexpr int32_t kWideOvershoot = 100;

const int kTraceColours[kRollTraces] = {VAL_DK_GREEN, VAL_DK_GREEN, VAL_BLACK,
                                        VAL_RED,      VAL_RED,      VAL_RED};

// Not yet clipped to the position range; ShowRollGraph does that.
struct ZoomWindow {
    int32_t low;
    int32_t high;
};

// Each side is judged by its own tolerance. Teach value 500 with lower 10 and upper 50 gives 460
// to 600; a value of 450 moves the low end to 390, one of 620 the high end to 720.
ZoomWindow ZoomOf(const RunParameters& p, int32_t value) {
    // Signed, because the low end can fall below zero: teach value 30 and lower tolerance 50 give
    // -70.
    const int32_t s = p.teachValue;
    const int32_t u = p.upperTol;
    const int32_t l = p.lowerTol;
    ZoomWindow z{};
    if (l < kNarrowTolerance) {
        z.low = s - kNarrowMargin;
        if (value < z.low) z.low = value - kNarrowOvershoot;
    } else {
        z.low = s - 2 * l;
        if (value < z.low) z.low = value - kWideOvershoot;
    }
    if (u < kNarrowTolerance) {
        z.high = s + kNarrowMargin;
        if (value > z.high) z.high = value + kNarrowOvershoot;
    } else {
        z.high = s + 2 * u;
        if (value > z.high) z.high = value + kWideOvershoot;
    }
    return z;
}

// Traces 5 and 6 follow the analog output: value, maximum, minimum or both.
void AnalogTraces(uint16_t analogMode, double* trace5, double* trace6) {
    // The highest position, 1023 for a range of 1024.
    const int32_t top = int32_t{positionRange} - 1;
    switch (analogMode) {
        case 0:
            *trace5 = measValue;
            *trace6 = measValue;
            break;
        case 1:
            *trace5 = measValue;
            *trace6 = maxValue;
            break;
        // A minimum at the top position is drawn at 1 instead.
        case 2:
            *trace5 = minValue == top ? 1 : minValue;
            *trace6 = measValue;
            break;
        // Both extremes are drawn here, while the analog indicator shows their difference in this
        // mode.
        case 3:
            *trace5 = minValue;
            *trace6 = maxValue;
            break;
        // An unlisted mode puts the two traces at the ends of the range.
        default:
            *trace5 = top;
            *trace6 = 1;
            break;
    }
}

// Must run before the plot: the chart splits the interleaved buffer by its trace count. The chart
// numbers traces from 1, the colour table from 0.
void ConfigureRollGraph() {
    SetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_POINTS_PER_SCREEN, kRollPointsPerScreen);
    SetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_NUM_TRACES, kRollTraces);
    for (int trace = 0; trace < kRollTraces; ++trace)
        SetTraceAttribute(panelMain, MAIN_RollGraph, trace + 1, ATTR_TRACE_COLOR,
                          kTraceColours[trace]);
}

struct YRange {
    double low, high;
    bool operator==(const YRange&) const = default;
};

// What a longer span was last shown with: its chart is set up once, and its y-axis set
// again only when it changes, so that the chart is drawn for its new points alone.
struct LongSpanShown {
    int span;
    YRange y;
};
std::optional<LongSpanShown> longSpanShown;

void ShowLongSpan(const YRange& y) {
    const int span = RollSpanInUse();
    if (!longSpanShown || longSpanShown->span != span) ConfigureRollGraph();
    if (!longSpanShown || longSpanShown->span != span || !(longSpanShown->y == y))
        SetAxisScalingMode(panelMain, MAIN_RollGraph, VAL_LEFT_YAXIS, VAL_MANUAL, y.low, y.high);
    longSpanShown = LongSpanShown{span, y};
    RefreshGraph(panelMain, MAIN_RollGraph);
}

}  // namespace

void AppendRollPoint(bool cl) {
    const RunParameters p = ReadRunParameters(cl);
    double point[kRollTraces];
    AnalogTraces(p.analogMode, &point[4], &point[5]);
    const Band band = RollBand(p);
    point[0] = band.upper;
    point[1] = band.lower;
    point[2] = p.teachValue;
    point[3] = measValue;
    std::memmove(rollBuffer, rollBuffer + kRollTraces,
                 sizeof(double) * kRollTraces * (kRollPoints - 1));
    std::copy(point, point + kRollTraces, rollBuffer + kRollTraces * (kRollPoints - 1));
    AppendToRollSpan(point);
}

void ShowRollGraph(bool cl) {
    const RunParameters p = ReadRunParameters(cl);
    ZoomWindow zoom = ZoomOf(p, measValue);
    const Band band = RollBand(p);
    zoom.high = std::min(zoom.high, int32_t{positionRange} - 1);
    zoom.low = std::max(zoom.low, int32_t{1});

    if (!cl) {
        ShowDouble(panelMain, MAIN_TolUpMmIndicator, ToleranceMm(p.upperTol, p.slope));
        ShowDouble(panelMain, MAIN_TolLoMmIndicator, ToleranceMm(p.lowerTol, p.slope));
    }
    const int colour = VerdictColour(band, measValue);
    ShowTextBgColour(panelMain, MAIN_ValueMmIndicator, colour);
    ShowMark(panelMain, MAIN_ValueMmIndicator, VerdictMark(band, measValue));
    if (!cl) {
        ShowTextBgColour(panelMain, MAIN_ValueIndicator, colour);
        ShowMark(panelMain, MAIN_ValueIndicator, VerdictMark(band, measValue));
    }

    int zoomOn = 0;
    GetCtrlVal(panelMain, MAIN_ZoomToggle, &zoomOn);
    const YRange y =
        zoomOn ? YRange{double(zoom.low), double(zoom.high)} : YRange{0.0, double(positionRange)};
    if (RollSpanInUse() != kRollLast100) {
        ShowLongSpan(y);
        return;
    }
    ConfigureRollGraph();
    SetAxisScalingMode(panelMain, MAIN_RollGraph, VAL_LEFT_YAXIS, VAL_MANUAL, y.low, y.high);
    // The whole history goes to the chart each time; cleared first, so that the chart shows
    // exactly the history and not a last point of the previous one at its left end.
    ClearStripChart(panelMain, MAIN_RollGraph);
    PlotStripChart(panelMain, MAIN_RollGraph, rollBuffer, kRollTraces * kRollPoints, 0, 0);
    longSpanShown.reset();
}

namespace {

void UpdateRollGraphOf(bool cl) {
    AppendRollPoint(cl);
    ShowRollGraph(cl);
}

}  // namespace

void UpdateRollGraphStandard() {
    UpdateRollGraphOf(false);
}

void UpdateRollGraphCl() {
    UpdateRollGraphOf(true);
}

// Appends and draws in one go; RUN calls the two halves separately instead, to draw less often
// than it measures.
void UpdateRollGraph() {
    UpdateRollGraphOf(ClLayoutInUse());
}
