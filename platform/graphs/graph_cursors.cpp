/*
 * Draws two vertical measuring lines on a graph, each snapped to the nearest data point of one
 * chosen trace, with a text box giving both points and their differences. Moving a cursor or
 * changing the trace only stores the new value and asks for an overlay redraw; the plot's
 * beforeReplot signal runs place(), which fits the items to the data of that moment. place(),
 * readout() and cursorNear() all get their points from reading(), so the drawn line, the numbers
 * and the spot where the mouse takes hold agree.
 */
#include "platform/graphs/graph_cursors.h"

#include <qcustomplot.h>
#include <QRegularExpression>
#include <cmath>

#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_palette.h"

namespace lt::platform {

namespace {

constexpr const char* kOverLayer = "overlay";
const QColor kCursorColours[2] = {QColor(0xC0, 0x60, 0x00), QColor(0x70, 0x30, 0xA0)};

// The unit in an axis title's brackets ("value [pixel]"), or "".
QString UnitOf(const QCPAxis* axis) {
    // Only a bracket pair at the end of the title counts: "a [b] time [s]" gives "s", while "x
    // [mm] raw" gives "".
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\]]*)\\]\\s*$"));
    const QRegularExpressionMatch match = bracket.match(axis->label());
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString Number(double value) {
    return QString::number(value, 'g', 6);
}

QString WithUnit(double value, const QString& unit) {
    return unit.isEmpty() ? Number(value) : Number(value) + ' ' + unit;
}

// The index of the point of `data` nearest to key `x`, or -1 when it has none.
int NearestPoint(const QCPPlottableInterface1D* data, double x) {
    const int count = data->dataCount();
    if (count == 0) return -1;
    if (data->sortKeyIsMainKey()) {
        // findBegin gives the first key not below x, or the count when all are below, hence the
        // clamp. With keys 1, 2, 4 and x = 3 it compares 2 and 4, and the tie goes to the lower
        // one.
        const int after = std::min(data->findBegin(x, false), count - 1);
        const int before = std::max(after - 1, 0);
        return std::abs(data->dataMainKey(before) - x) <= std::abs(data->dataMainKey(after) - x)
                   ? before
                   : after;
    }
    // Here the points are not sorted by their main key (a curve may run back and forth), so each
    // has to be looked at; on a tie the first one stays.
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (std::abs(data->dataMainKey(i) - x) < std::abs(data->dataMainKey(nearest) - x))
            nearest = i;
    return nearest;
}

}  // namespace

MeasuringCursors::MeasuringCursors(GraphControl* graph) : graph_(graph) {
    QObject::connect(graph_, &QCustomPlot::beforeReplot, graph_, [this] { place(); });
}

// The plot took ownership of the items when they were made, so nothing is deleted here.
MeasuringCursors::~MeasuringCursors() = default;

void MeasuringCursors::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // text_ is made last and stands for the whole set: while it is null, no item has been made
    // yet.
    if (shown && !text_) {
        for (int i = 0; i < 2; ++i) {
            lines_[i] = new QCPItemStraightLine(graph_);
            lines_[i]->setPen(QPen(kCursorColours[i], 1, Qt::DashLine));
            marks_[i] = new QCPItemTracer(graph_);
            marks_[i]->setStyle(QCPItemTracer::tsCircle);
            marks_[i]->setSize(8);
            marks_[i]->setPen(QPen(kCursorColours[i], 2));
            lines_[i]->setLayer(kOverLayer);
            marks_[i]->setLayer(kOverLayer);
        }
        text_ = new QCPItemText(graph_);
        text_->setLayer(kOverLayer);
        // Placed as a share of the axis rectangle, so the box stays in its corner while the axes
        // are panned or zoomed.
        text_->position->setType(QCPItemPosition::ptAxisRectRatio);
        text_->position->setCoords(0.01, 0.02);
        text_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text_->setTextAlignment(Qt::AlignLeft);
        text_->setPadding(QMargins(4, 2, 4, 2));
        // Read once, at the first showing, where it replaces a trace set earlier; a value that is
        // no number becomes trace 1.
        const QVariant trace = graph_->property("cursorTrace");
        if (trace.isValid()) trace_ = std::max(1, trace.toInt());
    }
    if (shown) {
        const QCPRange range = graph_->xAxis->range();
        x_[0] = range.lower + range.size() / 3;
        x_[1] = range.lower + 2 * range.size() / 3;
    }
    // The items exist even when hiding: shown_ starts false, so the first call to get this far is
    // one that shows.
    for (int i = 0; i < 2; ++i) {
        lines_[i]->setVisible(shown);
        marks_[i]->setVisible(shown);
    }
    text_->setVisible(shown);
    graph_->redrawOverlay();
}

void MeasuringCursors::setTrace(int trace) {
    // Only the lower end is limited, since the number of plots can change later; reading() gives
    // nothing for a trace that is too high.
    trace_ = std::max(1, trace);
    graph_->redrawOverlay();
}

void MeasuringCursors::nextTrace() {
    const int count = static_cast<int>(graph_->shownPlots().size());
    // With 3 plots, 1 goes to 2 and 3 goes back to 1; the test for 0 keeps the remainder from
    // dividing by zero.
    setTrace(count == 0 ? 1 : trace_ % count + 1);
}

void MeasuringCursors::moveTo(int cursor, double x) {
    x_[cursor] = x;
    graph_->redrawOverlay();
}

int MeasuringCursors::cursorNear(const QPointF& pos, double reach) const {
    if (!shown_) return -1;
    int nearest = -1;
    double best = reach;
    for (int i = 0; i < 2; ++i) {
        const std::optional<Reading> r = reading(i);
        // Measured to the line as drawn, on its data point, and not to the position last set.
        const double at = graph_->xAxis->coordToPixel(r ? r->x : x_[i]);
        // A distance equal to the reach still counts, and when both lines are equally near, cursor
        // 1 wins.
        if (std::abs(at - pos.x()) <= best) best = std::abs(at - pos.x()), nearest = i;
    }
    return nearest;
}

std::optional<MeasuringCursors::Reading> MeasuringCursors::reading(int cursor) const {
    const std::vector<QCPAbstractPlottable*> plots = graph_->shownPlots();
    if (trace_ > static_cast<int>(plots.size())) return std::nullopt;
    // trace_ is at least 1, so the index cannot go below 0; a plot without one-dimensional data
    // gives null here.
    const QCPPlottableInterface1D* data = plots[static_cast<size_t>(trace_ - 1)]->interface1D();
    const int i = data ? NearestPoint(data, x_[cursor]) : -1;
    if (i < 0) return std::nullopt;
    return Reading{data->dataMainKey(i), data->dataMainValue(i)};
}

QString MeasuringCursors::readout() const {
    const QString xUnit = UnitOf(graph_->xAxis), yUnit = UnitOf(graph_->yAxis);
    const std::optional<Reading> a = reading(0), b = reading(1);
    if (!a || !b) return QStringLiteral("cursors: no data on trace %1").arg(trace_);
    // The last six values go in with one call, so a percent sign in a unit is not taken for a
    // place marker.
    return QStringLiteral("trace %1\n1: x %2, y %3\n2: x %4, y %5\n\u0394x %6, \u0394y %7")
        .arg(trace_)
        .arg(Number(a->x), Number(a->y), Number(b->x), Number(b->y), WithUnit(b->x - a->x, xUnit),
             WithUnit(b->y - a->y, yUnit));
}

void MeasuringCursors::place() {
    if (!shown_) return;
    for (int i = 0; i < 2; ++i) {
        const std::optional<Reading> r = reading(i);
        const double x = r ? r->x : x_[i];
        // The two points only give the direction: the item draws an endless line through them, cut
        // off at the axis rectangle.
        lines_[i]->point1->setCoords(x, 0.0);
        lines_[i]->point2->setCoords(x, 1.0);
        // Without data the line stays at the position set and only its circle disappears.
        marks_[i]->setVisible(r.has_value());
        if (r) marks_[i]->position->setCoords(r->x, r->y);
    }
    // The readout's box in the legend's colours, so that it reads in either theme.
    const GraphColours colours = GraphColoursOf(graph_->palette());
    text_->setPen(QPen(colours.legendBorder));
    text_->setBrush(QBrush(colours.legendBox));
    text_->setColor(colours.legendText);
    text_->setText(readout());
}

}  // namespace lt::platform
