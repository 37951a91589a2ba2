// The graph widget of the panels: an XY graph (plots, rectangles, cursors) or a strip
// chart (a fixed number of points per trace that scrolls), redrawn at the screen's pace.
#pragma once

#include <qcustomplot.h>

#include <QTimer>
#include <deque>
#include <map>
#include <vector>

#include "platform/frame_pacer.h"

class GraphControl : public QCustomPlot {
    Q_OBJECT

  public:
    enum class Kind { Xy, Strip };

    explicit GraphControl(QWidget* parent = nullptr);

    // Applies the dynamic properties of the .ui file: graphKind ("xy", "strip"),
    // numTraces, pointsPerScreen, xMin/xMax/yMin/yMax, xName/yName, precision.
    void configureFromProperties();
    Kind kind() const { return kind_; }

    // XY plots and rectangles. Handles count from 1; -1 deletes all.
    int addPlot(const std::vector<double>& x, const std::vector<double>& y, int plotStyle,
                int pointStyle, int lineStyle, int color);
    int addRectangle(double x1, double y1, double x2, double y2, int frameColor, int fillColor);
    bool deletePlot(int handle, bool redraw);
    int numPlots() const { return static_cast<int>(plots_.size()); }
    // Data of the plot at `index` (creation order, 0-based): points, or a rectangle's corners.
    bool plotData(int index, std::vector<double>* x, std::vector<double>* y) const;

    // axis: VAL_LEFT_YAXIS or VAL_BOTTOM_XAXIS; mode VAL_MANUAL (min..max) or VAL_AUTOSCALE.
    bool setScaling(int axis, int mode, double min, double max);
    void setGraphCursor(int cursor, double x, double y);
    bool graphCursor(int cursor, double* x, double* y) const;

    // Strip chart. Traces count from 1.
    void setNumTraces(int count);
    int numTraces() const { return static_cast<int>(strip_.size()); }
    void setPointsPerScreen(int count);
    int pointsPerScreen() const { return pointsPerScreen_; }
    // `count` values from values[start], every (skip + 1)-th, dealt to the traces in turn.
    void appendStrip(const double* values, int count, int start, int skip);
    void clearStrip();
    std::vector<double> stripTrace(int trace) const;
    QCPGraph* traceGraph(int trace) const;
    bool setTraceAttribute(int trace, int attribute, int value);
    bool setTraceAttribute(int trace, int attribute, const QString& value);

    // The graph's share of the control attributes; false for one it does not handle.
    bool setAttribute(int attribute, int value);
    bool setAttribute(int attribute, const QString& value);
    bool attribute(int attribute, int* value) const;
    bool attribute(int attribute, QString* value) const;

    // Marks the graph for redrawing at the screen's pace.
    void requestReplot();
    // Redraws now (pending strip points and autoscaling included).
    void replotNow();
    int replotCount() const { return replots_; }
    bool replotPending() const { return dirty_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Plot {
        QCPAbstractPlottable* plottable = nullptr;
        QCPItemRect* rect = nullptr;
    };
    struct Cursor {
        QCPItemStraightLine* line = nullptr;
        double x = 0.0;
        double y = 0.0;
    };
    struct Trace {
        QCPGraph* graph = nullptr;
        std::deque<double> values;
        long long total = 0;  // values appended since the last clear
    };

    void onReplotDue();
    void syncStripData();
    QCPAxis* axisFor(int attribute) const;

    Kind kind_ = Kind::Xy;
    std::map<int, Plot> plots_;
    int nextPlot_ = 1;
    std::map<int, Cursor> cursors_;
    std::vector<Trace> strip_;
    int pointsPerScreen_ = 100;
    bool stripChanged_ = false;
    bool autoX_ = true;
    bool autoY_ = true;
    int colors_[3] = {0xFFFFFF, 0xFFFFFF, 0x000000};  // frame, plot area, text

    QTimer replotSoon_;  // gathers the changes of one pass of the event loop
    lt::platform::FramePacer pacer_;
    bool dirty_ = false;
    int replots_ = 0;
};
