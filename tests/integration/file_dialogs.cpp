// The file dialogs as a user meets them: Qt's own dialog, driven with key clicks, not the
// scripted answers. A new record file is made and recorded into; a parameter file typed
// without extension is saved as ".ini" and listed and loaded by GET; the settings file
// is never listed; each kind of file opens where its last one was chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "app/recording_open.h"
#include "connect/handshake.h"
#include "link/identification.h"
#include "params/parameter_frames.h"
#include "params/send_get.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

// Walks the application's top-level windows and returns the first visible QFileDialog, or null
// when none is up. Checking isVisible keeps a dialog that exists but is hidden from being taken
// for the one the user sees. OnFileDialog uses the null result as its "not yet" answer.
QFileDialog* OpenFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The names the dialog lists once its folder has been read.
QStringList ListedNames(QFileDialog* dialog, const QString& awaited) {
    // Looked up by the object name Qt gives the list inside its own widget dialog, so this finds
    // nothing in a dialog built differently.
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    if (!view) return {};
    auto names = [view] {
        QStringList list;
        // The view shows one folder of a file system tree. Rows are counted below its root index,
        // as counting from the model's top would give other entries.
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            list << view->model()->index(row, 0, root).data().toString();
        return list;
    };
    // Qt reads the folder in the background, so the list may still be empty when the dialog opens.
    // Waits up to 5000 ms for the awaited name. On a timeout the result is an empty list, which
    // the caller must tell apart from a list that merely lacks a name.
    if (!QTest::qWaitFor([&] { return names().contains(awaited); }, 5000)) return {};
    return names();
}

void TypeAndAccept(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, name);
    // Return in the name field accepts the dialog, which lets the callback that opened it go on.
    QTest::keyClick(edit, Qt::Key_Return);
}

class RealFileDialogs : public RecorderTest {
  protected:
    // The program is started and the sensor identified first, while dialogs still take scripted
    // answers. Real dialogs are switched on last.
    void SetUp() override {
        RecorderTest::SetUp();
        Start();
        ConnectAndIdentify(connection.comPort);
        ShowRealFileDialogs(true);
    }
    void TearDown() override {
        // Switched back before the base class tears down, so the setting does not reach tests that
        // expect scripted answers.
        ShowRealFileDialogs(false);
        RecorderTest::TearDown();
    }

    // Runs `user` on the file dialog as soon as it is open.
    void OnFileDialog(std::function<void(QFileDialog*)> user) {
        // Must be called before the callback that opens the dialog, because that callback does not
        // return until the dialog is closed. `user` is captured by value since this function has
        // returned by the time it runs, while the locals the tests capture by reference are still
        // alive then.
        When([] { return OpenFileDialog() != nullptr; }, [user] { user(OpenFileDialog()); });
    }
};

TEST_F(RealFileDialogs, ANewRecordFileIsMadeAndRecordedInto) {
    QStringList filters;
    QString acceptLabel;
    OnFileDialog([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        acceptLabel = dialog->labelText(QFileDialog::Accept);
        TypeAndAccept(dialog, "newrun");
    });
    CC_PICBTNrecfile(panelRecorder, RECORDER_PICBTNrecfile, EVENT_COMMIT);
    EXPECT_EQ(filters, QStringList{"*.dat (*.dat)"});
    EXPECT_EQ(acceptLabel, "Select");

    // "newrun" was typed without an extension, so ".dat" has to come from the program.
    const std::string expected = TempDir() + "/newrun.dat";
    EXPECT_EQ(recordFilePath, expected);
    std::string tooltip;
    GetCtrlAttribute(panelRecorder, RECORDER_RecordFileBox, ATTR_TOOLTIP_TEXT, &tooltip);
    EXPECT_EQ(tooltip, expected);
    EXPECT_NE(Text(panelRecorder, RECORDER_RecordFileBox).find("newrun.dat"), std::string::npos);

    SetSampling(0, 0.01, 3);
    PressStart();
    EXPECT_EQ(StatusLine(), "Data-Recorder completed successfully!");
    const std::string file = ReadBytes(expected);
    // rfind with start position 0 can match at the very beginning alone, so this is a "starts
    // with" test.
    EXPECT_EQ(file.rfind("Date:\t", 0), 0u);
    // Ten line ends: seven for the head of the file and one for each of the 3 samples asked for in
    // SetSampling.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 7 + 3);
}

TEST_F(RealFileDialogs, AParameterFileWithoutExtensionIsSavedAsIniAndFoundByGet) {
    // The settings file must exist in the same folder, or its absence from the list further down
    // would prove nothing.
    WriteBytes(TempDir() + "/LT-Zazir.ini", "[CONNECTION]\r\nCOM Port = 1\r\n");
    SelectTransferTarget(kTargetFile);
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 654);
    QStringList saveFilters;
    OnFileDialog([&](QFileDialog* dialog) {
        saveFilters = dialog->nameFilters();
        TypeAndAccept(dialog, "mypara");
    });
    CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
    EXPECT_EQ(saveFilters, QStringList{"*.ini (*.ini)"});
    EXPECT_EQ(StatusLine(), "Parameter saved to file!");
    EXPECT_NE(ReadBytes(TempDir() + "/mypara.ini").find("Teach-Value = 654"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(TempDir() + "/mypara"));

    // Overwrites 654 with 100, so the 654 expected at the end can have come from nowhere but the
    // file.
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 100);
    QStringList listed;
    OnFileDialog([&](QFileDialog* dialog) {
        listed = ListedNames(dialog, "mypara.ini");
        TypeAndAccept(dialog, "mypara");
    });
    CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);
    // This check also guards the next one: a list that was never read is empty, and would pass
    // "settings file not listed" by itself.
    EXPECT_TRUE(listed.contains("mypara.ini")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("LT-Zazir.ini", Qt::CaseInsensitive));
    EXPECT_EQ(StatusLine(), "Parameter read from file!");
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 654);
}

// Each kind of file opens where its last one was chosen: record files (the recorder's and
// the statistics' alike) in the folder a record file was last made in, parameter files
// where they always open until one is chosen elsewhere.
TEST_F(RealFileDialogs, EachKindOfFileOpensWhereItsLastOneWasChosen) {
    const QString start = QDir(QString::fromStdString(TempDir())).absolutePath();
    ASSERT_TRUE(QDir(start).mkdir("elsewhere"));
    const QString elsewhere = start + "/elsewhere";
    const auto openedIn = [this](QString* folder, const QString& typed) {
        OnFileDialog([folder, typed](QFileDialog* dialog) {
            *folder = dialog->directory().absolutePath();
            if (typed.isEmpty())
                dialog->reject();
            else
                TypeAndAccept(dialog, typed);
        });
    };
    QString folder;
    openedIn(&folder, "elsewhere/run1");
    CC_PICBTNrecfile(panelRecorder, RECORDER_PICBTNrecfile, EVENT_COMMIT);
    EXPECT_EQ(folder, start) << "the first one where the program saves by default";
    EXPECT_EQ(recordFilePath, (elsewhere + "/run1.dat").toStdString());

    openedIn(&folder, "run2");
    CC_PICBTNrecfile(panelRecorder, RECORDER_PICBTNrecfile, EVENT_COMMIT);
    EXPECT_EQ(folder, elsewhere);
    EXPECT_EQ(recordFilePath, (elsewhere + "/run2.dat").toStdString());
    openedIn(&folder, "");
    CC_BTNOpenRecording(panelStats, STATS_BTNOpenRecording, EVENT_COMMIT);
    EXPECT_EQ(folder, elsewhere) << "the statistics open a record file there too";

    SelectTransferTarget(kTargetFile);
    openedIn(&folder, "");
    CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
    EXPECT_EQ(folder, start) << "parameter files are a kind of their own";
}

}  // namespace
}  // namespace lt::testing
