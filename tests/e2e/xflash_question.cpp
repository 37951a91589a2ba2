// Writing the X-FLASH erases the sensor's table first, so the window asks in a real
// question box before the first frame: No sends nothing, Yes writes the whole table. The
// window on the emulator through a pseudo-terminal, the service entry typed by keys and
// the file chosen in Qt's own dialog.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <string>

#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

class XFlashQuestion : public WindowOnEmulator {
  protected:
    std::string Log() const { return dir_ + "/frames.log"; }

    // The X-FLASH frames (clear 101, write 102) the sensor has received.
    int XFlashFrames() const {
        QFile log(QString::fromStdString(Log()));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        const QByteArray text = log.readAll();
        return static_cast<int>(text.count("00 55 00 65") + text.count("00 55 00 66"));
    }

    // The service entry as the user opens it: 8146 typed into the time increment (after
    // another value, so that the field sees a change).
    static void OpenServiceEntry() {
        Click(panelMain, MAIN_TOGGBTN_Recorder);
        QWidget* increment = CtrlWidget(panelRecorder, RECORDER_TimeIncrementSetting);
        increment->setFocus();
        for (const char* value : {"1", "8146"}) {
            QTest::keyClick(increment, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(increment, value);
            QTest::keyClick(increment, Qt::Key_Return);
        }
        Click(panelMain, MAIN_TOGGBTN_Calib);
    }

    // A table file of the model-400 length (1024 values) in the test's folder.
    void WriteTable() const {
        QFile table(QString::fromStdString(dir_ + "/XF-LINEAR.DAT"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1024; ++i) table.write(QByteArray::number(5 * i) + "\r\n");
    }

    // The next file dialog goes to the test's folder, as the user would browse there, and
    // gets the table's name typed, then Return.
    void ChooseTableInNextFileDialog() {
        ShowRealFileDialogs(true);
        const QString folder = QString::fromStdString(dir_);
        When(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [folder] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                dialog->setDirectory(folder);
                auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, "XF-LINEAR.DAT");
                QTest::keyClick(edit, Qt::Key_Return);
            });
    }

    std::string dir_ = TempDir();
};

TEST_F(XFlashQuestion, NoSendsNothingAndYesWritesTheTable) {
    // Model 400 has half a table: the whole write stays short.
    StartWindow({"--model", "400", "--log", Log()});
    WriteTable();
    const struct {
        QMessageBox::StandardButton answer;
        int frames;  // 1 clear + 4 pages of 32 frames
        const char* status;
    } cases[] = {
        {QMessageBox::No, 0, ""},
        {QMessageBox::Yes, 1 + 4 * 32, "X-FLASH Data successfully written!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == QMessageBox::Yes ? "yes" : "no");
        OpenServiceEntry();
        ASSERT_TRUE(Shown(panelCalib, CALIB_WriteXFLASH));
        ChooseTableInNextFileDialog();
        std::string question;
        AnswerNextQuestion(c.answer, &question);
        Click(panelCalib, CALIB_WriteXFLASH);

        EXPECT_NE(question.find("erases the linearisation table the sensor holds"),
                  std::string::npos)
            << question;
        EXPECT_EQ(XFlashFrames(), c.frames);
        if (*c.status) {
            EXPECT_EQ(StatusLine(), c.status);
        }
        // Either way the service entry closes again.
        EXPECT_FALSE(Shown(panelCalib, CALIB_WriteXFLASH));
        EXPECT_TRUE(Dimmed(panelCalib, CALIB_NUMumSlope));
    }
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
