/*
 * Freezes a graph's picture by copying the visible plots and items of its live layer to a separate
 * layer and hiding the live one. The constructor makes the copies and the destructor removes them
 * and shows the live layer again, so the hold lasts as long as the object. The plot and the live
 * layer must outlive it. The plot owns the copies; the vectors here only remember which ones to
 * remove.
 */
#include "platform/graphs/graph_hold.h"

#include <qcustomplot.h>

namespace lt::platform {

namespace {

// Layer names are unique within a plot, so a plot can have one HeldPicture at a time.
constexpr const char* kHeldLayer = "held";

void CopyLook(const QCPAbstractPlottable* from, QCPAbstractPlottable* to) {
    to->setPen(from->pen());
    to->setBrush(from->brush());
    to->setName(from->name());
    to->setAntialiased(from->antialiased());
}

QCPAbstractPlottable* CopyOf(QCPAbstractPlottable* plottable) {
    if (auto* graph = qobject_cast<QCPGraph*>(plottable)) {
        auto* copy = new QCPGraph(graph->keyAxis(), graph->valueAxis());
        // A new container filled from the old one: sharing the pointer would let new data into the
        // held picture.
        copy->setData(QSharedPointer<QCPGraphDataContainer>::create(*graph->data()));
        copy->setLineStyle(graph->lineStyle());
        copy->setScatterStyle(graph->scatterStyle());
        copy->setAdaptiveSampling(graph->adaptiveSampling());
        CopyLook(graph, copy);
        return copy;
    }
    if (auto* curve = qobject_cast<QCPCurve*>(plottable)) {
        auto* copy = new QCPCurve(curve->keyAxis(), curve->valueAxis());
        copy->setData(QSharedPointer<QCPCurveDataContainer>::create(*curve->data()));
        copy->setLineStyle(curve->lineStyle());
        copy->setScatterStyle(curve->scatterStyle());
        CopyLook(curve, copy);
        return copy;
    }
    // Other kinds of plot are not copied, and the constructor leaves them out of the picture.
    return nullptr;
}

QCPAbstractItem* CopyOf(QCustomPlot* plot, QCPAbstractItem* item) {
    if (auto* rect = qobject_cast<QCPItemRect*>(item)) {
        auto* copy = new QCPItemRect(plot);
        // Copied as coordinates, not pixels, so the copy moves with the held plots when the view
        // is zoomed.
        copy->topLeft->setCoords(rect->topLeft->coords());
        copy->bottomRight->setCoords(rect->bottomRight->coords());
        copy->setPen(rect->pen());
        copy->setBrush(rect->brush());
        return copy;
    }
    if (auto* line = qobject_cast<QCPItemStraightLine*>(item)) {
        auto* copy = new QCPItemStraightLine(plot);
        copy->point1->setCoords(line->point1->coords());
        copy->point2->setCoords(line->point2->coords());
        copy->setPen(line->pen());
        return copy;
    }
    return nullptr;
}

}  // namespace

HeldPicture::HeldPicture(QCustomPlot* plot, QCPLayer* live) : plot_(plot), live_(live) {
    plot_->addLayer(kHeldLayer, live_, QCustomPlot::limAbove);
    layer_ = plot_->layer(kHeldLayer);
    // Copied from the list as it is now: the copies join the plot's lists as they are made.
    const QList<QCPLayerable*> shown = live_->children();
    for (QCPLayerable* child : shown) {
        // A plot or item that was hidden on its own must not appear in the held picture.
        if (!child->visible()) continue;
        QCPLayerable* copy = nullptr;
        if (auto* plottable = qobject_cast<QCPAbstractPlottable*>(child)) {
            if (QCPAbstractPlottable* p = CopyOf(plottable)) plottables_.push_back(p), copy = p;
        } else if (auto* item = qobject_cast<QCPAbstractItem*>(child)) {
            if (QCPAbstractItem* i = CopyOf(plot_, item)) items_.push_back(i), copy = i;
        }
        // New plots and items start on the plot's current layer, so they have to be moved.
        if (copy) copy->setLayer(layer_);
    }
    // Hiding the layer leaves the visible flag of each plot on it untouched.
    live_->setVisible(false);
}

HeldPicture::~HeldPicture() {
    // The copies go before their layer, because removing a layer moves whatever is still on it to
    // a neighbouring one.
    for (QCPAbstractItem* item : items_) plot_->removeItem(item);
    for (QCPAbstractPlottable* plottable : plottables_) plot_->removePlottable(plottable);
    plot_->removeLayer(layer_);
    live_->setVisible(true);
}

}  // namespace lt::platform
