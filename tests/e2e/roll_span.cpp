// The roll graph's time axis through the real window on the emulator: the user picks
// "LAST 10 s" in the span ring with the keyboard and presses RUN; the graph's x axis is in
// seconds since RUN began and moves on with the replies.
#include <gtest/gtest.h>

#include <QComboBox>
#include <string>

#include "display/gui.h"
#include "platform/graphs/graph_control.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

using RollSpanWindow = WindowOnEmulator;

struct Seen {
    double newest = -1.0;  // x of the newest value shown
    QCPRange x;
};

Seen SeenNow() {
    GraphControl* graph = GraphCtrl(panelMain, MAIN_RollGraph);
    graph->replotNow();
    const auto& data = *graph->traceGraph(4)->data();
    return {data.isEmpty() ? -1.0 : (data.constEnd() - 1)->key, graph->xAxis->range()};
}

TEST_F(RollSpanWindow, TheTenSecondSpanShowsSecondsSinceRun) {
    StartWindow({"--baud", "19200"});
    ASSERT_EQ(sensorClass, 1) << StatusLine();

    auto* ring = qobject_cast<QComboBox*>(CtrlWidget(panelMain, MAIN_DROProllSpan));
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->isVisible());
    ring->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(ring, Qt::Key_Down);
    ASSERT_EQ(ring->currentText(), "LAST 10 s");
    ASSERT_EQ(RollSpanInUse(), kRollLast10s);

    Seen first, second;
    double start = 0.0;
    When([&] { return Timer() - start > 1.0; }, [&] { first = SeenNow(); });
    When([&] { return Timer() - start > 2.0; },
         [&] {
             second = SeenNow();
             Click(panelMain, MAIN_BTNStop);
         });
    start = Timer();
    Click(panelMain, MAIN_BTNRun);
    const double ran = Timer() - start;

    std::string xName;
    GetCtrlAttribute(panelMain, MAIN_RollGraph, ATTR_XNAME, &xName);
    EXPECT_EQ(xName, "time since RUN [s]");
    EXPECT_GT(first.newest, 0.8);
    EXPECT_LT(first.newest, 1.2);
    EXPECT_GT(second.newest, first.newest + 0.8) << "the axis is in seconds and moves on";
    EXPECT_LE(second.newest, ran);
    EXPECT_EQ(first.x, QCPRange(0, 10)) << "until ten seconds have passed";
    const auto& data = *GraphCtrl(panelMain, MAIN_RollGraph)->traceGraph(4)->data();
    EXPECT_GT(data.size(), 40) << "every reply of two seconds at 19200 baud";
    EXPECT_GE(data.constBegin()->key, 0.0);
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
