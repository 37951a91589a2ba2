// Two measuring cursors on a graph: vertical lines the user places, each reading x and y
// of the data point of the chosen trace nearest to it, and a readout of both with their
// differences in the axes' units. They stay where they are put while data comes in, and
// are apart from the cursors the logic sets (SetGraphCursor).
#pragma once

#include <QPointF>
#include <QString>
#include <optional>

class GraphControl;
class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;

namespace lt::platform {

class MeasuringCursors {
  public:
    explicit MeasuringCursors(GraphControl* graph);
    ~MeasuringCursors();
    MeasuringCursors(const MeasuringCursors&) = delete;
    MeasuringCursors& operator=(const MeasuringCursors&) = delete;

    // Shown, the cursors start at a third and two thirds of the x-axis on screen.
    void setShown(bool shown);
    bool shown() const { return shown_; }
    // The trace read (1-based, among the plots on screen); the next one, round.
    int trace() const { return trace_; }
    void setTrace(int trace);
    void nextTrace();
    // Cursor 0 or 1 to x (axis units).
    void moveTo(int cursor, double x);
    double position(int cursor) const { return x_[cursor]; }
    // The cursor within `reach` pixels of `pos` (the nearer one), or -1.
    int cursorNear(const QPointF& pos, double reach) const;

    struct Reading {
        double x = 0.0;
        double y = 0.0;
    };
    // The data point of the trace nearest to cursor 0 or 1; none without data.
    std::optional<Reading> reading(int cursor) const;
    // What the readout on the graph says.
    QString readout() const;

  private:
    // Lines, marks and readout follow the positions and the data; run before each redraw.
    void place();

    GraphControl* graph_;
    bool shown_ = false;
    int trace_ = 1;
    double x_[2] = {0.0, 0.0};
    QCPItemStraightLine* lines_[2] = {nullptr, nullptr};
    QCPItemTracer* marks_[2] = {nullptr, nullptr};
    QCPItemText* text_ = nullptr;
};

}  // namespace lt::platform
