// The graph widget of the panels: an XY graph (plots, rectangles, cursors) or a strip
// chart (a fixed number of points per trace that scrolls), redrawn at the screen's pace.
#pragma once

#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphs/strip_history.h"

namespace lt::platform {
class GraphInteraction;
class HeldPicture;
}  // namespace lt::platform

class GraphControl : public QCustomPlot {
    Q_OBJECT

  public:
    enum class Kind { Xy, Strip };

    explicit GraphControl(QWidget* parent = nullptr);
    ~GraphControl() override;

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
    bool plotIsRectangle(int index) const;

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
    // A strip chart on an x axis of its own (a time axis): each trace keeps its points of
    // the last `span` of x, at most `maxPoints`; the x axis shows that span, the newest
    // point at its right end. A span of 0 goes back to pointsPerScreen points by index.
    void setStripSpan(double span, int maxPoints);
    double stripSpan() const { return stripSpan_; }
    // One value for each of the first `count` traces, at x (not below the last point's);
    // drawn at the next redraw, which the caller asks for with requestStripReplot.
    void appendStripAt(double x, const double* values, int count);
    const StripHistory* stripHistory(int trace) const;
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
    // The same for points given by appendStripAt: when nothing else changed, points
    // closer together than a pixel column are drawn once the newest has moved on by a
    // column (the picture would hardly move before), or kStripPointsWaitMs after the last
    // redraw.
    void requestStripReplot();
    static constexpr int kStripPointsWaitMs = 500;
    // Redraws now (pending strip points and autoscaling included).
    void replotNow();
    // Redraws: all of them, and those that drew every layer (not only the data's).
    int replotCount() const { return replots_; }
    int fullReplotCount() const { return fullReplots_; }
    bool replotPending() const { return dirty_; }

    // The user's view: a zoom or pan keeps the axes where the user put them, and HOLD keeps
    // the picture, while the logic goes on plotting and scaling underneath; resetView()
    // and releasing HOLD show the logic's ranges and the newest data again.
    bool userView() const { return userView_; }
    void setUserRanges(const QCPRange& x, const QCPRange& y);
    void resetView();
    void setHeld(bool held);
    bool held() const { return held_ != nullptr; }
    // The plots on screen (the held copies while held), in drawing order.
    std::vector<QCPAbstractPlottable*> shownPlots() const;
    // Something drawn over the data changed (the measuring cursors): the next redraw draws
    // every layer.
    void redrawOverlay();
    lt::platform::GraphInteraction* interaction() const { return interaction_.get(); }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // `pen` (width in logical pixels) at least one logical pixel wide, in whole device
    // pixels of this screen.
    QPen crisp(const QPen& pen) const;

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
        StripHistory history;
        // The graph's data holds the history's points up to this count of appends, unless
        // the history was cleared or cut since it was copied.
        unsigned long long copied = 0;
        bool copyStale = true;
    };
    // What the layers other than the data layer show depends on: the axis ranges, the
    // size, and every other setting (counted by look_).
    struct Scene {
        QCPRange x, y;
        QRect viewport;
        unsigned long long look = 0;
        bool operator==(const Scene& o) const {
            return x == o.x && y == o.y && viewport == o.viewport && look == o.look;
        }
    };

    // A deleted plot of this kind that can show a new one, or nullptr.
    template <typename Kind>
    Kind* sparePlot();
    void syncStripData();
    // Newest x of the strip's points; -infinity when there are none.
    double newestStripX() const;
    // New strip points alone are waiting and can wait until the next frame.
    bool stripPointsCanWait() const;
    void copyStripData(Trace& trace);
    // How many points a trace keeps now.
    size_t stripCapacity() const;
    QCPAxis* axisFor(int attribute) const;
    // A setting other than data changed: the next redraw draws every layer.
    void lookChanged() { ++look_; }
    bool viewFixed() const { return userView_ || held_ != nullptr; }
    // The logic's manual ranges, shown when the view is not fixed.
    void applyLogicRanges();

    // Redrawing (graph_redraw.cpp).
    void setUpLayers();
    void onReplotDue();
    Scene scene() const;
    // The data layer drawn again and painted where it changed.
    void replotData();
    // Where the data layer can draw.
    QRect dataRect() const;
    // What each plot and item of the data layer shows now, and where the picture changes
    // from what shown_ holds: plots (their points may have changed) and items that appeared,
    // went, moved, changed colour or their place in the drawing order, where they were and
    // where they are.
    struct ShownItem {
        const QCPLayerable* item = nullptr;
        QRect ink;
        QRectF place;  // an item's corners or line points, in pixels
        QPen pen;
        QBrush brush;
        int order = 0;  // drawn after `order` others
        bool plot = false;
    };
    std::vector<ShownItem> shownItems() const;
    QRect changedInk(const std::vector<ShownItem>& now) const;

    Kind kind_ = Kind::Xy;
    std::map<int, Plot> plots_;
    // Deleted plots and rectangles, hidden, to be used again.
    std::vector<QCPAbstractPlottable*> sparePlots_;
    std::vector<QCPItemRect*> spareRects_;
    int nextPlot_ = 1;
    std::map<int, Cursor> cursors_;
    std::vector<Trace> strip_;
    int pointsPerScreen_ = 100;
    double stripSpan_ = 0.0;  // 0: by index
    int stripSpanPoints_ = 0;
    bool stripChanged_ = false;
    bool autoX_ = true;
    bool autoY_ = true;
    int colors_[3] = {0xFFFFFF, 0xFFFFFF, 0x000000};  // frame, plot area, text
    bool ownColors_[3] = {false, false, false};       // set by an attribute, not the palette

    // Background, axes and grid in the palette's colours, black traces and marks in its
    // text colour, ink_ (graph_palette.cpp).
    void applyPalette();
    QColor shownColor(int rgb) const;
    QColor ink_ = Qt::black;

    // Plots, traces, rectangles and cursors: the only layer drawn again when nothing
    // else changed since the last full redraw (drawn_).
    QCPLayer* dataLayer_ = nullptr;
    unsigned long long look_ = 0;
    std::optional<Scene> drawn_;
    std::vector<ShownItem> shown_;  // the data layer at the last redraw

    // The user's view (graph_interaction.cpp, graph_hold.cpp).
    std::unique_ptr<lt::platform::GraphInteraction> interaction_;
    std::unique_ptr<lt::platform::HeldPicture> held_;
    bool userView_ = false;
    bool overlayChanged_ = false;
    QCPRange manualX_{0, 100};
    QCPRange manualY_{0, 100};

    bool dirty_ = false;
    bool onlyStripPoints_ = false;  // all that changed since the last redraw
    double drawnNewestX_ = 0.0;     // the newest strip point at the last redraw
    QElapsedTimer sinceRedraw_;
    QTimer stripWait_;  // ends a wait of new strip points
    int replots_ = 0;
    int fullReplots_ = 0;
};
