/*
 * Fills a QCustomPlot with either XY content or a scrolling strip chart, and leaves drawing to a
 * later redraw. Setters change the plottables, items and axes and then ask for that redraw through
 * requestReplot(); appendStripAt() only marks the graph as dirty. XY plots and rectangles sit in
 * one map by handle, and deleted ones are hidden and kept in spare lists from which new ones are
 * served. Strip values go first into each trace's history; syncStripData() later copies them into
 * the graphs and moves the x axis. Ranges set while the user's view or HOLD fixes the axes are
 * remembered without moving them.
 */
#include "platform/graphs/graph_control.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graph.h"
#include "platform/graphs/graph_hold.h"
#include "platform/graphs/graph_interaction.h"
#include "platform/ui.h"
#include "platform/ui/colors.h"

using lt::platform::ColorFromRgb;

namespace {

// A line style that is not listed gives a solid line, so a caller's unknown value still draws
// something.
Qt::PenStyle PenStyleOf(int lineStyle) {
    switch (lineStyle) {
        case VAL_DASH:
            return Qt::DashLine;
        case VAL_DOT:
            return Qt::DotLine;
        case VAL_DASH_DOT:
            return Qt::DashDotLine;
        default:
            return Qt::SolidLine;
    }
}

// A point style that is not listed gives no marker, which addPlot() tests for with isNone(). The
// square needs its fill passed as a brush, while a disc is filled with the pen's colour.
QCPScatterStyle ScatterOf(int pointStyle, const QColor& color) {
    switch (pointStyle) {
        case VAL_SOLID_SQUARE:
            return QCPScatterStyle(QCPScatterStyle::ssSquare, color, color, 5);
        case VAL_SOLID_CIRCLE:
            return QCPScatterStyle(QCPScatterStyle::ssDisc, color, 5);
        case VAL_SIMPLE_DOT:
            return QCPScatterStyle(QCPScatterStyle::ssDisc, color, 3);
        default:
            return QCPScatterStyle(QCPScatterStyle::ssNone);
    }
}

// Decides in addPlot() between a QCPGraph, which keeps its points sorted by x, and a QCPCurve,
// which keeps the order given. Equal neighbours pass, so 1, 2, 2, 3 is a graph and 1, 2, 1 is a
// curve; no points at all count as sorted.
bool NonDecreasing(const std::vector<double>& x) {
    return std::is_sorted(x.begin(), x.end());
}

// Lines are drawn without antialiasing, and a pen one logical pixel wide takes the one
// device pixel fast path at any scale (as a cosmetic pen of width 0 or 1 does); a wider
// one covers one or two device pixels at 1.5x, by where the line falls. So pens are
// cosmetic, in whole device pixels: `logical` pixels rounded up.
QPen CrispPen(QPen pen, double ratio) {
    // The small subtraction keeps a product that lands a hair above a whole number from gaining a
    // pixel. At a ratio of 1.5, width 1 gives 2 device pixels, width 2 gives 3 and width 3 gives
    // 5.
    const double logical = std::max(1.0, pen.widthF());
    pen.setCosmetic(true);
    pen.setWidthF(std::ceil(logical * ratio - 1e-6));
    return pen;
}

// Pairs x and y up to the shorter of the two; the surplus of the longer one is dropped.
QVector<QCPGraphData> GraphPoints(const std::vector<double>& x, const std::vector<double>& y) {
    QVector<QCPGraphData> points(static_cast<qsizetype>(std::min(x.size(), y.size())));
    for (qsizetype i = 0; i < points.size(); ++i) points[i] = QCPGraphData(x[i], y[i]);
    return points;
}

}  // namespace

GraphControl::GraphControl(QWidget* parent) : QCustomPlot(parent) {
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setNotAntialiasedElements(QCP::aeAll);
    xAxis->setRange(0, 100);
    yAxis->setRange(0, 100);
    // Covers the axes on all four sides, with their ticks and grids, since QCustomPlot's own pens
    // have not been through crisp().
    for (QCPAxis* axis : axisRect()->axes()) {
        axis->setBasePen(crisp(axis->basePen()));
        axis->setTickPen(crisp(axis->tickPen()));
        axis->setSubTickPen(crisp(axis->subTickPen()));
        axis->grid()->setPen(crisp(axis->grid()->pen()));
        axis->grid()->setSubGridPen(crisp(axis->grid()->subGridPen()));
        axis->grid()->setZeroLinePen(crisp(axis->grid()->zeroLinePen()));
    }
    setUpLayers();
    // QCustomPlot's constructor queues a full redraw for the next pass of the event loop,
    // which would draw every graph, hidden ones too, before the window is first painted.
    // A graph is drawn when it is first shown instead.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // With the queued redraw removed, the graph has to count as waiting by itself, so
    // replotPending() holds before any data arrives.
    dirty_ = true;
    interaction_ = std::make_unique<lt::platform::GraphInteraction>(this);
    applyPalette();
}

// Defined here and not in the header, where GraphInteraction and HeldPicture are only declared:
// the unique_ptr members need the complete types to delete them.
GraphControl::~GraphControl() = default;

// Takes widths in logical pixels and returns them in device pixels, so a pen must not go through
// twice: at 1.5, width 1 becomes 2, and a second pass would make it 3. The ratio is the one at the
// time of the call.
QPen GraphControl::crisp(const QPen& pen) const {
    return pen.style() == Qt::NoPen ? pen : CrispPen(pen, devicePixelRatioF());
}

// Reads the properties once, kind first, because the strip settings at the end depend on it. Any
// graphKind other than "strip", a missing one included, gives an XY graph.
void GraphControl::configureFromProperties() {
    kind_ = property("graphKind").toString() == "strip" ? Kind::Strip : Kind::Xy;
    const auto range = [this](const char* lo, const char* hi, QCPAxis* axis, QCPRange* manual,
                              bool* autoscale) {
        const QVariant min = property(lo), max = property(hi);
        // One bound without the other is ignored, and the axis keeps its range and its
        // autoscaling.
        if (!min.isValid() || !max.isValid()) return;
        *manual = QCPRange(min.toDouble(), max.toDouble());
        axis->setRange(*manual);
        *autoscale = false;
    };
    range("xMin", "xMax", xAxis, &manualX_, &autoX_);
    range("yMin", "yMax", yAxis, &manualY_, &autoY_);
    if (property("xName").isValid()) xAxis->setLabel(property("xName").toString());
    if (property("yName").isValid()) yAxis->setLabel(property("yName").toString());
    if (property("precision").isValid())
        setAttribute(ATTR_YPRECISION, property("precision").toInt());
    // The labels above were set on the axes directly, past setAttribute(), so the change of look
    // is counted here.
    lookChanged();
    if (kind_ == Kind::Strip) {
        autoX_ = false;
        // The points per screen come before the traces, so that setNumTraces() creates the
        // histories at their final capacity.
        if (property("pointsPerScreen").isValid())
            setPointsPerScreen(property("pointsPerScreen").toInt());
        setNumTraces(property("numTraces").isValid() ? property("numTraces").toInt() : 1);
    }
    requestReplot();
}

// Shows the points as a graph or a curve, reusing a hidden plottable where sparePlot() finds one,
// and returns a new handle. Deleting a plot does not free its number, so an old handle does not
// come to mean a newer plot.
int GraphControl::addPlot(const std::vector<double>& x, const std::vector<double>& y, int plotStyle,
                          int pointStyle, int lineStyle, int color) {
    const QColor c = shownColor(color);
    const QPen pen = crisp(QPen(c, plotStyle == VAL_FAT_LINE ? 3 : 1, PenStyleOf(lineStyle)));
    QCPScatterStyle scatter = ScatterOf(pointStyle, c);
    // A scatter plot has no line, so without a marker nothing of it would be visible; small dots
    // stand in.
    if (plotStyle == VAL_SCATTER && scatter.isNone()) scatter = ScatterOf(VAL_SIMPLE_DOT, c);
    const bool line = plotStyle != VAL_SCATTER;
    Plot plot;
    if (NonDecreasing(x)) {
        auto* graph = sparePlot<QCPGraph>();
        if (!graph) graph = addGraph();
        // The `true` promises sorted points and spares the container a sort; NonDecreasing() has
        // just checked it.
        graph->data()->set(GraphPoints(x, y), true);
        // A spare still has the line style, pen and markers of its previous plot, so all three are
        // set every time.
        graph->setLineStyle(!line                        ? QCPGraph::lsNone
                            : plotStyle == VAL_THIN_STEP ? QCPGraph::lsStepLeft
                                                         : QCPGraph::lsLine);
        graph->setPen(pen);
        graph->setScatterStyle(scatter);
        plot.plottable = graph;
    } else {
        // Points in drawing order (a closed outline, a vertical line drawn upwards).
        auto* curve = sparePlot<QCPCurve>();
        if (!curve) curve = new QCPCurve(xAxis, yAxis);
        const size_t n = std::min(x.size(), y.size());
        QVector<double> keys(static_cast<qsizetype>(n)), values(static_cast<qsizetype>(n));
        std::copy_n(x.begin(), n, keys.begin());
        std::copy_n(y.begin(), n, values.begin());
        // Without explicit parameters QCPCurve numbers the points 0, 1, 2 and so on, and connects
        // them in that order whatever their x.
        curve->setData(keys, values);
        curve->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
        curve->setPen(pen);
        curve->setScatterStyle(scatter);
        plot.plottable = curve;
    }
    // Handles grow, and the map is ordered by handle, so walking it gives creation order.
    // plotData() and plotIsRectangle() rely on this for their index.
    const int handle = nextPlot_++;
    plots_[handle] = plot;
    requestReplot();
    return handle;
}

// Takes a hidden plottable of the wanted type off the spare list and shows it, or returns nullptr,
// upon which addPlot() makes a new one. With children A hidden, B shown, C hidden, A is passed
// over because B is drawn after it, and C is taken.
template <typename Kind>
Kind* GraphControl::sparePlot() {
    // Adding or removing a plottable makes QCustomPlot draw every layer at the next redraw;
    // showing a hidden one again does not. A spare is taken only when nothing shown is
    // drawn after it, so that the plot is drawn on top as a new one would be.
    const QList<QCPLayerable*> order = dataLayer_->children();
    for (auto it = order.begin(); it != order.end(); ++it) {
        auto* plot = qobject_cast<Kind*>(*it);
        // Being hidden is not enough: a strip trace switched off by ATTR_TRACE_VISIBLE is hidden
        // too, but it is still in use and not on the spare list.
        const auto spare = std::find(sparePlots_.begin(), sparePlots_.end(), plot);
        if (!plot || spare == sparePlots_.end()) continue;
        if (std::any_of(it + 1, order.end(), [](QCPLayerable* l) { return l->visible(); }))
            continue;
        sparePlots_.erase(spare);
        plot->setVisible(true);
        return plot;
    }
    return nullptr;
}

int GraphControl::addRectangle(double x1, double y1, double x2, double y2, int frameColor,
                               int fillColor) {
    // A measuring loop replaces its marker on every reply: deleted rectangles are kept
    // hidden and used again, as making one costs far more than moving it.
    QCPItemRect* rect = nullptr;
    if (spareRects_.empty()) {
        rect = new QCPItemRect(this);
    } else {
        rect = spareRects_.back();
        spareRects_.pop_back();
        rect->setVisible(true);
    }
    // Any two opposite corners will do. With y growing upwards, the top is the larger y: (5, 1)
    // and (2, 4) give top left (2, 4) and bottom right (5, 1).
    rect->topLeft->setCoords(std::min(x1, x2), std::max(y1, y2));
    rect->bottomRight->setCoords(std::max(x1, x2), std::min(y1, y2));
    rect->setPen(crisp(QPen(shownColor(frameColor))));
    rect->setBrush(fillColor == VAL_TRANSPARENT ? QBrush(Qt::NoBrush)
                                                : QBrush(shownColor(fillColor)));
    const int handle = nextPlot_++;
    // The entry's plottable stays null. Which of the two pointers is set tells deletePlot() and
    // plotData() what the entry is.
    plots_[handle].rect = rect;
    requestReplot();
    return handle;
}

// Hides the plot and moves it to the spare lists; the object stays alive in QCustomPlot. An
// unknown handle returns false and changes nothing, while -1 succeeds even with no plots. Without
// `redraw` the old picture stays until something else causes a redraw.
bool GraphControl::deletePlot(int handle, bool redraw) {
    const auto remove = [this](const Plot& plot) {
        if (plot.plottable) {
            plot.plottable->setVisible(false);
            sparePlots_.push_back(plot.plottable);
        }
        if (plot.rect) {
            plot.rect->setVisible(false);
            spareRects_.push_back(plot.rect);
        }
    };
    if (handle == -1) {
        for (const auto& entry : plots_) remove(entry.second);
        plots_.clear();
    } else {
        const auto it = plots_.find(handle);
        if (it == plots_.end()) return false;
        remove(it->second);
        plots_.erase(it);
    }
    if (redraw) requestReplot();
    return true;
}

// The index is a position among the plots that exist now, not a handle: with handles 1, 2 and 3,
// deleting 2 makes index 1 mean handle 3.
bool GraphControl::plotIsRectangle(int index) const {
    if (index < 0 || index >= numPlots()) return false;
    return std::next(plots_.begin(), index)->second.rect != nullptr;
}

// On a bad index the vectors are left as they were; otherwise their old contents are replaced. A
// rectangle gives left and right in x, bottom and top in y, so corners (2, 4) and (5, 1) come back
// as x = 2, 5 and y = 1, 4.
bool GraphControl::plotData(int index, std::vector<double>* x, std::vector<double>* y) const {
    if (index < 0 || index >= numPlots()) return false;
    const Plot& plot = std::next(plots_.begin(), index)->second;
    x->clear();
    y->clear();
    if (plot.rect) {
        *x = {plot.rect->topLeft->coords().x(), plot.rect->bottomRight->coords().x()};
        *y = {plot.rect->bottomRight->coords().y(), plot.rect->topLeft->coords().y()};
    } else if (auto* graph = qobject_cast<QCPGraph*>(plot.plottable)) {
        for (const QCPGraphData& p : *graph->data()) {
            x->push_back(p.key);
            y->push_back(p.value);
        }
    } else if (auto* curve = qobject_cast<QCPCurve*>(plot.plottable)) {
        // The curve's container is ordered by point number, so the points come back in the order
        // addPlot() got them.
        for (const QCPCurveData& p : *curve->data()) {
            x->push_back(p.key);
            y->push_back(p.value);
        }
    }
    return true;
}

bool GraphControl::setScaling(int axis, int mode, double min, double max) {
    if (axis != VAL_LEFT_YAXIS && axis != VAL_BOTTOM_XAXIS) return false;
    const bool isX = axis == VAL_BOTTOM_XAXIS;
    bool& autoscale = isX ? autoX_ : autoY_;
    // The x axis of a strip chart is never autoscaled here, because syncStripData() sets its range
    // from the points.
    autoscale = mode == VAL_AUTOSCALE && !(isX && kind_ == Kind::Strip);
    if (mode == VAL_MANUAL) {
        (isX ? manualX_ : manualY_) = QCPRange(min, max);
        // While the user's zoom or HOLD fixes the view, only the remembered range changes and the
        // axis stays put.
        if (!viewFixed()) (isX ? xAxis : yAxis)->setRange(min, max);
    }
    requestReplot();
    return true;
}

// Creates the cursor's line on first use and moves it afterwards. The line is vertical and runs
// through x over the whole height; y is only stored for graphCursor() to return.
void GraphControl::setGraphCursor(int cursor, double x, double y) {
    Cursor& c = cursors_[cursor];
    if (!c.line) {
        c.line = new QCPItemStraightLine(this);
        c.line->setPen(crisp(cursor == 1 ? QPen(Qt::red) : QPen(Qt::blue, 1, Qt::DashLine)));
    }
    c.x = x;
    c.y = y;
    c.line->point1->setCoords(x, 0.0);
    c.line->point2->setCoords(x, 1.0);
    requestReplot();
}

bool GraphControl::graphCursor(int cursor, double* x, double* y) const {
    const auto it = cursors_.find(cursor);
    if (it == cursors_.end()) return false;
    // Either pointer may be null when the caller wants only the other coordinate.
    if (x) *x = it->second.x;
    if (y) *y = it->second.y;
    return true;
}

// Also turns an XY graph into a strip chart, which is why the early return checks the kind as well
// as the count. Traces are added and removed at the end, so the remaining ones keep their numbers
// and points. A count below 1 is taken as 1.
void GraphControl::setNumTraces(int count) {
    count = std::max(1, count);
    if (kind_ == Kind::Strip && count == numTraces()) return;
    kind_ = Kind::Strip;
    autoX_ = false;
    while (numTraces() > count) {
        // removeGraph() deletes the graph, so pointers obtained from traceGraph() for this trace
        // end here.
        removeGraph(strip_.back().graph);
        strip_.pop_back();
    }
    while (numTraces() < count) {
        Trace trace;
        trace.graph = addGraph();
        trace.graph->setPen(crisp(QPen(ink_)));
        // A long history has many points to a pixel: QCustomPlot draws each pixel column's
        // range of values instead of every point.
        trace.graph->setAdaptiveSampling(true);
        trace.history.setCapacity(stripCapacity());
        strip_.push_back(trace);
    }
    stripChanged_ = true;
    requestReplot();
}

// Depends on stripSpan_, stripSpanPoints_ and pointsPerScreen_; whoever changes one of them must
// pass the new capacity on to each history.
size_t GraphControl::stripCapacity() const {
    return static_cast<size_t>(stripSpan_ > 0 ? stripSpanPoints_ : pointsPerScreen_);
}

// At least 2, because syncStripData() makes the axis pointsPerScreen_ - 1 wide and a single point
// would leave it no width.
void GraphControl::setPointsPerScreen(int count) {
    if (std::max(2, count) == pointsPerScreen_) return;
    pointsPerScreen_ = std::max(2, count);
    for (Trace& trace : strip_) {
        // Compared before setCapacity(), while the size still shows that points are about to be
        // cut. With a span set, the capacity does not depend on the points per screen and nothing
        // is cut.
        if (trace.history.size() > stripCapacity()) trace.copyStale = true;
        trace.history.setCapacity(stripCapacity());
    }
    stripChanged_ = true;
    requestReplot();
}

void GraphControl::setStripSpan(double span, int maxPoints) {
    const double newSpan = span > 0 ? span : 0.0;
    const int newPoints = std::max(1, maxPoints);
    // Repeating the current setting must return here, since going on would empty the chart. With a
    // span of 0, maxPoints plays no part, so a different value is no change.
    if (newSpan == stripSpan_ && (newSpan == 0 || newPoints == stripSpanPoints_)) return;
    stripSpan_ = newSpan;
    stripSpanPoints_ = newPoints;
    // Points by index and points on a time axis do not mix.
    for (Trace& trace : strip_) {
        trace.history.clear();
        trace.history.setCapacity(stripCapacity());
    }
    clearStrip();
}

// Deals `count` values in all, not per trace, and starts at trace 1 on each call. With 2 traces,
// start 0, skip 1 and count 4 it reads values[0], [2], [4] and [6]: the first trace gets [0] and
// [4], the second [2] and [6]. The array must reach index start + (count - 1) * (skip + 1).
void GraphControl::appendStrip(const double* values, int count, int start, int skip) {
    if (strip_.empty() || count <= 0) return;
    const int step = std::max(0, skip) + 1;
    for (int i = 0; i < count; ++i) {
        StripHistory& history = strip_[static_cast<size_t>(i) % strip_.size()].history;
        // A point's x is the number of appends before it, so it keeps growing while old points
        // drop out, and the newest lies at appended() - 1, where syncStripData() ends the axis.
        history.append({static_cast<double>(history.appended()), values[start + i * step]});
    }
    stripChanged_ = true;
    requestReplot();
}

// Values beyond the number of traces are ignored, and traces beyond `count` get no point. With a
// span of 10, a point at x = 25 drops that trace's points before 15.
void GraphControl::appendStripAt(double x, const double* values, int count) {
    count = std::min(count, numTraces());
    for (int i = 0; i < count; ++i) {
        StripHistory& history = strip_[static_cast<size_t>(i)].history;
        history.append({x, values[i]});
        if (stripSpan_ > 0) history.dropBefore(x - stripSpan_);
    }
    stripChanged_ = true;
    // Drawn at the next redraw: the caller asks for it at its own pace (requestStripReplot).
    if (!dirty_) onlyStripPoints_ = true;
    // Set after the test above: if a redraw was already waiting, it may be for other changes, and
    // these points must not pass as the only one.
    dirty_ = true;
}

void GraphControl::clearStrip() {
    for (Trace& trace : strip_) {
        trace.history.clear();
        // The graph still holds the old points, which the append counts alone would not reveal, so
        // the next copy has to start afresh.
        trace.copyStale = true;
    }
    stripChanged_ = true;
    requestReplot();
}

// Values run from oldest to newest. An unknown trace gives an empty vector, just like a trace
// without points.
std::vector<double> GraphControl::stripTrace(int trace) const {
    const StripHistory* history = stripHistory(trace);
    if (!history) return {};
    std::vector<double> values(history->size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = (*history)[i].value;
    return values;
}

// Points into strip_, so it holds only until setNumTraces() adds or removes traces.
const StripHistory* GraphControl::stripHistory(int trace) const {
    if (trace < 1 || trace > numTraces()) return nullptr;
    return &strip_[static_cast<size_t>(trace - 1)].history;
}

// The graph's data is only as new as the last syncStripData(); stripHistory() has the points
// appended since.
QCPGraph* GraphControl::traceGraph(int trace) const {
    if (trace < 1 || trace > numTraces()) return nullptr;
    return strip_[static_cast<size_t>(trace - 1)].graph;
}

// Works on a copy of the trace's pen, which is set back after the switch. An attribute not listed
// leaves the trace as it is and returns false.
bool GraphControl::setTraceAttribute(int trace, int attribute, int value) {
    QCPGraph* graph = traceGraph(trace);
    if (!graph) return false;
    QPen pen = graph->pen();
    switch (attribute) {
        case ATTR_TRACE_COLOR:
            pen.setColor(shownColor(value));
            break;
        case ATTR_TRACE_VISIBLE:
            graph->setVisible(value != 0);
            break;
        case ATTR_LINE_STYLE:
            pen.setStyle(PenStyleOf(value));
            break;
        case ATTR_TRACE_THICKNESS:
            // Built from a fresh pen because the current width is already in device pixels; colour
            // and style are carried over.
            pen = crisp(QPen(pen.color(), std::max(1, value), pen.style()));
            break;
        default:
            return false;
    }
    graph->setPen(pen);
    requestReplot();
    return true;
}

bool GraphControl::setTraceAttribute(int trace, int attribute, const QString& value) {
    QCPGraph* graph = traceGraph(trace);
    if (!graph || attribute != ATTR_TRACE_LG_TEXT) return false;
    graph->setName(value);
    requestReplot();
    return true;
}

// Anything that is not an x attribute ends up at the y axis, so callers check the attribute first.
QCPAxis* GraphControl::axisFor(int attribute) const {
    switch (attribute) {
        case ATTR_XNAME:
        case ATTR_XAXIS_VISIBLE:
        case ATTR_XPRECISION:
            return xAxis;
        default:
            return yAxis;
    }
}

// The points per screen and the trace count return at once, as their setters ask for a redraw
// themselves when something changes. Cases that break go on to count a change of look, which makes
// the next redraw draw every layer.
bool GraphControl::setAttribute(int attribute, int value) {
    switch (attribute) {
        case ATTR_GRAPH_HELD:
            setHeld(value != 0);
            return true;
        case ATTR_POINTS_PER_SCREEN:
            setPointsPerScreen(value);
            return true;
        case ATTR_NUM_TRACES:
            setNumTraces(value);
            return true;
        case ATTR_FRAME_COLOR:
            colors_[0] = value;
            ownColors_[0] = true;
            setBackground(QBrush(ColorFromRgb(value)));
            break;
        case ATTR_PLOT_BGCOLOR:
            colors_[1] = value;
            ownColors_[1] = true;
            axisRect()->setBackground(QBrush(ColorFromRgb(value)));
            break;
        case ATTR_TEXT_COLOR:
            colors_[2] = value;
            ownColors_[2] = true;
            for (QCPAxis* axis : {xAxis, yAxis}) {
                axis->setLabelColor(ColorFromRgb(value));
                axis->setTickLabelColor(ColorFromRgb(value));
            }
            break;
        case ATTR_XAXIS_VISIBLE:
        case ATTR_YAXIS_VISIBLE:
            axisFor(attribute)->setVisible(value != 0);
            break;
        case ATTR_XPRECISION:
        case ATTR_YPRECISION:
            // In fixed notation the precision is the number of decimals, so 2 shows 1.5 as 1.50;
            // in QCustomPlot's default format it would limit the significant digits.
            axisFor(attribute)->setNumberFormat("f");
            // Out-of-range values are clamped, and attribute() returns the clamped one: setting 20
            // reads back as 15.
            axisFor(attribute)->setNumberPrecision(std::clamp(value, 0, 15));
            break;
        default:
            return false;
    }
    lookChanged();
    requestReplot();
    return true;
}

bool GraphControl::setAttribute(int attribute, const QString& value) {
    if (attribute != ATTR_XNAME && attribute != ATTR_YNAME) return false;
    axisFor(attribute)->setLabel(value);
    lookChanged();
    requestReplot();
    return true;
}

// `value` is written only when the result is true.
bool GraphControl::attribute(int attribute, int* value) const {
    switch (attribute) {
        case ATTR_GRAPH_HELD:
            *value = held() ? 1 : 0;
            return true;
        case ATTR_POINTS_PER_SCREEN:
            *value = pointsPerScreen_;
            return true;
        case ATTR_NUM_TRACES:
            *value = numTraces();
            return true;
        case ATTR_FRAME_COLOR:
            *value = colors_[0];
            return true;
        case ATTR_PLOT_BGCOLOR:
            *value = colors_[1];
            return true;
        case ATTR_TEXT_COLOR:
            *value = colors_[2];
            return true;
        case ATTR_XAXIS_VISIBLE:
        case ATTR_YAXIS_VISIBLE:
            *value = axisFor(attribute)->visible() ? 1 : 0;
            return true;
        case ATTR_XPRECISION:
        case ATTR_YPRECISION:
            *value = axisFor(attribute)->numberPrecision();
            return true;
        default:
            return false;
    }
}

bool GraphControl::attribute(int attribute, QString* value) const {
    if (attribute != ATTR_XNAME && attribute != ATTR_YNAME) return false;
    *value = axisFor(attribute)->label();
    return true;
}

// Looks at every trace, as appendStripAt() may have fed only the first few and left the others
// behind.
double GraphControl::newestStripX() const {
    double newest = -std::numeric_limits<double>::infinity();
    for (const Trace& trace : strip_)
        if (!trace.history.empty()) newest = std::max(newest, trace.history.newest().x);
    return newest;
}

void GraphControl::syncStripData() {
    if (!stripChanged_) return;
    stripChanged_ = false;
    unsigned long long appended = 0;
    for (Trace& trace : strip_) {
        copyStripData(trace);
        appended = std::max(appended, trace.history.appended());
    }
    drawnNewestX_ = newestStripX();
    if (stripSpan_ > 0) {
        // Until the span is full the axis starts where the chart's x starts, at 0.
        const double upper = std::max(drawnNewestX_, stripSpan_);
        // With a span of 10, a newest point at 4 gives 0 to 10 and one at 25 gives 15 to 25. A
        // chart without points gives 0 to 10 too, as its newest x of -infinity loses to the span.
        xAxis->setRange(upper - stripSpan_, upper);
        return;
    }
    // With 100 points per screen, 30 appended points give 0 to 99 and 250 give 150 to 249. Taking
    // the maximum before subtracting 1 keeps the unsigned value from wrapping when nothing has
    // been appended.
    const double upper =
        static_cast<double>(std::max<unsigned long long>(appended, pointsPerScreen_) - 1);
    xAxis->setRange(upper - (pointsPerScreen_ - 1), upper);
}

// Brings the graph's points in line with the history, by adding and removing at the ends where
// possible and by rewriting everything otherwise.
void GraphControl::copyStripData(Trace& trace) {
    QCPGraphDataContainer& data = *trace.graph->data();
    const StripHistory& history = trace.history;
    const unsigned long long fresh = history.appended() - trace.copied;
    trace.copied = history.appended();
    // More fresh points than the history holds means some have already dropped out, so everything
    // is rewritten. Otherwise the fresh ones are the last in the history: with 100 kept and 30
    // fresh, those at 70 to 99 are added.
    if (!trace.copyStale && fresh <= history.size()) {
        // Only what came and went since the last copy: a long history is not copied whole
        // at every redraw.
        for (size_t i = history.size() - fresh; i < history.size(); ++i)
            data.add(QCPGraphData(history[i].x, history[i].value));
        if (!history.empty()) data.removeBefore(history[0].x);
        // removeBefore() goes by x, so dropped points sharing the x of the oldest kept one stay in
        // the graph. The counts then differ and the full copy below puts it right.
        if (static_cast<size_t>(data.size()) == history.size()) return;
    }
    trace.copyStale = false;
    // Written in place: the container is sized anew only when the count changes.
    if (static_cast<size_t>(data.size()) != history.size())
        data.set(QVector<QCPGraphData>(static_cast<qsizetype>(history.size())), true);
    // Writing through the iterator bypasses the container's sorting, so it relies on the history's
    // x never decreasing.
    auto point = data.begin();
    for (size_t i = 0; i < history.size(); ++i, ++point)
        *point = QCPGraphData(history[i].x, history[i].value);
}
