// HOLD through the real window on the emulator: H during RUN stops the roll graph while
// the indicators go on moving; H again shows the newest values.
#include <gtest/gtest.h>

#include <QTimer>
#include <set>
#include <vector>

#include "display/gui.h"
#include "platform/graphs/graph_control.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

// The measured value as the roll graph shows it.
std::vector<double> ShownValues(GraphControl* roll) {
    const std::vector<QCPAbstractPlottable*> plots = roll->shownPlots();
    // The measured value is the fourth plot, index 3 here and trace 4 in stripTrace(); with fewer
    // plots the list is empty, which the test rules out for atHold.
    if (plots.size() < 4) return {};
    const QCPPlottableInterface1D* data = plots[3]->interface1D();
    std::vector<double> values;
    for (int i = 0; i < data->dataCount(); ++i) values.push_back(data->dataMainValue(i));
    return values;
}

class GraphHold : public WindowOnEmulator {};

TEST_F(GraphHold, HDuringRunHoldsTheRollGraphWhileTheIndicatorsMove) {
    StartWindow({});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    QWidget* window = PanelWidget(panelMain);
    auto* roll = GraphCtrl(panelMain, MAIN_RollGraph);

    std::vector<double> atHold;
    QImage pictureAtHold;
    bool pictureKept = true;
    std::set<int> indicatorWhileHeld;
    uint64_t heldAt = 0, releasedAt = 0;
    // While held: what the graph shows and what the value indicator shows, every 50 ms.
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Ticks before the hold and after the release are skipped, so the indicator values and
        // pictures come from the held time alone.
        if (!roll->held()) return;
        int value = 0;
        GetCtrlVal(panelMain, MAIN_ValueIndicator, &value);
        indicatorWhileHeld.insert(value);
        if (ShownValues(roll) != atHold) pictureKept = false;
        // The first held tick takes the reference picture; each later one must match it pixel for
        // pixel.
        if (pictureAtHold.isNull())
            pictureAtHold = roll->grab().toImage();
        else if (roll->grab().toImage() != pictureAtHold)
            pictureKept = false;
    });
    watch.start();

    const uint64_t start = runCycleCount;
    // Counted from `start`, since the counter need not be zero here; a non-empty trace gives the
    // hold something to freeze.
    When([&] { return runCycleCount - start >= 10 && !roll->stripTrace(4).empty(); },
         [&] {
             QTest::keyClick(window, Qt::Key_H);
             atHold = ShownValues(roll);
             heldAt = runCycleCount;
         });
    // Without heldAt > 0 this could fire before the hold: at cycle 40, 40 - 0 already passes 30.
    When([&] { return heldAt > 0 && runCycleCount - heldAt >= 30; },
         [&] {
             QTest::keyClick(window, Qt::Key_H);
             releasedAt = runCycleCount;
         });
    When([&] { return releasedAt > 0 && runCycleCount - releasedAt >= 5; },
         [] { Click(panelMain, MAIN_BTNStop); });
    // The click returns once RUN has ended, so the three steps above must be registered before it.
    Click(panelMain, MAIN_BTNRun);
    watch.stop();

    ASSERT_GT(releasedAt, 0u) << StatusLine();
    ASSERT_FALSE(atHold.empty());
    EXPECT_TRUE(pictureKept) << "the held graph moved";
    // Two different values also prove that the watch ticked during the hold; pictureKept alone
    // would stay true without a single tick.
    EXPECT_GE(indicatorWhileHeld.size(), 2u) << "the indicators went on while held";
    // Starts at 1 so that a read that leaves it untouched fails the check.
    int hold = 1;
    GetCtrlVal(panelMain, MAIN_HoldToggle, &hold);
    EXPECT_EQ(hold, 0);
    // Draws now, so the comparisons don't depend on a replot still pending.
    roll->replotNow();
    EXPECT_EQ(ShownValues(roll), roll->stripTrace(4));
    EXPECT_NE(ShownValues(roll), atHold);
    EXPECT_EQ(ShownValues(roll).back(), measValue);
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
