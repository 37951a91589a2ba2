// A graph saved as a user saves it, on the emulator on a pseudo-terminal: VIDEO's profile,
// then Ctrl+S on the graph and Qt's own save dialog. The CSV has one header row of the
// legend's names and a row a plotted point; the PNG shows the legend; the second dialog
// opens in the folder the first one was answered in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

#include "display/display_tables.h"
#include "display/gui.h"
#include "link/data_block.h"
#include "params/parameter_set.h"
#include "platform/default_folders.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_legend.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

class GraphExports : public WindowOnEmulator {
  protected:
    // The next file dialog is taken to `folder` (as a click on it in the dialog would)
    // unless that is empty, then gets `name` typed over its name field and Enter; the
    // folder it opened in lands in *opened.
    void AnswerNextFileDialog(const QString& folder, const QString& name, QString* opened) {
        ShowRealFileDialogs(true);
        When(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [folder, name, opened] {
                QPointer<QFileDialog> dialog =
                    qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                *opened = dialog->directory().absolutePath();
                if (!folder.isEmpty()) dialog->setDirectory(folder);
                // A user reads the dialog before typing.
                QTimer::singleShot(300, [dialog, name] {
                    if (!dialog) return;
                    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                    edit->clear();
                    QTest::keyClicks(edit, name);
                    QTest::keyClick(edit, Qt::Key_Return);
                });
            });
    }
};

TEST_F(GraphExports, TheProfileIsSavedAsCsvAndPngInTheFolderOfTheLastSave) {
    StartWindow({});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    const uint64_t until = videoCycleCount + 2;
    When([until] { return videoCycleCount >= until; }, [] { Click(panelMain, MAIN_BTNStop); });
    Click(panelMain, MAIN_BTNVideo);
    GraphControl* graph = GraphCtrl(panelMain, MAIN_VideoGraph);
    ASSERT_TRUE(graph->isVisible());

    const QString folder = QString::fromStdString(TempDir()) + "/exports";
    ASSERT_TRUE(QDir().mkpath(folder));
    QString first;
    AnswerNextFileDialog(folder, "profile.csv", &first);
    graph->setFocus();
    QTest::keySequence(graph, QKeySequence::Save);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/profile.csv"); }, 5000));
    EXPECT_EQ(first, QDir(QString::fromStdString(DefaultDataDir())).absolutePath());
    const QStringList lines = Lines(folder + "/profile.csv");
    ASSERT_EQ(lines.size(), 1 + kProfileSamples);
    EXPECT_EQ(lines[0].toStdString(), "CCD line [pixel],intensity [counts],threshold [counts]");
    EXPECT_EQ(lines[1].toStdString(), QStringLiteral("%1,%2,%3")
                                          .arg(videoAxisTable[0])
                                          .arg(dataBlockBuffer[0])
                                          .arg(videoThresholdLine[0])
                                          .toStdString());

    // Only a name typed: the picture goes where the data went.
    QString opened;
    AnswerNextFileDialog({}, "profile.png", &opened);
    // The window active again once the dialog has gone, the graph focused.
    PanelWidget(panelMain)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(PanelWidget(panelMain)));
    graph->setFocus();
    QTest::keySequence(graph, QKeySequence::Save);
    const QString png = folder + "/profile.png";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QImage(png).isNull(); }, 5000));
    EXPECT_EQ(opened, QDir(folder).absolutePath());
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    QWidget* legend = lt::platform::GraphLegend(graph);
    ASSERT_NE(legend, nullptr);
    const QImage shown = legend->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.copy(QRect(legend->pos() * graph->devicePixelRatioF(), shown.size())), shown);
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
