// The user's view of a graph: zoomed or panned ranges and HOLD, over the logic's plotting.
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_hold.h"
#include "platform/graphs/graph_interaction.h"

void GraphControl::setUserRanges(const QCPRange& x, const QCPRange& y) {
    userView_ = true;
    xAxis->setRange(x);
    yAxis->setRange(y);
    requestReplot();
}

void GraphControl::resetView() {
    userView_ = false;
    if (!held_) applyLogicRanges();
    requestReplot();
}

void GraphControl::applyLogicRanges() {
    // Autoscaled axes and a strip chart's x-axis get their range at the next redraw.
    if (!autoX_ && kind_ != Kind::Strip) xAxis->setRange(manualX_);
    if (!autoY_) yAxis->setRange(manualY_);
    stripChanged_ = true;
}

void GraphControl::setHeld(bool held) {
    if (held == this->held()) return;
    if (held) {
        // What the data layer shows now: the data given later is not copied.
        if (dirty_) replotNow();
        held_ = std::make_unique<lt::platform::HeldPicture>(this, dataLayer_);
    } else {
        held_.reset();
        if (!userView_) applyLogicRanges();
    }
    redrawOverlay();
}

std::vector<QCPAbstractPlottable*> GraphControl::shownPlots() const {
    if (held_) return held_->plottables();
    std::vector<QCPAbstractPlottable*> plots;
    for (QCPLayerable* child : dataLayer_->children())
        if (auto* plot = qobject_cast<QCPAbstractPlottable*>(child); plot && plot->visible())
            plots.push_back(plot);
    return plots;
}

void GraphControl::redrawOverlay() {
    overlayChanged_ = true;
    requestReplot();
}
