// Keeping what a graph shows: PNG at the screen's pixel ratio, CSV with one row a point,
// and the way a user gets there (Ctrl+S on the graph, the real save dialog).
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
#include <utility>

#include "app/startup.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_export.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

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

TEST_F(GraphExport, XyGraphGivesOneRowAPointAndNoRowForMarks) {
    std::vector<double> x(256), y(256);
    for (int i = 0; i < 256; ++i) x[i] = 4.0 * i, y[i] = i % 50;
    PlotXY(panelMain, MAIN_VideoGraph, x.data(), y.data(), 256, VAL_FAT_LINE, VAL_NO_POINT,
           VAL_SOLID, VAL_RED);
    PlotXY(panelMain, MAIN_VideoGraph, x.data(), x.data(), 10, VAL_THIN_LINE, VAL_NO_POINT,
           VAL_SOLID, VAL_DK_GREEN);
    PlotRectangle(panelMain, MAIN_VideoGraph, 1, 1, 10, 10, VAL_RED, VAL_RED);

    auto* graph = GraphCtrl(panelMain, MAIN_VideoGraph);
    ASSERT_TRUE(lt::platform::SaveGraphCsv(graph, Path("video.csv")));
    const QStringList lines = Lines(Path("video.csv"));
    ASSERT_EQ(lines.size(), 1 + 256 + 10);
    EXPECT_EQ(lines[0], "plot,CCD line [pixel],intensity [counts]");
    EXPECT_EQ(lines[1], "1,0,0");
    EXPECT_EQ(lines[256], "1,1020,5");
    EXPECT_EQ(lines[257], "2,0,0");
}

TEST_F(GraphExport, StripChartGivesOneColumnATrace) {
    const int traces = GraphCtrl(panelMain, MAIN_RollGraph)->numTraces();
    std::vector<double> values;
    for (int point = 0; point < 30; ++point)
        for (int t = 0; t < traces; ++t) values.push_back(point * 10 + t);
    PlotStripChart(panelMain, MAIN_RollGraph, values.data(), static_cast<int>(values.size()), 0, 0);

    ASSERT_TRUE(lt::platform::SaveGraphCsv(GraphCtrl(panelMain, MAIN_RollGraph), Path("roll.csv")));
    const QStringList lines = Lines(Path("roll.csv"));
    ASSERT_EQ(lines.size(), 1 + 30);
    EXPECT_TRUE(lines[0].startsWith("sample,value [pixel] trace 1,"));
    EXPECT_EQ(lines[0].count(','), traces);
    EXPECT_TRUE(lines[30].startsWith("30,290,291"));
}

TEST_F(GraphExport, PngHasTheGraphsSizeAtThePixelRatio) {
    auto* graph = GraphCtrl(panelMain, MAIN_LineGraph);
    ASSERT_TRUE(lt::platform::SaveGraphPng(graph, Path("line.png")));
    const QImage image(Path("line.png"));
    EXPECT_EQ(image.size(), graph->size() * graph->devicePixelRatioF());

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
    QWidget* legend = nullptr;
    for (QWidget* child : graph->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QToolButton*>(child)) legend = child;
    ASSERT_NE(legend, nullptr);
    const QRect box = legend->geometry();
    for (int x = box.left() + 2; x < box.right() - 2; x += 7)
        ASSERT_EQ(pixel(QPoint(x, box.top())), QColor(0xb0, 0xb0, 0xb0)) << "legend outline " << x;
}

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
    EXPECT_EQ(lines[0], "plot,CCD line [pixel],y");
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
