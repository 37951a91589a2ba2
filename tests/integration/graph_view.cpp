// Reading the graphs on the real window with the in-process sensor: HOLD, zoom and pan,
// the measuring cursors and the keys, pressed and clicked as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "display/display_tables.h"
#include "link/data_block.h"
#include "panels/help_texts.h"
#include "panels/keys_help.h"
#include "platform/graphs/graph_cursors.h"
#include "platform/graphs/graph_interaction.h"
#include "tests/integration/display_fixture.h"

namespace {

using lt::platform::MeasuringCursors;
using lt::testing::ClearPopups;
using lt::testing::DisplayTest;
using lt::testing::PopupLog;

class GraphView : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        positionRange = 1024;
        sensorClass = 1;
        parameterSet.std0[para0::kHardwareMode] = 0;  // tolerances from the parameters
        InstallHelpOnHover();                         // as start-up does: F1 and Escape
        ShowStartupPanels();
        window_ = PanelWidget(panelMain);
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    }

    static void PressRun() { CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT); }

    // The values plot `index` (0-based, among the plots on screen) shows.
    static std::vector<double> Shown(GraphControl* graph, size_t index) {
        const std::vector<QCPAbstractPlottable*> plots = graph->shownPlots();
        if (index >= plots.size()) return {};
        const QCPPlottableInterface1D* data = plots[index]->interface1D();
        std::vector<double> values;
        for (int i = 0; i < data->dataCount(); ++i) values.push_back(data->dataMainValue(i));
        return values;
    }

    // One roll-graph point with value `value` (the chart shows it at the next frame).
    static void RollPoint(uint16_t value) {
        measValue = value;
        UpdateRollGraphStandard();
    }

    // A trigger buffer of sample i = 100 + 2 i on the data graph, drawn.
    static GraphControl* DrawnDataGraph() {
        for (int i = 0; i < 256; ++i) dataBlockBuffer[i] = static_cast<uint16_t>(100 + 2 * i);
        ShowModeGraph(MAIN_DataGraph);
        QCoreApplication::processEvents();  // laid out in the graphs' place
        PlotData(dataBlockBuffer, dataAxisTable);
        GraphControl* graph = Graph(MAIN_DataGraph);
        graph->replotNow();
        return graph;
    }

    static void Wheel(GraphControl* graph, QPoint at, int notches, Qt::KeyboardModifiers mods) {
        QWheelEvent event(at, graph->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph, &event);
    }

    static void Drag(GraphControl* graph, QPoint from, QPoint to, Qt::KeyboardModifiers mods) {
        QTest::mousePress(graph, Qt::LeftButton, mods, from);
        QTest::mouseMove(graph, (from + to) / 2);
        QTest::mouseMove(graph, to);
        QTest::mouseRelease(graph, Qt::LeftButton, mods, to);
    }

    // A point of the plot area at fractions of its width and height from its top left.
    static QPoint InArea(GraphControl* graph, double fx, double fy) {
        const QRect area = graph->axisRect()->rect();
        return {area.left() + static_cast<int>(fx * area.width()),
                area.top() + static_cast<int>(fy * area.height())};
    }

    // A key as the user presses it: to the widget with the keyboard.
    static void Key(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : PanelWidget(panelMain), key);
    }

    static MeasuringCursors& Cursors(GraphControl* graph) {
        return graph->interaction()->cursors();
    }

    QWidget* window_ = nullptr;
};

// H during RUN: the roll graph keeps what it showed while RUN goes on and the indicators
// follow it; H again shows the newest history.
TEST_F(GraphView, HoldDuringRunKeepsTheGraphsWhileTheIndicatorsGoOn) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    std::vector<double> atHold;
    // H once the graph has drawn a history (the chart is drawn at the window's frames).
    When([&] { return runCycleCount >= 20 && !roll->stripTrace(4).empty(); },
         [&] {
             QTest::keyClick(window_, Qt::Key_H);
             atHold = Shown(roll, 3);
             StopRunAfter(40);
         });
    PressRun();

    EXPECT_EQ(IntVal(panelMain, MAIN_HoldToggle), 1);
    EXPECT_EQ(Attr(panelMain, MAIN_RollGraph, ATTR_GRAPH_HELD), 1);
    ASSERT_FALSE(atHold.empty());
    // RUN went on underneath: the history and the indicators have the newest value.
    ASSERT_NE(rollBuffer[6 * 99 + 3], atHold.back());
    EXPECT_EQ(IntVal(panelMain, MAIN_ValueIndicator), rollBuffer[6 * 99 + 3]);
    roll->replotNow();
    EXPECT_EQ(Shown(roll, 3), atHold);

    QTest::keyClick(window_, Qt::Key_H);
    EXPECT_EQ(IntVal(panelMain, MAIN_HoldToggle), 0);
    roll->replotNow();
    EXPECT_EQ(Shown(roll, 3), roll->stripTrace(4));
    EXPECT_EQ(Shown(roll, 3).back(), rollBuffer[6 * 99 + 3]);
}

// Every graph of the window keeps its picture while its mode plots into it.
TEST_F(GraphView, HeldGraphsKeepTheirPictureUntilReleased) {
    struct Case {
        const char* name;
        int graph;
        int plot;                            // the plot that changes (0-based), -1: none
        std::function<void(uint16_t)> draw;  // the mode's drawing with a new value
    };
    const auto profile = [](uint16_t v) {
        std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), v);
        PlotVideo(dataBlockBuffer, videoThresholdLine, videoAxisTable);
    };
    const auto buffer = [](uint16_t v) {
        std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), v);
        PlotData(dataBlockBuffer, dataAxisTable);
    };
    const auto line = [](uint16_t v) {
        leftEdge = v;
        rightEdge = static_cast<uint16_t>(v + 100);
        edgeCount = 2;
        UpdateIndicatorsStandard();
    };
    const Case cases[] = {{"roll graph", MAIN_RollGraph, 3, RollPoint},
                          {"video graph", MAIN_VideoGraph, 0, profile},
                          {"data graph", MAIN_DataGraph, 0, buffer},
                          {"line graph", MAIN_LineGraph, -1, line}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.graph != MAIN_LineGraph) ShowModeGraph(c.graph);
        GraphControl* graph = Graph(c.graph);
        const auto picture = [graph] {
            graph->replotNow();
            return graph->grab().toImage();
        };
        c.draw(30);
        const QImage before = picture();
        const std::vector<double> shown = c.plot < 0 ? std::vector<double>() : Shown(graph, c.plot);
        const QCPRange x = graph->xAxis->range(), y = graph->yAxis->range();
        QTest::keyClick(window_, Qt::Key_H);
        ASSERT_TRUE(graph->held());

        for (uint16_t v : {40, 50}) c.draw(v);
        EXPECT_EQ(picture(), before);
        if (c.plot >= 0) {
            EXPECT_EQ(Shown(graph, c.plot), shown);
        }
        EXPECT_EQ(graph->xAxis->range(), x);
        EXPECT_EQ(graph->yAxis->range(), y);

        QTest::keyClick(window_, Qt::Key_H);
        ASSERT_FALSE(graph->held());
        EXPECT_NE(picture(), before) << "the newest plots after the release";
        if (c.plot < 0) continue;
        std::vector<double> px, py;
        PlotPoints(c.graph, c.plot, &px, &py);
        if (c.graph == MAIN_RollGraph) py = graph->stripTrace(c.plot + 1);
        EXPECT_EQ(Shown(graph, c.plot), py);
        EXPECT_EQ(Shown(graph, c.plot).back(), 50);
    }
}

// A held graph is zoomed, panned and measured on what it holds; released, it keeps the
// user's view and shows the newest data in it.
TEST_F(GraphView, HeldGraphIsZoomedAndMeasuredOnTheHeldData) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    for (int i = 0; i < 100; ++i) RollPoint(static_cast<uint16_t>(300 + i));
    roll->replotNow();
    QTest::keyClick(window_, Qt::Key_H);
    for (int i = 0; i < 100; ++i) RollPoint(700);
    const QImage held = roll->grab().toImage();

    Wheel(roll, InArea(roll, 0.5, 0.5), 2, Qt::ControlModifier);
    roll->replotNow();
    EXPECT_NE(roll->grab().toImage(), held) << "the held picture drawn at the new ranges";
    const QCPRange x = roll->xAxis->range(), y = roll->yAxis->range();
    QTest::keyClick(window_, Qt::Key_C);
    MeasuringCursors& cursors = Cursors(roll);
    cursors.moveTo(0, 20);
    cursors.moveTo(1, 70);
    roll->replotNow();
    EXPECT_EQ(cursors.reading(0)->y, 320);
    EXPECT_EQ(cursors.reading(1)->y, 370);
    EXPECT_TRUE(cursors.readout().endsWith(QStringLiteral("\u0394x 50, \u0394y 50 pixel")))
        << cursors.readout().toStdString();

    QTest::keyClick(window_, Qt::Key_H);
    roll->replotNow();
    EXPECT_TRUE(roll->userView());
    EXPECT_EQ(roll->xAxis->range(), x);
    EXPECT_EQ(roll->yAxis->range(), y);
    EXPECT_EQ(cursors.reading(0)->y, 700) << "the newest data under the cursors";
    EXPECT_TRUE(cursors.readout().endsWith(QStringLiteral("\u0394y 0 pixel")));
}

// Letters typed into a field are typing, not keys of the window.
TEST_F(GraphView, KeysTypedIntoAFieldStayThere) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    QTest::mouseMove(roll, InArea(roll, 0.5, 0.5));
    QWidget* field = CtrlWidget(panelMain, MAIN_NEDITEdgeLeft);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "hct");
    EXPECT_EQ(IntVal(panelMain, MAIN_HoldToggle), 0);
    EXPECT_FALSE(roll->held());
    EXPECT_FALSE(Cursors(roll).shown());
}

// Wheel, drag and box set the user's view; new data and the logic's scaling leave it;
// Escape and a double click give the automatic ranges back.
TEST_F(GraphView, ZoomAndPanHoldTheViewUntilReset) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    SetCtrlVal(panelMain, MAIN_ZoomToggle, 1);
    parameterSet.std0[para0::kTeachValue] = 500;
    parameterSet.std0[para0::kUpperTolerance] = 10;
    parameterSet.std0[para0::kLowerTolerance] = 10;
    QCPRange autoX, autoY;
    const auto fill = [&] {
        for (int i = 0; i < 150; ++i) RollPoint(static_cast<uint16_t>(495 + i % 10));
        roll->replotNow();
        autoX = roll->xAxis->range();
        autoY = roll->yAxis->range();
        ASSERT_EQ(autoY, QCPRange(460, 540)) << "the roll graph's own zoom window";
    };
    const auto coord = [roll](QPoint p) {
        return QPointF(roll->xAxis->pixelToCoord(p.x()), roll->yAxis->pixelToCoord(p.y()));
    };
    const QPoint centre = InArea(roll, 0.5, 0.5);
    const QPoint belowArea(centre.x(), roll->axisRect()->rect().bottom() + 10);
    const QPoint leftOfArea(roll->axisRect()->rect().left() - 10, centre.y());
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void(const QCPRange& x, const QCPRange& y)> check;
    };
    const Case cases[] = {
        {"wheel in the plot area zooms x about the pointer",
         [&] { Wheel(roll, centre, 1, Qt::NoModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             EXPECT_NEAR(x.size(), autoX.size() * 0.8, 1e-6);
             EXPECT_NEAR(x.center(), autoX.center(), 0.5);
             EXPECT_EQ(y, autoY);
         }},
        {"Ctrl and the wheel zoom both axes", [&] { Wheel(roll, centre, 2, Qt::ControlModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             EXPECT_NEAR(x.size(), autoX.size() * 0.64, 1e-6);
             EXPECT_NEAR(y.size(), autoY.size() * 0.64, 1e-6);
         }},
        {"the wheel under the x-axis zooms x out",
         [&] { Wheel(roll, belowArea, -1, Qt::NoModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             EXPECT_NEAR(x.size(), autoX.size() / 0.8, 1e-6);
             EXPECT_EQ(y, autoY);
         }},
        {"the wheel beside the y-axis zooms y", [&] { Wheel(roll, leftOfArea, 1, Qt::NoModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             EXPECT_EQ(x, autoX);
             EXPECT_NEAR(y.size(), autoY.size() * 0.8, 1e-6);
         }},
        {"a drag pans both axes with the pointer",
         [&] { Drag(roll, centre, centre + QPoint(40, -30), Qt::NoModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             const QPointF d = coord(centre) - coord(centre + QPoint(40, -30));
             EXPECT_NEAR(x.lower, autoX.lower + d.x(), 1e-6);
             EXPECT_NEAR(y.lower, autoY.lower + d.y(), 1e-6);
             EXPECT_NEAR(x.size(), autoX.size(), 1e-6);
         }},
        {"Shift and a drag zoom to the box",
         [&] { Drag(roll, InArea(roll, 0.25, 0.25), InArea(roll, 0.75, 0.5), Qt::ShiftModifier); },
         [&](const QCPRange& x, const QCPRange& y) {
             EXPECT_NEAR(x.lower, autoX.lower + 0.25 * autoX.size(), 1.0);
             EXPECT_NEAR(x.upper, autoX.lower + 0.75 * autoX.size(), 1.0);
             EXPECT_NEAR(y.lower, autoY.upper - 0.5 * autoY.size(), 1.0);
             EXPECT_NEAR(y.upper, autoY.upper - 0.25 * autoY.size(), 1.0);
         }},
    };
    int reset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        c.act();
        roll->replotNow();
        EXPECT_TRUE(roll->userView());
        const QCPRange x = roll->xAxis->range(), y = roll->yAxis->range();
        c.check(x, y);
        // The data goes on, far outside the zoom window: the view stays.
        for (int i = 0; i < 5; ++i) RollPoint(700);
        roll->replotNow();
        EXPECT_EQ(roll->xAxis->range(), x);
        EXPECT_EQ(roll->yAxis->range(), y);

        // Back to the automatic ranges, by Escape and by a double click in turn.
        if (reset++ % 2 == 0)
            Key(Qt::Key_Escape);
        else
            QTest::mouseDClick(roll, Qt::LeftButton, Qt::NoModifier, centre);
        roll->replotNow();
        EXPECT_FALSE(roll->userView());
        const QCPRange nowX = roll->xAxis->range();
        EXPECT_EQ(nowX.size(), autoX.size());
        EXPECT_EQ(roll->yAxis->range(), QCPRange(460, 760)) << "the zoom window around 700";
        RollPoint(900);
        roll->replotNow();
        EXPECT_EQ(roll->yAxis->range(), QCPRange(460, 960)) << "the zoom window follows again";
    }
}

// The cursors read the nearest data point of their trace; the readout has the
// differences in the axes' units.
TEST_F(GraphView, CursorsReadTheNearestPointsAndTheirDifference) {
    GraphControl* data = DrawnDataGraph();
    // C: the graph under the pointer, or the one clicked last (the offscreen screen is
    // smaller than the window: the pointer's own test is on screen only).
    QTest::mouseClick(data, Qt::LeftButton, Qt::NoModifier, InArea(data, 0.5, 0.9));
    QTest::keyClick(window_, Qt::Key_C);
    MeasuringCursors& cursors = Cursors(data);
    ASSERT_TRUE(cursors.shown());
    EXPECT_EQ(cursors.trace(), 1);

    struct Case {
        double x1, x2;
        double readX1, readY1, readX2, readY2;
    };
    const Case cases[] = {
        {10.2, 20.7, 10, 120, 21, 142},
        {20.5, 10.49, 20, 140, 10, 120},
        {-30, 300, 0, 100, 255, 610},
        {100, 100, 100, 300, 100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " / " << c.x2);
        cursors.moveTo(0, c.x1);
        cursors.moveTo(1, c.x2);
        const auto a = cursors.reading(0), b = cursors.reading(1);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->x, c.readX1);
        EXPECT_EQ(a->y, c.readY1);
        EXPECT_EQ(b->x, c.readX2);
        EXPECT_EQ(b->y, c.readY2);
        const QString dx = QString::number(c.readX2 - c.readX1);
        const QString dy = QString::number(c.readY2 - c.readY1);
        EXPECT_TRUE(
            cursors.readout().endsWith(QStringLiteral("\u0394x %1, \u0394y %2 pixel").arg(dx, dy)))
            << cursors.readout().toStdString();
    }

    // T: the trigger threshold, a flat line: no difference in y.
    SetCtrlAttribute(panelMain, MAIN_DataGraph, ATTR_YNAME, "value [mm]");
    QTest::keyClick(window_, Qt::Key_T);
    EXPECT_EQ(cursors.trace(), 2);
    EXPECT_TRUE(cursors.readout().endsWith(QStringLiteral("\u0394y 0 mm")))
        << cursors.readout().toStdString();
    QTest::keyClick(window_, Qt::Key_C);
    EXPECT_FALSE(cursors.shown());
}

// A cursor is moved by dragging it; it stays where it was put while the roll graph
// scrolls, and reads the new data there.
TEST_F(GraphView, CursorsAreDraggedAndStayWhileDataFlows) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    for (int i = 0; i < 100; ++i) RollPoint(static_cast<uint16_t>(400 + i));
    roll->replotNow();
    QTest::mouseClick(roll, Qt::LeftButton, Qt::NoModifier, InArea(roll, 0.1, 0.9));
    Key(Qt::Key_C);
    MeasuringCursors& cursors = Cursors(roll);
    ASSERT_TRUE(cursors.shown());
    EXPECT_EQ(cursors.trace(), 4) << "the roll graph's cursors read the measured value";
    roll->replotNow();

    const int from = static_cast<int>(roll->xAxis->coordToPixel(cursors.reading(0)->x));
    const QPoint to = InArea(roll, 0.2, 0.5);
    Drag(roll, QPoint(from, to.y()), to, Qt::NoModifier);
    EXPECT_FALSE(roll->userView()) << "a cursor dragged, not the view";
    const double placed = roll->xAxis->pixelToCoord(to.x());
    EXPECT_EQ(cursors.position(0), placed);
    const double index = cursors.reading(0)->x;
    EXPECT_EQ(cursors.reading(0)->y, 400 + index);

    for (int i = 0; i < 5; ++i) RollPoint(900);
    roll->replotNow();
    EXPECT_EQ(cursors.position(0), placed);
    EXPECT_EQ(cursors.reading(0)->x, index);
    EXPECT_EQ(cursors.reading(0)->y, 405 + index) << "the value now at that index";
}

// F1 shows the keys, each of them with what it does.
TEST_F(GraphView, F1ShowsTheKeys) {
    ClearPopups();
    QTest::keyClick(window_, Qt::Key_F1);
    ASSERT_EQ(PopupLog().size(), 1u);
    EXPECT_EQ(PopupLog()[0].title, "Keys");
    EXPECT_EQ(PopupLog()[0].text, kKeysHelpText);
    for (const char* key :
         {"F1:", "H:", "C:", "T:", "Escape", "Shift + drag", "Ctrl + mouse wheel"})
        EXPECT_NE(PopupLog()[0].text.find(key), std::string::npos) << key;
}

// Escape still closes open help first; with no help open it resets the view.
TEST_F(GraphView, EscapeClosesHelpBeforeItResetsTheView) {
    GraphControl* roll = Graph(MAIN_RollGraph);
    roll->setFocus(Qt::MouseFocusReason);
    Wheel(roll, InArea(roll, 0.5, 0.5), 1, Qt::NoModifier);
    ASSERT_TRUE(roll->userView());
    CC_TOGGButtonHold(panelMain, MAIN_HoldToggle, EVENT_RIGHT_CLICK);
    ASSERT_EQ(Attr(panelMain, MAIN_HelpBox1, ATTR_VISIBLE), 1);

    Key(Qt::Key_Escape);
    EXPECT_EQ(Attr(panelMain, MAIN_HelpBox1, ATTR_VISIBLE), 0);
    EXPECT_TRUE(roll->userView());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(roll->userView());
}

}  // namespace
