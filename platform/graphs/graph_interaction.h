// What the user does on a graph: the wheel zooms the axis under the pointer (in the plot
// area the x-axis; with Ctrl both), a drag pans, Shift and a drag zooms to a box, a double
// click or Escape gives the automatic ranges back; C shows or hides two measuring cursors
// (a drag moves them), T takes the cursors to the next trace. Escape acts on the graph
// with the keyboard; C and T on the graph under the pointer, else on that one.
#pragma once

#include <qcustomplot.h>
#include <QObject>
#include <QPoint>
#include <memory>

class GraphControl;
class QRubberBand;

namespace lt::platform {

class MeasuringCursors;

class GraphInteraction : public QObject {
  public:
    explicit GraphInteraction(GraphControl* graph);
    ~GraphInteraction() override;

    MeasuringCursors& cursors() { return *cursors_; }
    const MeasuringCursors& cursors() const { return *cursors_; }
    // True while what is drawn over the data changes with it (the cursors' readings).
    bool overlayFollowsData() const;

    // The keys, as a key press on the graph; true when the key was one of them.
    bool pressKey(int key, Qt::KeyboardModifiers modifiers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Drag { None, Pan, Box, Cursor };
    // The axes a drag or the wheel acts on at `pos`: none, one of them or both.
    std::vector<QCPAxis*> axesAt(const QPoint& pos) const;
    bool press(QMouseEvent* event);
    bool move(QMouseEvent* event);
    bool release(QMouseEvent* event);
    bool wheel(QWheelEvent* event);
    void pan(const QPoint& to);
    void zoomToBox(const QRect& box);

    GraphControl* graph_;
    std::unique_ptr<MeasuringCursors> cursors_;
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    bool moved_ = false;
    std::vector<QCPAxis*> dragAxes_;
    QCPRange startX_, startY_;
    int dragCursor_ = -1;
    QRubberBand* band_ = nullptr;
};

}  // namespace lt::platform
