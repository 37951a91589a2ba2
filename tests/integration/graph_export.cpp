// Keeping what a graph shows: PNG at the screen's pixel ratio with its legend, CSV with one
// header row of legend names and one row a point, and the way a user gets there (Ctrl+S on
// the graph, the real save dialog).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

#include "app/histogram_plot.h"
#include "app/startup.h"
#include "display/display_tables.h"
#include "display/gui.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_export.h"
#include "platform/graphs/graph_legend.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Splits on CR LF, so a file with bare line feeds would come back as one long line and fail the
// size checks. The empty piece after the last line end is dropped, which makes the size equal to
// the number of rows. An unreadable file gives an empty list.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

class GraphExport : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowStartupPanels();
        dir_ = QString::fromStdString(TempDir());
    }
    QString Path(const char* name) const { return dir_ + '/' + name; }

    QString dir_;
};

// Each graph as the program draws it: one header row, the x axis's title and the names its
// legend shows with the y axis's unit (a mark's with the x axis's), then one row a plotted
// point. The histogram's bars are marks its legend does not name: its outline holds them.
TEST_F(GraphExport, EveryGraphGivesOneHeaderRowOfLegendNamesAndARowAPoint) {
    FillDisplayTables();
    uint16_t samples[kProfileSamples];
    for (int i = 0; i < kProfileSamples; ++i) samples[i] = static_cast<uint16_t>(i * 3 % 200);
    const auto plotted = [](int panel, int graph) {
        std::vector<double> x, y;
        GetGraphPlotData(panel, graph, 0, &x, &y);
        return static_cast<int>(x.size());
    };
    struct Case {
        const char* name;
        int panel;
        int graph;
        std::function<void()> draw;
        QString header;
        std::function<int()> rows;
    };
    const std::vector<Case> cases = {
        {"roll graph", panelMain, MAIN_RollGraph,
         [] {
             for (int i = 0; i < 3; ++i) UpdateRollGraphStandard();
         },
         "last 100 values,tolerance band 1 [pixel],tolerance band 2 [pixel],teach value [pixel],"
         "value 1 [pixel],value 2 [pixel],value 3 [pixel]",
         [] {
             std::vector<double> trace;
             GetStripChartTrace(panelMain, MAIN_RollGraph, 1, &trace);
             return static_cast<int>(trace.size());
         }},
        {"intensity profile", panelMain, MAIN_VideoGraph,
         [&] { PlotVideo(samples, videoThresholdLine, videoAxisTable); },
         "CCD line [pixel],intensity [counts],threshold [counts]",
         [&] { return plotted(panelMain, MAIN_VideoGraph); }},
        {"trigger buffer", panelMain, MAIN_DataGraph, [&] { PlotData(samples, dataAxisTable); },
         "trigger-buffer index,value [pixel],trigger threshold [pixel],tolerance 1 [pixel],"
         "tolerance 2 [pixel],teach value [pixel]",
         [&] { return plotted(panelMain, MAIN_DataGraph); }},
        // Cursors first (made at start-up), then the object's block: its two edges.
        {"line graph", panelMain, MAIN_LineGraph,
         [] {
             parameterSet.std0[para0::kEvalBegin] = 100;
             parameterSet.std0[para0::kEvalEnd] = 3900;
             leftEdge = 1000;
             rightEdge = 1400;
             edgeCount = 2;
             UpdateIndicatorsStandard();
         },
         "CCD line [pixel],position [pixel],evaluation window 1 [pixel],"
         "evaluation window 2 [pixel],object [pixel]",
         [] { return 5; }},
        // Five bin edges, and two points each for the band's limits and the mean.
        {"histogram", panelStats, STATS_HistogramGraph,
         [] {
             PlotHistogram(panelStats, STATS_HistogramGraph, {100.0, 10.0, {1, 4, 2, 1}},
                           stats::Band{95.0, 147.0}, 121.5);
         },
         "value [pixel],values,band 1,band 2,mean", [] { return 5 + 2 + 2 + 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw();
        const QString path = Path("graph.csv");
        ASSERT_TRUE(lt::platform::SaveGraphCsv(GraphCtrl(c.panel, c.graph), path));
        const QStringList lines = Lines(path);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0].toStdString(), c.header.toStdString());
        EXPECT_EQ(lines.size() - 1, c.rows());
        const qsizetype columns = c.header.count(',') + 1;
        for (const QString& line : lines)
            ASSERT_EQ(line.count(',') + 1, columns) << line.toStdString();
    }
}

// Plots with x values of their own share a row where their x is the same and leave the
// other cells empty; a vertical line's two points at one x take two rows; a plot the legend
// does not name is "other", a rectangle it does not name no column; a title with a comma is
// quoted.
TEST_F(GraphExport, PlotsOfDifferentXShareRowsOnlyWhereXIsTheSame) {
    const double x1[] = {0, 4, 8}, y1[] = {1, 2, 3};
    const double x2[] = {4, 5}, y2[] = {0.5, -1};
    const double x3[] = {8, 8}, y3[] = {0, 10};
    auto* graph = GraphCtrl(panelMain, MAIN_VideoGraph);
    graph->xAxis->setLabel("line, rising [pixel]");
    PlotXY(panelMain, MAIN_VideoGraph, x1, y1, 3, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    PlotXY(panelMain, MAIN_VideoGraph, x2, y2, 2, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID,
           VAL_DK_GREEN);
    PlotXY(panelMain, MAIN_VideoGraph, x3, y3, 2, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, VAL_BLUE);
    PlotRectangle(panelMain, MAIN_VideoGraph, 1, 1, 10, 10, VAL_RED, VAL_RED);
    ASSERT_TRUE(lt::platform::SaveGraphCsv(graph, Path("video.csv")));
    EXPECT_EQ(Lines(Path("video.csv")),
              (QStringList{"\"line, rising [pixel]\",intensity [counts],threshold [counts],"
                           "other [counts]",
                           "0,1,,", "4,2,0.5,", "5,,-1,", "8,3,,0", "8,,,10"}));
}

// Held, a graph saves the picture on screen, not the data the logic plotted since.
TEST_F(GraphExport, AHeldGraphSavesWhatItShows) {
    const double x[] = {1, 2}, shown[] = {10, 20}, later[] = {30, 40};
    auto* graph = GraphCtrl(panelMain, MAIN_VideoGraph);
    PlotXY(panelMain, MAIN_VideoGraph, x, shown, 2, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    graph->replotNow();
    ASSERT_TRUE(graph->setAttribute(ATTR_GRAPH_HELD, 1));
    DeleteGraphPlot(panelMain, MAIN_VideoGraph, -1, VAL_IMMEDIATE_DRAW);
    PlotXY(panelMain, MAIN_VideoGraph, x, later, 2, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, VAL_RED);
    ASSERT_TRUE(lt::platform::SaveGraphCsv(graph, Path("held.csv")));
    EXPECT_EQ(Lines(Path("held.csv")).mid(1), (QStringList{"1,10", "2,20"}));
    graph->setAttribute(ATTR_GRAPH_HELD, 0);
    ASSERT_TRUE(lt::platform::SaveGraphCsv(graph, Path("live.csv")));
    EXPECT_EQ(Lines(Path("live.csv")).mid(1), (QStringList{"1,30", "2,40"}));
}

// The picture holds the legend as the graph shows it, not the save button.
TEST_F(GraphExport, PngHasTheGraphsSizeAtThePixelRatioAndItsLegend) {
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    ASSERT_TRUE(lt::platform::SaveGraphPng(graph, Path("line.png")));
    const QImage image = QImage(Path("line.png")).convertToFormat(QImage::Format_RGB32);
    const double ratio = graph->devicePixelRatioF();
    EXPECT_EQ(image.size(), graph->size() * ratio);
    QWidget* legend = lt::platform::GraphLegend(graph);
    ASSERT_NE(legend, nullptr);
    const QImage shown = legend->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect box(legend->pos() * ratio, shown.size());
    EXPECT_EQ(image.copy(box), shown);
    auto* button = graph->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    const QImage empty =
        graph->toPixmap(0, 0, ratio).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place(button->pos() * ratio, button->size() * ratio);
    EXPECT_EQ(image.copy(place), empty.copy(place)) << "no save button in the picture";

    ASSERT_TRUE(lt::platform::SaveWindowPng(PanelWidget(panelMain), Path("window.png")));
    EXPECT_EQ(QImage(Path("window.png")).size(),
              PanelWidget(panelMain)->size() * PanelWidget(panelMain)->devicePixelRatioF());
}

// The window's picture shows a graph's legend and the data given just before it was saved.
TEST_F(GraphExport, WindowPngShowsTheLegendAndTheNewestData) {
    QWidget* window = PanelWidget(panelMain);
    window->resize(1340, 650);  // the whole graph in the window
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    QApplication::processEvents();
    PlotRectangle(panelMain, MAIN_LineGraph, 100, 0.3, 900, 0.9, VAL_MAGENTA, VAL_MAGENTA);
    ASSERT_TRUE(lt::platform::SaveWindowPng(window, Path("window.png")));
    const QImage image = QImage(Path("window.png")).convertToFormat(QImage::Format_RGB32);
    const double ratio = window->devicePixelRatioF();
    const auto pixel = [&](QPoint inGraph) {
        return image.pixelColor(graph->mapTo(window, inGraph) * ratio);
    };
    const QPointF middle(graph->xAxis->coordToPixel(500), graph->yAxis->coordToPixel(0.6));
    EXPECT_EQ(pixel(middle.toPoint()), QColor(Qt::magenta)) << "the rectangle plotted last";
    QWidget* legend = lt::platform::GraphLegend(graph);
    ASSERT_NE(legend, nullptr);
    const QRect box = legend->geometry();
    for (int x = box.left() + 2; x < box.right() - 2; x += 7)
        ASSERT_EQ(pixel(QPoint(x, box.top())), QColor(0xb0, 0xb0, 0xb0)) << "legend outline " << x;
}

// The time is written with dashes, as a colon is not allowed in Windows file names. The pattern is
// anchored at both ends, so nothing may stand around the name.
TEST_F(GraphExport, DefaultNamesCarryTheGraphAndTheTime) {
    const QString name = QFileInfo(lt::platform::DefaultExportPath("RollGraph", "png")).fileName();
    EXPECT_TRUE(QRegularExpression("^RollGraph_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$")
                    .match(name)
                    .hasMatch())
        << name.toStdString();
}

// The dialog open now, and its file name field.
QLineEdit* OpenDialogsNameField() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
}

// Ctrl+S on the focused graph opens Qt's own save dialog and returns at once, so that a
// measuring loop under the key goes on; a name typed there is saved when it closes.
TEST_F(GraphExport, CtrlSOnAGraphSavesThroughTheDialog) {
    ScriptPopups(false);
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    QApplication::setActiveWindow(PanelWidget(panelMain));
    graph->setFocus();
    // A dialog that waits for its answer before the key returns is closed, not waited for.
    QTimer::singleShot(3000, graph, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QTest::keySequence(graph, QKeySequence::Save);
    QLineEdit* name = OpenDialogsNameField();
    ASSERT_NE(name, nullptr) << "the dialog is still open when the key has returned";
    const QString target = Path("typed.csv");
    name->setText(target);
    QTest::keyClick(name, Qt::Key_Return);
    ScriptPopups(true);
    const QStringList lines = Lines(target);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0],
              "CCD line [pixel],position [pixel],evaluation window 1 [pixel],"
              "evaluation window 2 [pixel]");
}

// A file that is there is replaced only when the question that follows is answered Yes;
// that question, too, returns at once.
TEST_F(GraphExport, AnExistingFileIsReplacedOnlyOnYes) {
    ScriptPopups(false);
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    QApplication::setActiveWindow(PanelWidget(panelMain));
    graph->setFocus();
    const QString target = Path("there.csv");
    for (const auto& [key, replaced] :
         {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old\r\n");
        old.close();
        QTest::keySequence(graph, QKeySequence::Save);
        QLineEdit* name = OpenDialogsNameField();
        ASSERT_NE(name, nullptr);
        name->setText(target);
        QTest::keyClick(name, Qt::Key_Return);
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->text().startsWith("Overwrite existing file?"));
        EXPECT_EQ(Lines(target), QStringList{"old"}) << "nothing written before the answer";
        QTest::keyClick(question, key);
        EXPECT_EQ(Lines(target).value(0) != "old", replaced)
            << Lines(target).value(0).toStdString();
    }
    ScriptPopups(true);
}

}  // namespace
