// The panels in a dark system theme: backgrounds and captions are the theme's, the colours
// that mean something (the verdict, the banner) stay and their text stays readable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <cmath>

#include "app/startup.h"
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_cursors.h"
#include "platform/graphs/graph_interaction.h"
#include "platform/graphs/graph_legend.h"
#include "platform/runtime.h"
#include "platform/ui/colors.h"
#include "platform/ui/qt_access.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Runs the panels under a dark application palette and reads back both palette roles and rendered
// pixels to see which colours follow the theme. The fixture installs DarkPalette() ahead of the
// application's set-up and restores the former palette after its tear-down. PixelOf tells what was
// really painted, while Luminance and Contrast turn colours into numbers for checks where equality
// would be too strict. The graph test ends by giving the two graphs a light palette of their own
// and repeating the same checks.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
    dark.setColor(QPalette::Midlight, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Mid, QColor(0x70, 0x70, 0x70));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Relative luminance: each sRGB channel is made linear before weighting. The weights add up to 1,
// so black gives 0 and white 1; the window grey 0x353535 gives about 0.036.
double Luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white. The lighter
// colour is always put on top, so the order of the arguments does not matter.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `at` is in the widget's logical coordinates and must lie inside it. The grabbed image has device
// pixels, hence the scaling: at a ratio of 2 the point (3, 10) is read at (6, 20).
QColor PixelOf(QWidget* widget, const QPoint& at) {
    const QImage image = widget->grab().toImage();
    return image.pixelColor(at * image.devicePixelRatio());
}

// The palette belongs to the whole application, so the one found at the start is kept and put back
// for tests that run later in the same process.
class DarkTheme : public AppFixture {
  protected:
    void SetUp() override {
        original_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        AppFixture::SetUp();
        ShowStartupPanels();
        // Gives the main panel a known size; the events then let the layout settle before a test
        // reads geometry or grabs pixels.
        PanelWidget(panelMain)->resize(1340, 650);
        QApplication::processEvents();
    }
    void TearDown() override {
        AppFixture::TearDown();
        QApplication::setPalette(original_);
    }

  private:
    QPalette original_;
};

// Backgrounds are checked by pixel, text by palette role: the edges of drawn letters are blended,
// so a single text pixel would not give the colour reliably.
TEST_F(DarkTheme, PanelsTakeTheThemesBackgroundAndCaptions) {
    const QPalette dark = DarkPalette();
    // A spot of the window itself, below the parameter transfer group, and of each
    // sub-panel inside its border.
    QWidget* main = PanelWidget(panelMain);
    QWidget* transfer = CtrlWidget(panelMain, MAIN_BTNSend)->parentWidget();
    // geometry() is relative to the group's parent, so the point fits `main` only while that
    // parent's origin coincides with the origin of `main`. The offset moves the spot clear of the
    // group's own border.
    const QPoint belowTransfer = transfer->geometry().bottomLeft() + QPoint(4, 6);
    EXPECT_EQ(PixelOf(main, belowTransfer), dark.color(QPalette::Window));
    for (int panel :
         {panelPara1, panelPara2, panelRecorder, panelCalib, panelStats, panelConnect}) {
        QWidget* root = PanelWidget(panel);
        SCOPED_TRACE(root->objectName().toStdString());
        // Shown first, with the events processed, because the sampled corner is computed from the
        // size the panel has after its layout.
        DisplayPanel(panel);
        QApplication::processEvents();
        EXPECT_EQ(PixelOf(root, QPoint(root->width() - 5, root->height() - 5)),
                  dark.color(QPalette::Window));
        // Labels and group titles are written in the theme's text colour.
        for (QLabel* label : root->findChildren<QLabel*>()) {
            // A title is held to the button text role instead of the window text role, so it
            // leaves the loop before the general comparison.
            if (label->objectName() == "panelTitle") {
                EXPECT_EQ(label->palette().color(QPalette::WindowText),
                          dark.color(QPalette::ButtonText));
                continue;
            }
            // A help box keeps its dark text on its light yellow box in either theme.
            if (label->objectName().contains("HelpBox")) continue;
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      dark.color(QPalette::WindowText))
                << label->objectName().toStdString();
        }
        for (QGroupBox* group : root->findChildren<QGroupBox*>())
            EXPECT_EQ(group->palette().color(QPalette::WindowText),
                      dark.color(QPalette::WindowText));
    }
    for (QLabel* caption : main->findChildren<QLabel*>()) {
        // A label without the property yields an invalid variant, which reads as false, so only
        // labels marked as captions are compared.
        if (!caption->property("caption").toBool()) continue;
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    }
}

TEST_F(DarkTheme, VerdictAndBannerKeepTheirColoursAndStayReadable) {
    parameterSet.std0[para0::kTeachValue] = 500;
    parameterSet.std0[para0::kUpperTolerance] = 10;
    parameterSet.std0[para0::kLowerTolerance] = 10;
    // With tolerances of 10 either way, 500 is the teach value itself and 600 lies 100 above it,
    // which brings out the green and the red verdict.
    for (const auto& [value, colour] : {std::pair{500, VAL_DK_GREEN}, std::pair{600, VAL_RED}}) {
        measValue = value;
        UpdateIndicatorsStandard();
        QApplication::processEvents();
        for (int control : {MAIN_ValueIndicator, MAIN_ValueMmIndicator}) {
            QWidget* indicator = CtrlWidget(panelMain, control);
            SCOPED_TRACE(indicator->objectName().toStdString());
            const QColor verdict = lt::platform::ColorFromRgb(colour);
            EXPECT_EQ(PixelOf(indicator, QPoint(3, indicator->height() / 2)), verdict);
            // The widget is asked which role it draws its text with, so the check follows a change
            // of role. 4.5 is the usual accessibility minimum for text of normal size.
            EXPECT_GE(Contrast(indicator->palette().color(indicator->foregroundRole()), verdict),
                      4.5);
        }
    }
    QWidget* banner = CtrlWidget(panelMain, MAIN_Banner);
    EXPECT_EQ(PixelOf(banner, QPoint(banner->width() - 3, 3)), QColor(0x00, 0x80, 0xff));
}

// The graph areas are the theme's too: background, axes and labels from the palette, the
// traces' colours kept, black (the teach value's) in the theme's text colour so that it
// stays readable; a change of the graph's palette while it is shown reaches it.
TEST_F(DarkTheme, GraphsTakeTheThemesColoursAndKeepTheTraces) {
    const QPalette dark = DarkPalette();
    UpdateRollGraphStandard();
    PlotRectangle(panelMain, MAIN_LineGraph, 100, 0.3, 900, 0.9, VAL_RED, VAL_RED);
    QApplication::processEvents();
    auto* roll = GraphCtrl(panelMain, MAIN_RollGraph);
    auto* line = GraphCtrl(panelMain, MAIN_LineGraph);
    // Takes the palette the graphs are expected to show, so both passes share the checks. A failed
    // ASSERT_NE inside leaves only this lambda, not the test.
    const auto look = [&](const QPalette& palette) {
        for (GraphControl* graph : {roll, line}) {
            SCOPED_TRACE(graph->objectName().toStdString());
            graph->replotNow();
            EXPECT_EQ(PixelOf(graph, QPoint(3, graph->height() - 3)),
                      palette.color(QPalette::Base));
            for (QCPAxis* axis : {graph->xAxis, graph->yAxis}) {
                EXPECT_EQ(axis->basePen().color(), palette.color(QPalette::Text));
                EXPECT_EQ(axis->tickLabelColor(), palette.color(QPalette::Text));
                // Grid lines may be fainter than the axes but must not vanish: a grid in the
                // background's colour would give a ratio of 1.
                EXPECT_GE(Contrast(axis->grid()->pen().color(), palette.color(QPalette::Base)),
                          1.5);
            }
            QWidget* legend = lt::platform::GraphLegend(graph);
            ASSERT_NE(legend, nullptr);
            const QColor box = PixelOf(legend, QPoint(3, legend->height() / 2));
            // Nearness is enough here, so the box need not have exactly the base colour. The dark
            // base has a luminance of about 0.02, so a box left white, at 1, fails clearly.
            EXPECT_LT(std::abs(Luminance(box) - Luminance(palette.color(QPalette::Base))), 0.1);
        }
        // The measuring cursors' readout is laid over the graph in the legend's colours:
        // a spot in its box's left padding.
        lt::platform::MeasuringCursors& cursors = roll->interaction()->cursors();
        cursors.setShown(true);
        roll->replotNow();
        const QRect area = roll->axisRect()->rect();
        // Has to follow the place where the readout is drawn. For an area of 600x300 at (50, 10)
        // the spot is x = 50 + 6 + 2 = 58 and y = 10 + 6 + 12 = 28.
        const QPoint padding(area.left() + qRound(area.width() * 0.01) + 2,
                             area.top() + qRound(area.height() * 0.02) + 12);
        EXPECT_LT(
            std::abs(Luminance(PixelOf(roll, padding)) - Luminance(palette.color(QPalette::Base))),
            0.1);
        cursors.setShown(false);
        EXPECT_EQ(roll->traceGraph(1)->pen().color(), lt::platform::ColorFromRgb(VAL_DK_GREEN));
        EXPECT_EQ(roll->traceGraph(4)->pen().color(), lt::platform::ColorFromRgb(VAL_RED));
        EXPECT_EQ(roll->traceGraph(3)->pen().color(), palette.color(QPalette::Text))
            << "the teach value";
        // The middle of the rectangle plotted above (100 to 900, 0.3 to 0.9), well away from its
        // outline and from the grid around it.
        const QPointF inside(line->xAxis->coordToPixel(500), line->yAxis->coordToPixel(0.6));
        EXPECT_EQ(PixelOf(line, inside.toPoint()), QColor(Qt::red));
    };
    {
        SCOPED_TRACE("dark");
        look(dark);
    }
    {
        SCOPED_TRACE("a light palette");
        QPalette light;
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::Text, Qt::black);
        light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        // Set on the graphs alone while the application's palette stays dark, so the second pass
        // succeeds only if a graph uses its own palette.
        for (GraphControl* graph : {roll, line}) graph->setPalette(light);
        QApplication::processEvents();
        look(light);
    }
}

}  // namespace
