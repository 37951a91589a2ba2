// A recording through the real serial stack: the built emulator on a pseudo-terminal,
// the real clock, and the file read back as a table by pandas.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "platform/ui/qt_access.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

// Reads the record file the way a user of pandas would and prints what came out:
// the column names, the row count, whether every column is integer, the header values.
constexpr const char* kReadBack = R"(
import sys
import pandas as pd
path = sys.argv[1]
rows = pd.read_csv(path, sep="\t", skiprows=6, encoding="latin-1")
header = pd.read_csv(path, sep="\t", nrows=6, header=None, index_col=0, encoding="latin-1")[1]
print("|".join(rows.columns))
print(len(rows))
print(all(str(t).startswith("int") for t in rows.dtypes))
print(header["Number of Samples:"], header["Time-Increment[s]:"], header["Slope-Value [\xb5m/pixel]:"])
)";

std::string RunPython(const std::string& script, const std::string& arg) {
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", QString::fromStdString(script), QString::fromStdString(arg)});
    if (!python.waitForFinished(60000)) return "python did not finish";
    return (python.readAllStandardOutput() + python.readAllStandardError()).toStdString();
}

class RecorderE2E : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        emulator_.start(LT_BINARY_DIR "/lt_emulator", {"--pty", "--model", "standard"});
        ASSERT_TRUE(emulator_.waitForReadyRead(5000));
        const QString line = QString::fromUtf8(emulator_.readLine()).trimmed();
        ASSERT_TRUE(line.startsWith("PTY ")) << line.toStdString();
        device_ = line.mid(4).toStdString();
    }
    void TearDown() override {
        RecorderTest::TearDown();
        emulator_.terminate();
        emulator_.waitForFinished(3000);
    }

    QProcess emulator_;
    std::string device_;
};

TEST_F(RecorderE2E, ARecordingOverAPseudoTerminalOpensInPandas) {
    UseRealClock();
    ASSERT_TRUE(LoadAllPanels());
    InitGlobals();
    recordFilePath = RecordFile();
    SetComDevice(connection.comPort, device_);
    ASSERT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0) << statusText;
    SetSampling(0, 0.05, 10);

    // Through the button, as the user starts it: the panel's callback name must resolve.
    QTest::mouseClick(CtrlWidget(panelRecorder, RECORDER_CBTNStartRecord), Qt::LeftButton);

    ASSERT_EQ(stopRequest, kRecordCompleted) << StatusLine();
    EXPECT_EQ(SamplesTaken(), 10);
    EXPECT_EQ(RunPython(kReadBack, RecordFile()),
              "M-VALUE|E-LEFT|E-RIGHT|EDGES|M-VAL[\xC2\xB5m]\n10\nTrue\n10 0.05 1\n");
}

}  // namespace
}  // namespace lt::testing
