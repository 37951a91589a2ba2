// Graphs of the runtime: XY plots, rectangles, cursors, scaling, strip charts and the
// redraw once per frame.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_export.h"
#include "platform/graphs/graph_legend.h"
#include "platform/ui.h"
#include "platform/ui/colors.h"
#include "platform/ui/frame_clock.h"
#include "platform/ui/qt_access.h"
#include "tests/support/platform_panel_fixture.h"

namespace {

using namespace lt::testing;
using PlatformGraphs = PlatformPanelTest;

TEST_F(PlatformGraphs, PlotsRectanglesAndDeletion) {
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0.5, 0.25, 0.75, 1.0};
    const uint16_t counts[] = {10, 20, 30, 40};
    const int a = PlotXY(panel, GRAPH, x, y, 4, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    const int b =
        PlotXY(panel, GRAPH, x, counts, 4, VAL_THIN_STEP, VAL_NO_POINT, VAL_DASH, VAL_BLACK);
    // A closed outline is drawn in its own order.
    const double ox[] = {1, 2, 2, 1, 1};
    const double oy[] = {0, 0, 1, 1, 0};
    const int c = PlotXY(panel, GRAPH, ox, oy, 5, VAL_CONNECTED_POINTS, VAL_SOLID_SQUARE, VAL_SOLID,
                         VAL_BLUE);
    const int r = PlotRectangle(panel, GRAPH, 3, 0.25, 1, 0.0, VAL_GREEN, VAL_GREEN);
    for (int handle : {a, b, c, r}) EXPECT_GT(handle, 0);
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 4);

    std::vector<double> px, py;
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 1, &px, &py), 0);
    EXPECT_EQ(py, (std::vector<double>{10, 20, 30, 40}));
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 2, &px, &py), 0);
    EXPECT_EQ(px, (std::vector<double>{1, 2, 2, 1, 1}));
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 3, &px, &py), 0);
    EXPECT_EQ(px, (std::vector<double>{1, 3}));
    EXPECT_EQ(py, (std::vector<double>{0.0, 0.25}));

    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_LT(DeleteGraphPlot(panel, GRAPH, b, VAL_IMMEDIATE_DRAW), 0) << "already gone";
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 3);
    ASSERT_EQ(GetGraphPlotData(panel, GRAPH, 1, &px, &py), 0);
    EXPECT_EQ(px.size(), 5u) << "the outline moved up";
    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, -1, VAL_DELAYED_DRAW), 0);
    EXPECT_EQ(GetNumGraphPlots(panel, GRAPH), 0);
    GraphControl* graph = GraphCtrl(panel, GRAPH);
    for (int i = 0; i < graph->plottableCount(); ++i)
        EXPECT_FALSE(graph->plottable(i)->visible()) << "nothing deleted is drawn";
    for (int i = 0; i < graph->itemCount(); ++i)
        EXPECT_FALSE(graph->item(i)->visible()) << "nothing deleted is drawn";
}

TEST_F(PlatformGraphs, CursorsAreCreatedOnFirstUseAndKeptByDeletion) {
    double x = 0, y = 0;
    // Reading a cursor does not create it: until the first SetGraphCursor for number 2 the answer
    // is a negative code.
    EXPECT_LT(GetGraphCursor(panel, GRAPH, 2, &x, &y), 0);
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 2, 120, 1.0), 0);
    // Setting the same cursor number again moves it. Three calls for the numbers 2, 2 and 1
    // therefore leave two items in the graph.
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 2, 130, 1.0), 0);
    ASSERT_EQ(SetGraphCursor(panel, GRAPH, 1, 50, 0.5), 0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->itemCount(), 2);
    // Deleting with -1 covers plots but not cursors: cursor 2 keeps its last position (130, 1.0)
    // and both items remain.
    DeleteGraphPlot(panel, GRAPH, -1, VAL_IMMEDIATE_DRAW);
    ASSERT_EQ(GetGraphCursor(panel, GRAPH, 2, &x, &y), 0);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(GraphCtrl(panel, GRAPH)->itemCount(), 2);
}

TEST_F(PlatformGraphs, AxisScaling) {
    GraphControl* graph = GraphCtrl(panel, GRAPH);
    const double x[] = {10, 20, 30};
    const double y[] = {100, 300, 200};
    PlotXY(panel, GRAPH, x, y, 3, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    // Ranges are read after replotNow, because the redraw may be put off and autoscaling has to
    // have seen the data.
    graph->replotNow();
    EXPECT_EQ(graph->yAxis->range(), QCPRange(0, 1)) << "yMin/yMax of the .ui file";
    EXPECT_EQ(graph->xAxis->range(), QCPRange(10, 30)) << "x autoscales without xMin/xMax";

    // With VAL_AUTOSCALE the two limits are ignored: the axis takes the data's extremes, 100 to
    // 300 without any margin, and not 0 to 0.
    SetAxisScalingMode(panel, GRAPH, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0);
    graph->replotNow();
    EXPECT_EQ(graph->yAxis->range(), QCPRange(100, 300));
    SetAxisScalingMode(panel, GRAPH, VAL_BOTTOM_XAXIS, VAL_MANUAL, 0, 1024);
    graph->replotNow();
    EXPECT_EQ(graph->xAxis->range(), QCPRange(0, 1024));
    // A number that names no axis is refused with a negative code.
    EXPECT_LT(SetAxisScalingMode(panel, GRAPH, 7, VAL_MANUAL, 0, 1), 0);
}

// A strip chart keeps a window of the newest points for each trace. With 100 points per screen and
// 150 appends, trace 1 holds the values 50 to 149 and trace 2 holds 1050 to 1149.
TEST_F(PlatformGraphs, StripChartKeepsPointsPerScreenPerTrace) {
    SetCtrlAttribute(panel, STRIP, ATTR_POINTS_PER_SCREEN, 100);
    SetCtrlAttribute(panel, STRIP, ATTR_NUM_TRACES, 2);
    // 150 appends of one interleaved pair each.
    for (int i = 0; i < 150; ++i) {
        const double pair[] = {static_cast<double>(i), 1000.0 + i};
        // The count 2 is the number of values in the array, not per trace. With two traces one
        // call adds a single point to each.
        ASSERT_EQ(PlotStripChart(panel, STRIP, pair, 2, 0, 0), 0);
    }
    std::vector<double> first, second;
    ASSERT_EQ(GetStripChartTrace(panel, STRIP, 1, &first), 0);
    ASSERT_EQ(GetStripChartTrace(panel, STRIP, 2, &second), 0);
    ASSERT_EQ(first.size(), 100u);
    ASSERT_EQ(second.size(), 100u);
    EXPECT_EQ(first.front(), 50.0);
    EXPECT_EQ(first.back(), 149.0);
    EXPECT_EQ(second.back(), 1149.0);

    GraphControl* graph = GraphCtrl(panel, STRIP);
    graph->replotNow();
    EXPECT_EQ(graph->traceGraph(1)->dataCount(), 100);
    // The x axis counts points since the strip began and does not restart when old ones drop out,
    // so the window after 150 points is 50 to 149.
    EXPECT_EQ(graph->xAxis->range(), QCPRange(50, 149)) << "the newest point at the right edge";

    // Start and skip pick values out of a wider array; fewer points per screen trims.
    const double wide[] = {-1, 7, 99, 8, 99};
    // Starting at index 1 and skipping one value after each taken one picks wide[1] = 7 for trace
    // 1 and wide[3] = 8 for trace 2. The -1 and both 99 are never plotted.
    PlotStripChart(panel, STRIP, wide, 2, 1, 1);
    // Lowering the limit drops the oldest points at once, without waiting for the next append. The
    // newest survive, so the last values are still 7 and 8.
    SetCtrlAttribute(panel, STRIP, ATTR_POINTS_PER_SCREEN, 10);
    GetStripChartTrace(panel, STRIP, 1, &first);
    GetStripChartTrace(panel, STRIP, 2, &second);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(first.back(), 7.0);
    EXPECT_EQ(second.back(), 8.0);

    ClearStripChart(panel, STRIP);
    GetStripChartTrace(panel, STRIP, 1, &first);
    EXPECT_TRUE(first.empty());
    // Trace numbers start at 1, so 3 is out of range on a strip with two traces.
    EXPECT_LT(GetStripChartTrace(panel, STRIP, 3, &first), 0);
}

TEST_F(PlatformGraphs, TraceAttributes) {
    // Raising the number of traces has to come first: trace 6 can be set up only once it exists,
    // and 7 is still refused at the end.
    SetCtrlAttribute(panel, STRIP, ATTR_NUM_TRACES, 6);
    GraphControl* graph = GraphCtrl(panel, STRIP);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_COLOR, VAL_RED), 0);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_VISIBLE, 0), 0);
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_LINE_STYLE, VAL_DASH), 0);
    // The same call takes a string for this attribute and integers for the others. The text ends
    // up as the name of the trace's graph.
    ASSERT_EQ(SetTraceAttribute(panel, STRIP, 6, ATTR_TRACE_LG_TEXT, "upper"), 0);
    EXPECT_EQ(graph->traceGraph(6)->pen().color(), QColor(Qt::red));
    EXPECT_EQ(graph->traceGraph(6)->pen().style(), Qt::DashLine);
    EXPECT_FALSE(graph->traceGraph(6)->visible());
    EXPECT_EQ(graph->traceGraph(6)->name(), "upper");
    EXPECT_LT(SetTraceAttribute(panel, STRIP, 7, ATTR_TRACE_COLOR, VAL_RED), 0);
}

TEST_F(PlatformGraphs, RedrawsAreThrottledNotPerCall) {
    GraphControl* graph = GraphCtrl(panel, STRIP);
    // Drawing now settles any redraw still owed from the panel's loading, so the count taken next
    // is a firm baseline.
    graph->replotNow();
    const int before = graph->replotCount();
    for (int i = 0; i < 500; ++i) {
        const double pair[] = {static_cast<double>(i), 0.0};
        PlotStripChart(panel, STRIP, pair, 2, 0, 0);
    }
    EXPECT_EQ(graph->replotCount(), before) << "no redraw inside the calls";
    EXPECT_TRUE(graph->replotPending());
    // All 500 appends are answered by a single redraw here, which also clears the pending mark.
    ReplotPendingGraphs();
    EXPECT_EQ(graph->replotCount(), before + 1);
    EXPECT_FALSE(graph->replotPending());
    // Of the 500 points per trace 100 are left. The test sets no limit itself, so this is the
    // strip's own number of points per screen.
    EXPECT_EQ(graph->traceGraph(1)->dataCount(), 100);
}

// A graph whose picture after a full redraw can be taken, for comparison.
class ComparableGraph : public GraphControl {
  public:
    // What QCustomPlot paints after drawing every layer again.
    QImage fullRedrawByQCustomPlot() {
        replot();
        return grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Graph windows of their own: a strip chart, and XY plots with a rectangle and cursors.
class GraphRedraw : public ::testing::Test {
  protected:
    void SetUp() override {
        strip.setNumTraces(3);
        strip.setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 100);
        PlotHistory(0);
        const std::vector<double> x = {0, 20, 40, 60, 80, 100};
        xy.setScaling(VAL_BOTTOM_XAXIS, VAL_MANUAL, 0, 100);
        xy.setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 1);
        // The cursors first, as the line graph makes them: plots drawn over them.
        xy.setGraphCursor(1, 10, 1.0);
        xy.setGraphCursor(2, 90, 1.0);
        xy.addPlot(x, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7}, VAL_FAT_LINE, VAL_SOLID_SQUARE, VAL_SOLID,
                   VAL_BLUE);
        xy.addRectangle(30, 0.2, 50, 0.6, VAL_RED, VAL_RED);
        for (GraphControl* graph : {&strip, &xy}) {
            graph->resize(420, 220);
            graph->show();
            graph->replotNow();
        }
        QCoreApplication::processEvents();
    }

    void Append(int i) {
        // The three traces stay within 50 to 89, 10 to 39 and 41 to 90, inside the fixed y range
        // of 0 to 100. For i = 7 the values are 59, 17 and 69.
        const double values[] = {50.0 + (i * 7) % 40, 10.0 + i % 30, 90.0 - (i * 3) % 50};
        strip.appendStrip(values, 3, 0, 0);
    }
    // The whole history anew, as the live view plots it.
    void PlotHistory(int from) {
        // Clearing restarts the x count, and the loop then fills exactly one screen. The x range
        // is thus the same for any `from`, and only the data differs; one Append more would scroll
        // the axis.
        strip.clearStrip();
        for (int i = from; i < from + strip.pointsPerScreen(); ++i) Append(i);
    }

    // The xy graph's plots and rectangles replaced by one dashed plot and a rectangle from
    // x `from` to `to`.
    void ReplacePlots(double from, double to, int frameColor, int fillColor) {
        // Only plots and rectangles go; the cursors set in SetUp stay where they are.
        xy.deletePlot(-1, true);
        xy.addPlot({0, 50, 100}, {0.3, 0.5, 0.4}, VAL_THIN_LINE, VAL_NO_POINT, VAL_DASH, VAL_BLACK);
        xy.addRectangle(from, 0.35, to, 0.45, frameColor, fillColor);
    }

    // What the window shows once the requested repaint is done.
    static QImage OnScreen(GraphControl* graph) {
        // The repaint is only posted until now. Running the events carries it into the backing
        // store that is read next.
        QCoreApplication::processEvents();
        // The backing store is an image only on platforms that paint in software. Elsewhere the
        // cast gives null, an empty image is returned and the callers skip their comparison.
        auto* store = dynamic_cast<QImage*>(graph->backingStore()->paintDevice());
        if (!store) return {};
        // The graph's own rect() is used as a position in the window, which holds only because the
        // graph is itself the window.
        return store->copy(graph->rect()).convertToFormat(QImage::Format_RGB32);
    }

    ComparableGraph strip;
    ComparableGraph xy;
};

// Each case makes one change, then checks two things: whether the redraw was a full one or one of
// the data alone, and whether the screen equals a complete redraw. The second check catches a
// change wrongly treated as data, since stale axes or background would show.
TEST_F(GraphRedraw, DataAloneRedrawsOnlyTheDataAndShowsWhatAFullRedrawShows) {
    struct Case {
        const char* what;
        ComparableGraph* graph;
        std::function<void()> change;
        // True when axes, labels, background and size stay as they were, so the full redraw count
        // must not rise.
        bool dataOnly;
    };
    // The order matters, as the cases share two graphs and build on each other. Repeating the y
    // range 0 to 100 is no change only because SetUp set it, and the recoloured and slightly moved
    // rectangles start from the one placed at 60 to 95 before.
    const Case cases[] = {
        {"history plotted anew", &strip, [&] { PlotHistory(13); }, true},
        {"trace colour", &strip, [&] { strip.setTraceAttribute(2, ATTR_TRACE_COLOR, VAL_GREEN); },
         true},
        {"the same y range again", &strip,
         [&] { strip.setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 100); }, true},
        {"trace hidden", &strip, [&] { strip.setTraceAttribute(1, ATTR_TRACE_VISIBLE, 0); }, true},
        {"strip cleared", &strip, [&] { strip.clearStrip(); }, true},
        {"history plotted again", &strip, [&] { PlotHistory(5); }, true},
        {"y range", &strip, [&] { strip.setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -50, 150); }, false},
        {"a value appended: the x axis scrolls", &strip, [&] { Append(7); }, false},
        {"cursor moved", &xy, [&] { xy.setGraphCursor(1, 70, 1.0); }, true},
        {"plots replaced", &xy, [&] { ReplacePlots(60, 95, VAL_RED, VAL_TRANSPARENT); }, true},
        {"rectangle recoloured in its place", &xy,
         [&] { ReplacePlots(60, 95, VAL_BLUE, VAL_GREEN); }, true},
        {"rectangle moved less than a pixel", &xy,
         [&] { ReplacePlots(60.3, 95.3, VAL_BLUE, VAL_GREEN); }, true},
        {"autoscaled y", &xy, [&] { xy.setScaling(VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0); }, false},
        {"x range", &xy, [&] { xy.setScaling(VAL_BOTTOM_XAXIS, VAL_MANUAL, 0, 1000); }, false},
        {"axis name", &xy, [&] { xy.setAttribute(ATTR_XNAME, QStringLiteral("position")); }, false},
        {"precision", &xy, [&] { xy.setAttribute(ATTR_YPRECISION, 3); }, false},
        {"text colour", &xy, [&] { xy.setAttribute(ATTR_TEXT_COLOR, VAL_BLUE); }, false},
        {"plot area colour", &xy, [&] { xy.setAttribute(ATTR_PLOT_BGCOLOR, VAL_YELLOW); }, false},
        {"frame colour", &xy, [&] { xy.setAttribute(ATTR_FRAME_COLOR, VAL_LT_GRAY); }, false},
        {"size", &xy, [&] { xy.resize(500, 260); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCoreApplication::processEvents();  // the screen shows the last picture in full
        // Both counters are read again for each case, so the complete redraw made for the
        // comparison at the end of the previous case does not disturb them.
        const int full = c.graph->fullReplotCount();
        const int all = c.graph->replotCount();
        c.change();
        c.graph->replotNow();
        EXPECT_EQ(c.graph->replotCount(), all + 1);
        EXPECT_EQ(c.graph->fullReplotCount(), full + (c.dataOnly ? 0 : 1));
        // The screen is read before the comparison picture is made, because making it redraws
        // everything and would cover up anything left stale.
        const QImage shown = OnScreen(c.graph);
        // The skip leaves the whole test, so on such a platform only the counters of the first
        // case have been checked.
        if (shown.isNull()) GTEST_SKIP() << "the platform's backing store is no image";
        EXPECT_TRUE(shown == c.graph->fullRedrawByQCustomPlot());
    }
}

// A histogram is drawn anew each time: bars, then a line over them. Deleted plots are used
// again, yet the line stays on top of every bar, also of bars more than last time.
TEST_F(GraphRedraw, PlotsDrawnAgainStayOverRectanglesAddedBeforeThem) {
    for (int bars : {2, 5, 3, 5}) {
        SCOPED_TRACE(bars);
        xy.deletePlot(-1, true);
        for (int i = 0; i < bars; ++i)
            xy.addRectangle(10.0 * i, 0.0, 10.0 * i + 8, 0.8, VAL_GREEN, VAL_GREEN);
        xy.addPlot({0, 100}, {0.5, 0.5}, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, VAL_BLUE);
        xy.replotNow();
        const QImage shown = OnScreen(&xy);
        if (shown.isNull()) GTEST_SKIP() << "the platform's backing store is no image";
        const int row = static_cast<int>(std::lround(xy.yAxis->coordToPixel(0.5)));
        for (int i = 0; i < bars; ++i) {
            const int column = static_cast<int>(xy.xAxis->coordToPixel(10.0 * i + 4));
            EXPECT_EQ(shown.pixelColor(column, row), QColor(Qt::blue)) << "bar " << i;
        }
        EXPECT_TRUE(shown == xy.fullRedrawByQCustomPlot());
    }
}

// Counts the paint events of the widgets it watches.
// QCustomPlot draws every layer when it is made (a queued redraw) and at every resize. A
// graph the user cannot see yet, in a window still being laid out or of another mode, is
// drawn once, when it is shown; a visible graph still follows its size at once.
TEST(GraphFirstDraw, AHiddenGraphIsDrawnWhenShownAndNotBefore) {
    QWidget window;
    window.resize(400, 300);
    auto* graph = new GraphControl(&window);
    graph->setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 10);
    // Three sizes with events in between would each cost a redraw if the graph were visible.
    for (int width : {300, 320, 340}) {
        graph->resize(width, 200);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(graph->fullReplotCount(), 0) << "drawn while its window was never shown";

    window.show();
    QCoreApplication::processEvents();
    // Creation and three resizes together lead to one drawing, made at the final size.
    EXPECT_EQ(graph->fullReplotCount(), 1);
    EXPECT_EQ(graph->viewport(), graph->rect());

    graph->hide();
    // A size set while hidden must not be lost: the viewport is checked against it after the next
    // show.
    graph->resize(360, 180);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->fullReplotCount(), 1) << "drawn while hidden";
    graph->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->fullReplotCount(), 2);
    EXPECT_EQ(graph->viewport(), QRect(0, 0, 360, 180)) << "drawn at the size it was given";

    graph->resize(380, 200);
    // No events are run between the resize and this check, so the redraw has to happen inside the
    // resize itself.
    EXPECT_EQ(graph->fullReplotCount(), 3) << "a visible graph follows its size at once";
}

// An event filter that adds up the paint events and the regions they cover. It has to be installed
// after the widget's first paints are through, or those are counted too.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // False passes the event on to the widget; true would swallow the paint and leave the
        // screen unchanged.
        return false;
    }
};

// The live view moves one cursor and one marker of the line graph at the line's pace while
// the other cursors and rectangles stay: only where something moved is drawn again.
TEST_F(GraphRedraw, AMovedCursorRepaintsOnlyWhereItWasAndIs) {
    xy.deletePlot(-1, true);  // the plot goes; the cursors at 10 and 90 stay
    xy.addRectangle(40, 0.2, 60, 0.6, VAL_GREEN, VAL_GREEN);
    xy.replotNow();
    // Paints owed for the new rectangle are delivered before the counter is installed, so it sees
    // the cursor's move alone.
    QCoreApplication::processEvents();
    PaintCounter counter;
    xy.installEventFilter(&counter);
    const int full = xy.fullReplotCount();
    xy.setGraphCursor(1, 20, 1.0);
    xy.replotNow();
    // OnScreen runs the events, so the paint reaches the counter here; the checks on it must come
    // after this line.
    const QImage shown = OnScreen(&xy);
    ASSERT_EQ(xy.fullReplotCount(), full);
    ASSERT_EQ(counter.paints, 1);
    // The bounding box must reach from the old column at x = 10 to the new one at 20, yet end
    // before 40, where the rectangle starts. The cursor at 90 is then left alone as well.
    const QRect painted = counter.painted.boundingRect();
    const auto column = [&](double x) { return static_cast<int>(xy.xAxis->coordToPixel(x)); };
    EXPECT_LE(painted.left(), column(10));
    EXPECT_GE(painted.right(), column(20));
    EXPECT_LT(painted.right(), column(40)) << "the rectangle was not drawn again";
    if (shown.isNull()) GTEST_SKIP() << "the platform's backing store is no image";
    EXPECT_TRUE(shown == xy.fullRedrawByQCustomPlot());
}

// The legend and the save button lie over the graph. A redraw of the data alone shows the
// legend on top of the data below it and repaints neither (a drawn box, a styled button).
TEST_F(GraphRedraw, LegendAndSaveButtonStayOnScreenWithoutRepaints) {
    strip.setProperty("legend", QStringLiteral("#ff0000 value;#008000 dash band"));
    lt::platform::AddGraphLegend(&strip);
    lt::platform::AddGraphExport(&strip);
    strip.setScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 90);  // the traces reach the top edge
    strip.replotNow();
    QCoreApplication::processEvents();
    const auto overlays = strip.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(overlays.size(), 2);
    PaintCounter counter;
    for (QWidget* overlay : overlays) {
        ASSERT_TRUE(overlay->isVisible());
        overlay->installEventFilter(&counter);
    }
    const QWidget* legend = qobject_cast<QToolButton*>(overlays[0]) ? overlays[1] : overlays[0];
    ASSERT_GT(legend->geometry().bottom(), strip.axisRect()->rect().top()) << "over the data";
    for (int from = 1; from <= 5; ++from) {
        SCOPED_TRACE(from);
        QCoreApplication::processEvents();  // the screen shows the last picture in full
        PlotHistory(from * 11);
        const int full = strip.fullReplotCount();
        const int paints = counter.paints;
        strip.replotNow();
        ASSERT_EQ(strip.fullReplotCount(), full) << "a redraw of the data alone";
        const QImage shown = OnScreen(&strip);
        EXPECT_EQ(counter.paints, paints);
        if (shown.isNull()) GTEST_SKIP() << "the platform's backing store is no image";
        // The legend's outline, drawn opaque, along its top edge.
        const QRect box = legend->geometry();
        for (int x = box.left() + 2; x < box.right() - 2; x += 7)
            ASSERT_EQ(shown.pixelColor(x, box.top()), QColor(0xb0, 0xb0, 0xb0)) << x;
        EXPECT_TRUE(shown == strip.fullRedrawByQCustomPlot());
    }
}

// Indicators (numbers and text) and graphs changed many times within a frame are drawn
// once, at the window's next frame, with their newest values; changes right after a frame
// wait for the next one. A text indicator's value is there at once.
TEST_F(PlatformGraphs, ChangesWithinAFrameAreDrawnTogetherAtTheNext) {
    SetCtrlAttribute(panel, TXT, ATTR_CTRL_MODE, VAL_INDICATOR);
    DisplayPanel(panel);
    QTest::qWait(lt::platform::kFrameIntervalMs * 2);
    GraphControl* graph = GraphCtrl(panel, STRIP);
    PaintCounter indicator;
    W(IND)->installEventFilter(&indicator);
    PaintCounter text;
    W(TXT)->installEventFilter(&text);
    const auto change = [&](int from) {
        for (int i = from; i < from + 50; ++i) {
            const double pair[] = {static_cast<double>(i), 0.0};
            PlotStripChart(panel, STRIP, pair, 2, 0, 0);
            SetCtrlVal(panel, IND, static_cast<double>(i));
            SetCtrlVal(panel, TXT, "Sample: " + std::to_string(i));
        }
    };
    const int before = graph->replotCount();
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    change(0);
    QCoreApplication::processEvents();     // the last frame is longer ago than an interval
    QCoreApplication::sendPostedEvents();  // the window paints what the frame changed
    EXPECT_EQ(graph->replotCount(), before + 1);
    EXPECT_FALSE(graph->replotPending());
    EXPECT_EQ(indicator.paints, 1);
    EXPECT_EQ(text.paints, 1);

    change(50);
    QCoreApplication::processEvents();
    if (sinceFrame.elapsed() < lt::platform::kFrameIntervalMs) {
        EXPECT_EQ(graph->replotCount(), before + 1) << "a frame was just drawn";
        EXPECT_TRUE(graph->replotPending());
        EXPECT_EQ(indicator.paints, 1);
        EXPECT_EQ(text.paints, 1);
    }
    QTest::qWait(lt::platform::kFrameIntervalMs * 2);
    EXPECT_EQ(graph->replotCount(), before + 2);
    EXPECT_EQ(indicator.paints, 2);
    EXPECT_EQ(text.paints, 2);
    std::string shown;
    GetCtrlVal(panel, TXT, &shown);
    EXPECT_EQ(shown, "Sample: 99");
}

TEST_F(PlatformGraphs, GraphsOnAnyOtherControlAreRefused) {
    const double v[] = {1, 2};
    EXPECT_EQ(PlotStripChart(panel, TXT, v, 2, 0, 0), UIE_BAD_CONTROL);
    EXPECT_EQ(SetGraphCursor(panel, BTN, 1, 0, 0), UIE_BAD_CONTROL);
    // No such panel exists, so the handle error is given although GRAPH is a valid control
    // elsewhere.
    EXPECT_EQ(DeleteGraphPlot(panel + 99, GRAPH, -1, 0), UIE_BAD_HANDLE);
}

}  // namespace
