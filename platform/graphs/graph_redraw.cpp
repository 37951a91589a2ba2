// Redrawing the graph widget. Plots, traces, rectangles and cursors live on a layer of their
// own (the data layer, between the grid and the axes). The layers below and above it are
// kept as two pictures after each full redraw; when nothing but data changed since then,
// the widget copies the picture below, draws the data straight over it and lays the
// picture above on top, only where the data changed: where plots and changed items were
// and are now.
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_ink.h"

#include <algorithm>

#include "platform/ui/frame_clock.h"

namespace {

// True when any pixel of `rect` (device-independent pixels) is not fully transparent.
bool HasInk(const QImage& image, const QRect& rect) {
    const double ratio = image.devicePixelRatio();
    const QRect pixels =
        QRect(rect.topLeft() * ratio, QSizeF(QSizeF(rect.size()) * ratio).toSize()) & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qAlpha(line[x]) != 0) return true;
    }
    return false;
}

// `rect` of `image`, in device-independent pixels, drawn where it belongs.
void DrawPart(QPainter* painter, const QImage& image, const QRect& rect) {
    const double ratio = image.devicePixelRatio();
    painter->drawImage(rect.topLeft(), image,
                       QRect(rect.topLeft() * ratio, QSizeF(QSizeF(rect.size()) * ratio).toSize()));
}

// QCPLayer::draw is QCustomPlot's own; through it the data layer draws onto the widget
// rather than into a buffer that would be cleared and then blended every frame.
struct LayerAccess : QCPLayer {
    static void Draw(QCPLayer* layer, QCPPainter* painter) {
        (layer->*&LayerAccess::draw)(painter);
    }
};

}  // namespace

void GraphControl::setUpLayers() {
    dataLayer_ = layer(QStringLiteral("main"));
    dataLayer_->setMode(QCPLayer::lmBuffered);
    // The overlay holds nothing here; as a logical layer it shares the axes' buffer.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // The plot layout draws nothing; off the data layer it does not widen the data's area.
    plotLayout()->setLayer(QStringLiteral("background"));
    // The legend is never shown: plots added to it would make the legend's buffer stale
    // and every redraw after a new plot a full one.
    setAutoAddPlottableToLegend(false);
    // Every full redraw, also one QCustomPlot does itself (on a resize), records what it drew.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        drawn_ = scene();
        staticStale_ = true;
        ++fullReplots_;
    });
    backgroundChanged();
}

void GraphControl::backgroundChanged() {
    // Opaque, the widget is drawn without its parent below it.
    QWidget::setAttribute(Qt::WA_OpaquePaintEvent, opaqueBackground());
}

bool GraphControl::opaqueBackground() const {
    return mBackgroundBrush.style() == Qt::SolidPattern && mBackgroundBrush.isOpaque();
}

bool GraphControl::composesPicture() const {
    return dataBuffer() && opaqueBackground() && viewport() == rect();
}

void GraphControl::setOverlay(QWidget* overlay) {
    overlay_ = overlay;
    overlay->hide();
    staticStale_ = true;
    update();
}

void GraphControl::requestReplot() {
    dirty_ = true;
    lt::platform::DrawAtNextFrame(this, [this] { onReplotDue(); });
}

void GraphControl::onReplotDue() {
    // A hidden graph is drawn when it is shown again.
    if (dirty_ && isVisible()) replotNow();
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
    if (kind_ == Kind::Strip) syncStripData();
    if (autoX_) xAxis->rescale(true);
    if (autoY_) yAxis->rescale(true);
    if (drawn_ && *drawn_ == scene() && onlyDataInvalidated()) {
        // The other layers' buffers still hold the right picture: only where plots and the
        // items that changed were or are now is drawn again. One rectangle: painting
        // through a clip of several costs more than it saves.
        std::vector<ShownItem> now = shownItems();
        const QRect ink = changedInk(now);
        shown_ = std::move(now);
        if (composesPicture()) {
            update(ink);  // paintEvent draws the data itself
        } else {
            // QCPLayer::replot asks for the whole widget to be drawn.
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
    } else {
        replot(rpQueuedRefresh);
        shown_ = shownItems();
    }
    ++replots_;
}

GraphControl::Scene GraphControl::scene() const {
    return {xAxis->range(), yAxis->range(), viewport(), look_};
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
    // QCPLayer::draw moves each clip rect up by a pixel: the margin covers that.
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

QCPAbstractPaintBuffer* GraphControl::dataBuffer() const {
    // The buffers are dealt to the layers as QCustomPlot::setupPaintBuffers does: logical
    // layers share one, a buffered layer has one of its own and ends the shared one.
    qsizetype index = 0;
    for (int i = 0; i < layerCount(); ++i) {
        if (layer(i)->mode() != QCPLayer::lmBuffered) continue;
        ++index;
        if (layer(i) == dataLayer_) break;
        if (i + 1 < layerCount() && layer(i + 1)->mode() == QCPLayer::lmLogical) ++index;
    }
    return index < mPaintBuffers.size() ? mPaintBuffers.at(index).data() : nullptr;
}

bool GraphControl::onlyDataInvalidated() {
    // Adding or removing a plot marks the data layer's buffer as stale, which drawing that
    // layer again mends; any other stale buffer needs the full redraw.
    QCPAbstractPaintBuffer* data = dataBuffer();
    if (!data) return false;
    for (const auto& buffer : std::as_const(mPaintBuffers))
        if (buffer.data() != data && buffer->invalidated()) return false;
    data->setInvalidated(false);
    return true;
}

void GraphControl::composeStatic() {
    staticStale_ = false;
    const double ratio = bufferDevicePixelRatio();
    const QRect area(QPoint(0, 0), viewport().size());
    // Opaque, so that it is copied to the screen rather than blended.
    under_ = QImage(area.size() * ratio, QImage::Format_RGB32);
    under_.setDevicePixelRatio(ratio);
    over_ = QImage(under_.size(), QImage::Format_ARGB32_Premultiplied);
    over_.setDevicePixelRatio(ratio);
    over_.fill(Qt::transparent);
    QCPPainter below(&under_);
    below.fillRect(area, mBackgroundBrush);
    drawBackground(&below);
    QCPPainter above(&over_);
    const QCPAbstractPaintBuffer* data = dataBuffer();
    bool pastData = false;
    for (const auto& buffer : std::as_const(mPaintBuffers)) {
        if (buffer.data() == data)
            pastData = true;
        else
            buffer->draw(pastData ? &above : &below);
    }
    if (overlay_) overlay_->render(&above, overlay_->pos());
    // Inside the data's area the layers above it draw little (ticks, axis lines): only
    // the tiles holding some of it are drawn over the data.
    const QRect inner = dataRect();
    overRegion_ = QRegion(area) - inner;
    constexpr int kTile = 16;
    for (int y = inner.top(); y <= inner.bottom(); y += kTile) {
        for (int x = inner.left(); x <= inner.right(); x += kTile) {
            const QRect tile = QRect(x, y, kTile, kTile) & inner;
            if (HasInk(over_, tile)) overRegion_ += tile;
        }
    }
}

void GraphControl::paintEvent(QPaintEvent* event) {
    // The picture of QCustomPlot::paintEvent in fewer passes over the pixels: what lies
    // below the data is one opaque copy, the data is drawn onto it, and what lies above
    // the data is laid on top only where there is some.
    if (!composesPicture()) {
        QCustomPlot::paintEvent(event);
        if (overlay_) {
            QPainter painter(this);
            overlay_->render(&painter, overlay_->pos());
        }
        return;
    }
    if (staticStale_ || under_.deviceIndependentSize() != QSizeF(viewport().size()))
        composeStatic();
    QCPPainter painter(this);
    if (!painter.isActive()) return;
    for (const QRect& r : event->region()) DrawPart(&painter, under_, r);
    painter.save();
    LayerAccess::Draw(dataLayer_, &painter);
    painter.restore();
    for (const QRect& r : overRegion_ & event->region()) DrawPart(&painter, over_, r);
}
