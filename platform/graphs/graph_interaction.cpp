/*
 * Turns the mouse, wheel and key events of a graph into panning, zooming and moving the measuring
 * cursors. It works as an event filter: press() chooses the kind of drag and keeps the starting
 * point and ranges, move() carries the drag on and release() ends it, with drag_ telling them what
 * is under way. New ranges go to the graph through setUserRanges(), and a double click or Escape
 * calls resetView(). The window's shortcuts for C and T end in the same pressKey() as keys that
 * reach the graph itself.
 */
#include "platform/graphs/graph_interaction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QShortcut>
#include <QWheelEvent>
#include <cmath>

#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_cursors.h"

namespace lt::platform {

namespace {

// One notch of the wheel shows 80 % of the range (or 125 % turned back).
constexpr double kZoomPerNotch = 0.8;
// A drag shorter than this is a click; a box smaller than this zooms nothing.
constexpr int kLeastDrag = 4;
// How near (pixels) a press must be to a cursor to take it.
constexpr double kCursorReach = 6.0;

// The graph the window's graph keys act on: the one under the pointer, else the one with
// the keyboard.
GraphControl* GraphForKeys(QWidget* window) {
    GraphControl* focused = nullptr;
    for (GraphControl* graph : window->findChildren<GraphControl*>()) {
        if (!graph->isVisible()) continue;
        if (graph->underMouse()) return graph;
        // Only remembered, as a graph later in the list may still be under the pointer and goes
        // first.
        if (graph->hasFocus()) focused = graph;
    }
    return focused;
}

// C and T reach a graph from anywhere in its window (a text field keeps them as typing).
// One shortcut per key and window: several of the same key would cancel each other.
void AddWindowGraphKeys(QWidget* window) {
    constexpr const char* kName = "lt_graph_keys";
    // Both shortcuts carry this name, so finding one means that the window has its keys. This runs
    // each time a graph is shown.
    if (window->findChild<QShortcut*>(kName, Qt::FindDirectChildrenOnly)) return;
    for (const Qt::Key key : {Qt::Key_C, Qt::Key_T}) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setObjectName(kName);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window, key] {
            // Looked up at the key press, so the shortcuts also serve graphs added later and hold
            // no pointer to one that is gone.
            if (GraphControl* graph = GraphForKeys(window))
                graph->interaction()->pressKey(key, Qt::NoModifier);
        });
    }
}

}  // namespace

GraphInteraction::GraphInteraction(GraphControl* graph)
    : QObject(nullptr), graph_(graph), cursors_(std::make_unique<MeasuringCursors>(graph)) {
    graph_->installEventFilter(this);
}

GraphInteraction::~GraphInteraction() = default;

bool GraphInteraction::overlayFollowsData() const {
    // A held graph shows copies that no longer change, so new data gives the cursors nothing to
    // follow.
    return cursors_->shown() && !graph_->held();
}

std::vector<QCPAxis*> GraphInteraction::axesAt(const QPoint& pos) const {
    const QRect area = graph_->axisRect()->rect();
    // The number of axes tells callers where the point is: two in the plot area, one beside it,
    // none elsewhere, such as in the corner below and to the left. The x-axis comes first, which
    // wheel() relies on when it drops the last one.
    if (area.contains(pos)) return {graph_->xAxis, graph_->yAxis};
    if (pos.x() >= area.left() && pos.x() <= area.right() && pos.y() > area.bottom())
        return {graph_->xAxis};
    if (pos.y() >= area.top() && pos.y() <= area.bottom() && pos.x() < area.left())
        return {graph_->yAxis};
    return {};
}

bool GraphInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != graph_) return false;
    switch (event->type()) {
        case QEvent::Show:
            // Done on showing, when the graph sits in its final window. Returning false lets the
            // graph handle the event as well; true would keep it from the graph.
            AddWindowGraphKeys(graph_->window());
            return false;
        case QEvent::MouseButtonPress:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonDblClick:
            // The release that follows a double click finds no drag under way and is ignored.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            graph_->resetView();
            return true;
        case QEvent::Wheel:
            return wheel(static_cast<QWheelEvent*>(event));
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            return pressKey(key->key(), key->modifiers());
        }
        default:
            return false;
    }
}

bool GraphInteraction::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    // Shift and the keypad are let through, but combinations such as Ctrl+C stay free for others.
    if ((modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) return false;
    switch (key) {
        case Qt::Key_C:
            cursors_->setShown(!cursors_->shown());
            return true;
        case Qt::Key_T:
            // With the cursors hidden there is nothing to step, so the key goes on to others.
            if (!cursors_->shown()) return false;
            cursors_->nextTrace();
            return true;
        case Qt::Key_Escape:
            // Nothing to give back: the key goes on (to close a help box, a dialog).
            if (!graph_->userView() && drag_ == Drag::None) return false;
            if (band_) band_->hide();
            // Ends a drag in progress: later moves and the release then do nothing, although the
            // button is still down.
            drag_ = Drag::None;
            graph_->resetView();
            return true;
        default:
            return false;
    }
}

bool GraphInteraction::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    const QPoint pos = event->position().toPoint();
    dragAxes_ = axesAt(pos);
    if (dragAxes_.empty()) return false;
    graph_->setFocus(Qt::MouseFocusReason);
    dragStart_ = pos;
    moved_ = false;
    // pan() works from these starting ranges at each move, not from the range last shown.
    startX_ = graph_->xAxis->range();
    startY_ = graph_->yAxis->range();
    const bool inArea = dragAxes_.size() == 2;
    // A cursor within reach goes before the other drags, even with Shift held down.
    dragCursor_ = inArea ? cursors_->cursorNear(pos, kCursorReach) : -1;
    if (dragCursor_ >= 0) {
        drag_ = Drag::Cursor;
    } else if (inArea && (event->modifiers() & Qt::ShiftModifier)) {
        drag_ = Drag::Box;
        // Made at the first box drag and used again after that; the graph is its parent and
        // deletes it.
        if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, graph_);
        band_->setGeometry(QRect(pos, QSize()));
        band_->show();
    } else {
        drag_ = Drag::Pan;
    }
    return true;
}

bool GraphInteraction::move(QMouseEvent* event) {
    if (drag_ == Drag::None) return false;
    const QPoint pos = event->position().toPoint();
    switch (drag_) {
        case Drag::Cursor:
            cursors_->moveTo(dragCursor_, graph_->xAxis->pixelToCoord(pos.x()));
            break;
        case Drag::Box:
            // Normalized, so the box can be drawn in any direction, and cut to the plot area as
            // release() does, so that the band shows what will be zoomed.
            band_->setGeometry(QRect(dragStart_, pos).normalized() & graph_->axisRect()->rect());
            break;
        case Drag::Pan:
            // A press that hardly moves is a click (or half of a double click).
            moved_ = moved_ || (pos - dragStart_).manhattanLength() >= kLeastDrag;
            // moved_ stays true once the drag has reached 4 pixels (2 right and 2 down are
            // enough), so going back to the start keeps panning.
            if (moved_) pan(pos);
            break;
        case Drag::None:
            break;
    }
    return true;
}

bool GraphInteraction::release(QMouseEvent* event) {
    if (drag_ == Drag::None || event->button() != Qt::LeftButton) return false;
    const QPoint pos = event->position().toPoint();
    if (drag_ == Drag::Box) {
        band_->hide();
        zoomToBox(QRect(dragStart_, pos).normalized() & graph_->axisRect()->rect());
    } else if (drag_ == Drag::Pan && moved_) {
        pan(pos);
    }
    drag_ = Drag::None;
    return true;
}

void GraphInteraction::pan(const QPoint& to) {
    QCPRange x = startX_, y = startY_;
    for (QCPAxis* axis : dragAxes_) {
        const bool isX = axis == graph_->xAxis;
        QCPRange& range = isX ? x : y;
        // Back to the starting range first, so that both pixels are converted on the same scale;
        // otherwise the shift of earlier moves would be counted again. With 0 to 10 over 100
        // pixels, a drag of 20 to the right gives -2 to 8.
        axis->setRange(range);
        const double from = axis->pixelToCoord(isX ? dragStart_.x() : dragStart_.y());
        const double now = axis->pixelToCoord(isX ? to.x() : to.y());
        range += from - now;
    }
    // Both ranges are handed over; an axis that is not dragged keeps its range from the press.
    graph_->setUserRanges(x, y);
}

void GraphInteraction::zoomToBox(const QRect& box) {
    if (box.width() < kLeastDrag || box.height() < kLeastDrag) return;
    QCPAxis* x = graph_->xAxis;
    QCPAxis* y = graph_->yAxis;
    // Pixels count downwards on the screen, so the bottom of the box gives the lower y value.
    graph_->setUserRanges(QCPRange(x->pixelToCoord(box.left()), x->pixelToCoord(box.right())),
                          QCPRange(y->pixelToCoord(box.bottom()), y->pixelToCoord(box.top())));
}

bool GraphInteraction::wheel(QWheelEvent* event) {
    const QPoint pos = event->position().toPoint();
    std::vector<QCPAxis*> axes = axesAt(pos);
    // A wheel turned only sideways has no vertical delta and is left to others.
    if (axes.empty() || event->angleDelta().y() == 0) return false;
    // In the plot area the wheel zooms the x-axis; Ctrl zooms both.
    if (axes.size() == 2 && !(event->modifiers() & Qt::ControlModifier)) axes.pop_back();
    graph_->setFocus(Qt::MouseFocusReason);
    // Qt reports 120 for one notch: two notches give 0.64, one turned back 1.25, and finer wheels
    // give steps in between.
    const double factor = std::pow(kZoomPerNotch, event->angleDelta().y() / 120.0);
    QCPRange x = graph_->xAxis->range(), y = graph_->yAxis->range();
    for (QCPAxis* axis : axes) {
        const bool isX = axis == graph_->xAxis;
        const double centre = axis->pixelToCoord(isX ? pos.x() : pos.y());
        QCPRange& range = isX ? x : y;
        // The value under the pointer stays in place: 0 to 10 with the pointer at 4 and factor 0.8
        // becomes 0.8 to 8.8.
        range = QCPRange(centre + (range.lower - centre) * factor,
                         centre + (range.upper - centre) * factor);
    }
    graph_->setUserRanges(x, y);
    // Accepted, so that Qt does not pass the event on to parent widgets, where a scroll area would
    // move as well.
    event->accept();
    return true;
}

}  // namespace lt::platform
