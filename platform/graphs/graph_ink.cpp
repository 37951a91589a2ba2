#include "platform/graphs/graph_ink.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace lt::platform {

namespace {

// Room around the geometry for a pen's width and the rounding of non-antialiased drawing.
double PenMargin(const QPen& pen) {
    return std::max(1.0, pen.widthF()) + 2.0;
}

// `box` grown by `margin`, in whole pixels within `area`.
QRect Within(QRectF box, double margin, const QRect& area) {
    box = box.normalized().adjusted(-margin, -margin, margin, margin);
    if (!std::isfinite(box.left()) || !std::isfinite(box.right()) || !std::isfinite(box.top()) ||
        !std::isfinite(box.bottom()))
        return area;
    return (box & QRectF(area)).toAlignedRect() & area;
}

// The data's key and value ranges on the plottable's axes. Lines between points and steps
// stay inside them; fills and impulses reach beyond and are not given here.
QRect DataBox(const QCPAbstractPlottable* plottable, int count, const QCPScatterStyle& scatter,
              const QRect& area) {
    bool foundKeys = false;
    bool foundValues = false;
    const QCPRange keys = plottable->getKeyRange(foundKeys);
    const QCPAxis* keyAxis = plottable->keyAxis();
    const QCPAxis* valueAxis = plottable->valueAxis();
    // The value range takes a pass over every point: with many points to a pixel (a long
    // strip chart) the box reaches from the bottom to the top instead.
    const bool dense = count > 2 * std::max(area.width(), area.height());
    const QCPRange values =
        dense ? (foundValues = true, valueAxis->range()) : plottable->getValueRange(foundValues);
    if (!foundKeys || !foundValues) return {};
    const QPointF from(keyAxis->coordToPixel(keys.lower), valueAxis->coordToPixel(values.lower));
    const QPointF to(keyAxis->coordToPixel(keys.upper), valueAxis->coordToPixel(values.upper));
    const bool keyAcross = keyAxis->orientation() == Qt::Horizontal;
    const QRectF box = keyAcross ? QRectF(from, to) : QRectF(from.transposed(), to.transposed());
    const double points = scatter.isNone() ? 0.0 : scatter.size() / 2 + PenMargin(scatter.pen());
    return Within(box, PenMargin(plottable->pen()) + points, area);
}

}  // namespace

QRect InkBounds(const QCPLayerable* layerable, const QRect& area) {
    if (!layerable->realVisibility()) return {};
    if (const auto* graph = qobject_cast<const QCPGraph*>(layerable)) {
        if (graph->brush().style() != Qt::NoBrush || graph->lineStyle() == QCPGraph::lsImpulse)
            return area;
        return DataBox(graph, graph->dataCount(), graph->scatterStyle(), area);
    }
    if (const auto* curve = qobject_cast<const QCPCurve*>(layerable)) {
        if (curve->brush().style() != Qt::NoBrush) return area;
        return DataBox(curve, curve->dataCount(), curve->scatterStyle(), area);
    }
    if (const auto* rect = qobject_cast<const QCPItemRect*>(layerable)) {
        const QRectF box(rect->topLeft->pixelPosition(), rect->bottomRight->pixelPosition());
        return Within(box, PenMargin(rect->pen()), area);
    }
    if (const auto* line = qobject_cast<const QCPItemStraightLine*>(layerable)) {
        // A vertical line (a cursor) is one column; any other crosses the whole area.
        const QPointF a = line->point1->pixelPosition();
        const QPointF b = line->point2->pixelPosition();
        if (a.x() != b.x()) return area;
        return Within(QRectF(a.x(), area.top(), 0.0, area.height()), PenMargin(line->pen()), area);
    }
    return area;
}

}  // namespace lt::platform
