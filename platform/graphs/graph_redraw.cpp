// Redrawing the graph widget. Plots, traces, rectangles and cursors live on a layer with a
// buffer of its own (the data layer, between the grid and the axes). When nothing but data
// changed since the last full redraw, only that layer is drawn again, and QCustomPlot's
// paint event lays it between the unchanged pictures below and above it.
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_ink.h"
#include "platform/graphs/graph_interaction.h"

#include <algorithm>

#include "platform/ui/frame_clock.h"

void GraphControl::setUpLayers() {
    dataLayer_ = layer(QStringLiteral("main"));
    dataLayer_->setMode(QCPLayer::lmBuffered);
    // The overlay holds nothing here; as a logical layer it shares the axes' buffer.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // The plot layout draws nothing; off the data layer it does not widen the data's area.
    plotLayout()->setLayer(QStringLiteral("background"));
    // QCustomPlot's legend is not used (the panels' legend is a widget of its own): plots
    // added to it would make the axes' buffer stale and every redraw after a new plot a
    // full one.
    setAutoAddPlottableToLegend(false);
    // The background is an opaque colour: the widget is drawn without its parent below it.
    QWidget::setAttribute(Qt::WA_OpaquePaintEvent);
    // Every full redraw, also one QCustomPlot does itself (on a resize), records what it drew.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        drawn_ = scene();
        ++fullReplots_;
    });
    stripWait_.setSingleShot(true);
    connect(&stripWait_, &QTimer::timeout, this,
            [this] { lt::platform::DrawAtNextFrame(this, [this] { onReplotDue(); }); });
}

void GraphControl::requestReplot() {
    onlyStripPoints_ = false;
    dirty_ = true;
    lt::platform::DrawAtNextFrame(this, [this] { onReplotDue(); });
}

void GraphControl::requestStripReplot() {
    if (!dirty_) onlyStripPoints_ = true;  // nothing to draw but that
    dirty_ = true;
    lt::platform::DrawAtNextFrame(this, [this] { onReplotDue(); });
}

bool GraphControl::stripPointsCanWait() const {
    if (!onlyStripPoints_ || !drawn_ || !sinceRedraw_.isValid() ||
        sinceRedraw_.elapsed() >= kStripPointsWaitMs)
        return false;
    const double column = xAxis->range().size() / std::max(1, axisRect()->width());
    const double moved = newestStripX() - drawnNewestX_;
    return moved >= 0 && moved < column;
}

void GraphControl::onReplotDue() {
    // A hidden graph is drawn when it is shown again.
    if (!dirty_ || !isVisible()) return;
    if (stripPointsCanWait()) {
        // Drawn with the next points that move the picture, or when the wait is over.
        if (!stripWait_.isActive())
            stripWait_.start(static_cast<int>(kStripPointsWaitMs - sinceRedraw_.elapsed()));
        return;
    }
    replotNow();
}

void GraphControl::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (dirty_) replotNow();
}

void GraphControl::resizeEvent(QResizeEvent* event) {
    if (isVisible()) {
        QCustomPlot::resizeEvent(event);
        return;
    }
    // QCustomPlot redraws every layer at each resize. A hidden graph (one of another mode,
    // or any graph while its window is laid out before it is first shown) is drawn once,
    // when it is shown.
    setViewport(rect());
    dirty_ = true;
}

void GraphControl::replotNow() {
    dirty_ = false;
    onlyStripPoints_ = false;
    sinceRedraw_.restart();
    stripWait_.stop();
    // Held, the plots on screen are copies: the data given since waits for the release.
    // A view the user chose stays as it is while the data comes in.
    const QCPRange x = xAxis->range(), y = yAxis->range();
    if (!held_) {
        if (kind_ == Kind::Strip) syncStripData();
        if (autoX_) xAxis->rescale(true);
        if (autoY_) yAxis->rescale(true);
    }
    if (viewFixed()) {
        xAxis->setRange(x);
        yAxis->setRange(y);
    }
    const bool sameScene = drawn_ && *drawn_ == scene();
    const bool overlay = overlayChanged_ || interaction_->overlayFollowsData();
    overlayChanged_ = false;
    if (held_ && sameScene && !overlay) return;  // the held picture is on screen
    // The data layer alone when the axes, the size and the look are as last drawn and
    // nothing over the data changed; QCPLayer::replot draws every layer itself when
    // another one changed (a plot added or removed).
    if (sameScene && !overlay) {
        replotData();
    } else {
        replot(rpQueuedRefresh);
        shown_ = shownItems();
    }
    ++replots_;
}

GraphControl::Scene GraphControl::scene() const {
    return {xAxis->range(), yAxis->range(), viewport(), look_};
}

void GraphControl::replotData() {
    // Only where plots and the items that changed were or are now is painted again. One
    // rectangle: painting through a clip of several costs more than it saves.
    std::vector<ShownItem> now = shownItems();
    const QRect ink = changedInk(now);
    shown_ = std::move(now);
    // QCPLayer::replot asks for the whole widget to be painted; that request is dropped
    // (setUpdatesEnabled would ask for the whole widget again when updates come back on).
    // Qt sets this attribute itself; it is put back as it was at once (decision 0010).
    const bool updatesOff = testAttribute(Qt::WA_UpdatesDisabled);
    const int full = fullReplots_;
    QWidget::setAttribute(Qt::WA_UpdatesDisabled, true);
    dataLayer_->replot();
    QWidget::setAttribute(Qt::WA_UpdatesDisabled, updatesOff);
    if (fullReplots_ != full)
        update();  // QCustomPlot found a reason to draw every layer after all
    else
        update(ink);
}

QRect GraphControl::dataRect() const {
    QRect area;
    for (QCPLayerable* child : dataLayer_->children()) {
        QRect clip = viewport();
        if (auto* plottable = qobject_cast<QCPAbstractPlottable*>(child))
            clip = plottable->keyAxis()->axisRect()->rect() &
                   plottable->valueAxis()->axisRect()->rect();
        else if (auto* item = qobject_cast<QCPAbstractItem*>(child);
                 item && item->clipToAxisRect() && item->clipAxisRect())
            clip = item->clipAxisRect()->rect();
        area |= clip;
    }
    // QCustomPlot moves each clip rect up by a pixel: the margin covers that.
    return area.adjusted(-1, -1, 1, 1) & viewport();
}

std::vector<GraphControl::ShownItem> GraphControl::shownItems() const {
    const QRect area = dataRect();
    std::vector<ShownItem> items;
    for (const QCPLayerable* child : dataLayer_->children()) {
        ShownItem shown;
        shown.item = child;
        shown.ink = lt::platform::InkBounds(child, area);
        shown.order = static_cast<int>(items.size());
        if (const auto* rect = qobject_cast<const QCPItemRect*>(child)) {
            shown.place =
                QRectF(rect->topLeft->pixelPosition(), rect->bottomRight->pixelPosition());
            shown.pen = rect->pen();
            shown.brush = rect->brush();
        } else if (const auto* line = qobject_cast<const QCPItemStraightLine*>(child)) {
            shown.place = QRectF(line->point1->pixelPosition(), line->point2->pixelPosition());
            shown.pen = line->pen();
        } else {
            shown.plot = true;  // plots, and any other kind, count as changed every time
        }
        items.push_back(shown);
    }
    return items;
}

QRect GraphControl::changedInk(const std::vector<ShownItem>& now) const {
    const auto before = [this](const QCPLayerable* item) {
        return std::find_if(shown_.begin(), shown_.end(),
                            [item](const ShownItem& s) { return s.item == item; });
    };
    QRect changed;
    for (const ShownItem& item : now) {
        const auto was = before(item.item);
        const bool same = was != shown_.end() && !item.plot && was->ink == item.ink &&
                          was->place == item.place && was->pen == item.pen &&
                          was->brush == item.brush && was->order == item.order;
        if (same) continue;
        changed |= item.ink;
        if (was != shown_.end()) changed |= was->ink;
    }
    for (const ShownItem& was : shown_) {
        const bool gone = std::none_of(now.begin(), now.end(),
                                       [&was](const ShownItem& s) { return s.item == was.item; });
        if (gone) changed |= was.ink;
    }
    return changed;
}
