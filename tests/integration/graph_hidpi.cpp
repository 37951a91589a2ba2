// The graphs on a screen at twice the scale: traces, cursors and axes at least one logical
// pixel (two device pixels) wide, as drawn on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "app/startup.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/graphs/graph_control.h"
#include "platform/runtime.h"
#include "platform/ui/qt_access.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// The scale is read once, when the application object is made in main().
const bool kTwiceTheScale = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

// Packed as 0xRRGGBB, the same colour that is searched for below as QColor(0xff, 0x00, 0xff).
constexpr int kMagenta = 0xFF00FF;

class GraphsAtTwiceTheScale : public AppFixture {
  protected:
    void SetUp() override {
        // Stops here if the environment variable could not be set, as the sizes checked below are
        // for twice the scale.
        ASSERT_TRUE(kTwiceTheScale);
        AppFixture::SetUp();
        ShowStartupPanels();
        // Gives the window a fixed size and lets the layout settle, so the graphs have their final
        // geometry before a test measures them.
        PanelWidget(panelMain)->resize(1340, 650);
        QApplication::processEvents();
    }
};

// Device pixels of `colour` in a run along a column (or a row) of the picture.
int RunOf(const QImage& image, const QColor& colour, int at, bool column) {
    // Keeps the longest unbroken run and starts again at 0 on any other colour: two matching
    // pixels, a gap and one more give 2, not 3. The match is exact, so pixels blended by
    // antialiasing do not count.
    int longest = 0, run = 0;
    const int length = column ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
        const QColor pixel = column ? image.pixelColor(at, i) : image.pixelColor(i, at);
        run = pixel == colour ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A cosmetic pen's width is in device pixels, any other's in logical ones.
void ExpectAtLeastOneLogicalPixel(const QPen& pen, double ratio, const std::string& what) {
    if (pen.style() == Qt::NoPen) return;
    // At ratio 2 a cosmetic pen must be 2 wide, while an ordinary pen of width 1 already covers 2
    // device pixels. A cosmetic pen of width 1 would fail.
    const double devicePixels = pen.isCosmetic() ? pen.widthF() : pen.widthF() * ratio;
    EXPECT_GE(devicePixels, ratio - 1e-6) << what;
}

TEST_F(GraphsAtTwiceTheScale, EveryPenIsAtLeastOneLogicalPixel) {
    for (GraphControl* graph : PanelWidget(panelMain)->findChildren<GraphControl*>()) {
        const double ratio = graph->devicePixelRatioF();
        ASSERT_DOUBLE_EQ(ratio, 2.0);
        const std::string name = graph->objectName().toStdString();
        // Plots, items and axes are kept in separate lists by the plot library, so each list is
        // walked by itself.
        for (int i = 0; i < graph->plottableCount(); ++i)
            ExpectAtLeastOneLogicalPixel(graph->plottable(i)->pen(), ratio, name + " plot");
        for (int i = 0; i < graph->itemCount(); ++i) {
            QCPAbstractItem* item = graph->item(i);
            // Straight lines are the cursors and rects the plotted rectangles. Items of other
            // kinds are passed over.
            if (auto* line = qobject_cast<QCPItemStraightLine*>(item))
                ExpectAtLeastOneLogicalPixel(line->pen(), ratio, name + " cursor");
            if (auto* rect = qobject_cast<QCPItemRect*>(item))
                ExpectAtLeastOneLogicalPixel(rect->pen(), ratio, name + " rectangle");
        }
        // Takes in the axes on all sides of the axis rect, each with its base line, ticks and
        // grid.
        for (QCPAxis* axis : graph->axisRect()->axes()) {
            ExpectAtLeastOneLogicalPixel(axis->basePen(), ratio, name + " axis");
            ExpectAtLeastOneLogicalPixel(axis->tickPen(), ratio, name + " ticks");
            ExpectAtLeastOneLogicalPixel(axis->grid()->pen(), ratio, name + " grid");
        }
    }
}

TEST_F(GraphsAtTwiceTheScale, TracesAndCursorsAreDrawnTwoDevicePixelsWide) {
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    // Fixed ranges of 0 to 100 pin the geometry: the trace at y = 50 runs across the middle, and
    // the cursor at x = 50 stands in the middle.
    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 0.0, 100.0);
    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 0.0, 100.0);
    const double x[] = {0.0, 100.0}, y[] = {50.0, 50.0};
    PlotXY(panelMain, MAIN_LineGraph, x, y, 2, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, kMagenta);
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, 50.0, 0.0);
    // Draws at once, so the picture grabbed next holds the trace and the cursor.
    graph->replotNow();

    const QImage image = graph->grab().toImage();
    ASSERT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    const QRect plot = graph->axisRect()->rect();
    // A quarter across, the column meets the trace but stays clear of the cursor at half the
    // width. The row at three quarters of the height lies near y = 25, clear of the trace at 50
    // and of the cursor's y of 0. The factor 2 turns logical pixels into device pixels: left 40
    // and width 400 give column (40 + 100) * 2 = 280.
    const int column = static_cast<int>((plot.left() + plot.width() / 4) * 2);
    const int row = static_cast<int>((plot.top() + plot.height() * 3 / 4) * 2);
    EXPECT_GE(RunOf(image, QColor(0xff, 0x00, 0xff), column, true), 2);
    EXPECT_GE(RunOf(image, QColor(Qt::red), row, false), 2);
}

}  // namespace
