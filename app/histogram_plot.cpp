/*
 * Turns histogram bins, an optional tolerance band and an optional mean into plots on one graph
 * control. PlotHistogram compares its input with a remembered copy of the last drawing and returns
 * early when nothing differs, which makes frequent calls cheap. Otherwise it stores the new input,
 * clears the graph, plots bars and lines, and sets the axes last. The copy is shared by the whole
 * program, so two graphs drawn in turn would each be redrawn every time.
 */
#include "app/histogram_plot.h"

#include <algorithm>
#include <vector>

#include "platform/runtime.h"

namespace {

constexpr int kBarColour = 0x0A64C8;
constexpr double kHeadroom = 1.5;   // above the highest bar: room for the legend
constexpr double kSideRoom = 0.05;  // of the drawn span, left and right

// Panel and control start at -1, which no loaded panel has, so the first call for a real graph is
// taken as a change.
struct Drawn {
    int panel = -1;
    int control = -1;
    stats::HistogramBins bins;
    std::optional<stats::Band> band;
    std::optional<double> mean;
};

Drawn drawn;

bool SameAsDrawn(int panel, int control, const stats::HistogramBins& bins,
                 const std::optional<stats::Band>& band, const std::optional<double>& mean) {
    // The presence of both bands is compared first; the limits are read just when both exist, so
    // an empty optional is never dereferenced.
    const auto sameBand = [&] {
        return band.has_value() == drawn.band.has_value() &&
               (!band || (band->lower == drawn.band->lower && band->upper == drawn.band->upper));
    };
    return panel == drawn.panel && control == drawn.control && bins.first == drawn.bins.first &&
           bins.width == drawn.bins.width && bins.counts == drawn.bins.counts && sameBand() &&
           mean == drawn.mean;
}

void PlotVerticalLine(int panel, int control, double x, double top, int colour, int lineStyle) {
    const double xs[] = {x, x};
    const double ys[] = {0.0, top};
    PlotXY(panel, control, xs, ys, 2, VAL_THIN_LINE, VAL_NO_POINT, lineStyle, colour);
}

// Bars as filled rectangles, and their outline as one step plot, which is what the graph's
// CSV holds: each bin's lower edge with its count.
void PlotBars(int panel, int control, const stats::HistogramBins& bins) {
    // With first 10, width 2 and counts 3, 0, 5 the rectangles span 10 to 12 and 14 to 16, and the
    // step plot gets the points (10,3), (12,0), (14,5), (16,5). Needs at least one bin, because
    // y.back() is read below.
    std::vector<double> x, y;
    for (size_t i = 0; i < bins.counts.size(); ++i) {
        // Multiplying from the first edge, rather than adding the width repeatedly, keeps rounding
        // errors from piling up across the bins.
        const double left = bins.first + static_cast<double>(i) * bins.width;
        const auto count = static_cast<double>(bins.counts[i]);
        if (count > 0)
            PlotRectangle(panel, control, left, 0.0, left + bins.width, count, kBarColour,
                          kBarColour);
        x.push_back(left);
        y.push_back(count);
    }
    // The closing point repeats the last count at the upper edge; without it the outline would
    // stop at the last bin's left side.
    x.push_back(bins.first + static_cast<double>(bins.counts.size()) * bins.width);
    y.push_back(y.back());
    PlotXY(panel, control, x.data(), y.data(), static_cast<int>(x.size()), VAL_THIN_STEP,
           VAL_NO_POINT, VAL_SOLID, kBarColour);
}

void ScaleAxes(int panel, int control, const stats::HistogramBins& bins,
               const std::optional<stats::Band>& band, double highest) {
    // Bins from 10 to 16 with a band from 8 to 15 give a span of 8 to 16 and an axis from 7.6 to
    // 16.4.
    double low = bins.first;
    double high = bins.first + static_cast<double>(bins.counts.size()) * bins.width;
    if (band) {
        low = std::min(low, band->lower);
        high = std::max(high, band->upper);
    }
    // A span below 1 is treated as 1, so the axis keeps a width even if both ends coincide.
    const double room = std::max(high - low, 1.0) * kSideRoom;
    SetAxisScalingMode(panel, control, VAL_BOTTOM_XAXIS, VAL_MANUAL, low - room, high + room);
    SetAxisScalingMode(panel, control, VAL_LEFT_YAXIS, VAL_MANUAL, 0.0,
                       std::max(highest, 1.0) * kHeadroom);
}

}  // namespace

void PlotHistogram(int panel, int control, const stats::HistogramBins& bins,
                   const std::optional<stats::Band>& band, const std::optional<double>& mean) {
    if (SameAsDrawn(panel, control, bins, band, mean)) return;
    // Stored before the check for empty bins, so an empty histogram also counts as drawn and isn't
    // cleared again on the next call.
    drawn = {panel, control, bins, band, mean};
    DeleteGraphPlot(panel, control, -1, VAL_DELAYED_DRAW);
    if (bins.counts.empty()) return;
    const double highest =
        static_cast<double>(*std::max_element(bins.counts.begin(), bins.counts.end()));
    // Same formula as the y axis limit in ScaleAxes, so the lines reach the top edge; change both
    // together.
    const double top = std::max(highest, 1.0) * kHeadroom;
    PlotBars(panel, control, bins);
    if (band) {
        PlotVerticalLine(panel, control, band->lower, top, VAL_DK_GREEN, VAL_DASH);
        PlotVerticalLine(panel, control, band->upper, top, VAL_DK_GREEN, VAL_DASH);
    }
    if (mean) PlotVerticalLine(panel, control, *mean, top, VAL_RED, VAL_SOLID);
    ScaleAxes(panel, control, bins, band, highest);
}
