// REPORT... through the real window and Qt's own save dialog on the emulator: the
// commissioning report as HTML and as PDF, with its two pictures, while idle and during
// RUN.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <filesystem>
#include <string>
#include <vector>

#include "display/gui.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pictures of an HTML report, decoded.
std::vector<QImage> Pictures(const QByteArray& html) {
    std::vector<QImage> pictures;
    const QRegularExpression img("<img src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\"");
    for (auto it = img.globalMatch(QString::fromUtf8(html)); it.hasNext();)
        pictures.push_back(
            QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()), "PNG"));
    return pictures;
}

class ReportWindow : public WindowOnEmulator {
  protected:
    // The next save dialog: what it offers lands in *offered (folder and name), then
    // `name` is typed over the name and Return pressed.
    void SaveNextDialogAs(const QString& name, std::string* offered) {
        ShowRealFileDialogs(true);
        When(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [name, offered] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                *offered = QDir(dialog->directory()).filePath(edit->text()).toStdString();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            });
    }

    std::string RecordFolder() {
        const std::string folder = TempDir() + "/records";
        std::filesystem::create_directories(folder);
        recordFilePath = folder + "/RECORD.DAT";
        return folder;
    }
};

TEST_F(ReportWindow, WritesHtmlAndPdfWithBothPictures) {
    StartWindow({});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    const std::string folder = RecordFolder();

    std::string offered;
    SaveNextDialogAs("sensor-1", &offered);
    Click(panelMain, MAIN_BTNReport);
    const std::string date = DateStr();  // MM-DD-YYYY
    EXPECT_EQ(offered, folder + "/T-VEK-LT-80_" + date.substr(6, 4) + "-" + date.substr(0, 2) +
                           "-" + date.substr(3, 2) + ".html");
    EXPECT_EQ(StatusLine(), "Report saved to file! RAM and EEPROM agree.");
    const QByteArray html = Bytes(folder + "/sensor-1.html");
    ASSERT_FALSE(html.isEmpty()) << "a name without extension is saved as HTML";
    EXPECT_TRUE(html.contains("<th>Model code</th><td>80</td>"));
    const std::vector<QImage> pictures = Pictures(html);
    ASSERT_EQ(pictures.size(), 2u);
    for (const QImage& picture : pictures) {
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(1280, 480));
    }
    EXPECT_TRUE(html.contains("<h2>Line graph</h2>"));
    EXPECT_TRUE(html.contains("<h2>Intensity profile</h2>"));

    SaveNextDialogAs("sensor-1.pdf", &offered);
    Click(panelMain, MAIN_BTNReport);
    const QByteArray pdf = Bytes(folder + "/sensor-1.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    CloseCom(connection.comPort);
}

// The report's exchanges come between RUN's: RUN goes on afterwards. The line graph in
// the report is the one RUN draws; RUN is not stopped for a profile.
TEST_F(ReportWindow, RunGoesOnAfterTheReport) {
    StartWindow({});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    const std::string folder = RecordFolder();
    std::string offered;
    uint64_t afterReport = 0;
    When([] { return runCycleCount >= 10; },
         [&] {
             SaveNextDialogAs("during-run", &offered);
             Click(panelMain, MAIN_BTNReport);
             afterReport = runCycleCount;
         });
    When([&] { return afterReport > 0 && runCycleCount >= afterReport + 10; },
         [] { Click(panelMain, MAIN_BTNStop); });
    Click(panelMain, MAIN_BTNRun);
    EXPECT_GE(runCycleCount, afterReport + 10);
    const QByteArray html = Bytes(folder + "/during-run.html");
    EXPECT_EQ(Pictures(html).size(), 1u);
    EXPECT_TRUE(html.contains("No intensity profile was taken: VIDEO shows one."));
    EXPECT_TRUE(html.contains("RAM and EEPROM agree."));
    EXPECT_TRUE(html.contains("<h2>Statistics</h2>")) << "RUN's figures";
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
