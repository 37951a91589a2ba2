// SEND after RUN in automatic light power, through the real window on the emulator: the
// Power slider showed the regulated power during RUN, and SEND writes the Power read
// from the sensor, not that reading.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

// Power (word 0) of the last PARA0 written to RAM in the emulator's log ("00 55 00 01 00
// 00 hi lo ..."); -1 when there is none.
int LastPowerWritten(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int power = -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> bytes = line.split(' ');
        if (line.startsWith("00 55 00 01 00 00") && bytes.size() == 36)
            power = bytes[6].toInt(nullptr, 16) * 256 + bytes[7].toInt(nullptr, 16);
    }
    return power;
}

class PowerAfterRun : public WindowOnEmulator {};

TEST_F(PowerAfterRun, SendWritesThePowerReadNotTheLiveOne) {
    QTemporaryDir dir;
    const QString log = dir.filePath("frames.log");
    StartWindow({"--log", log.toStdString()});  // Power 500 in Power-Mode 1
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    Click(panelMain, MAIN_TOGGBTN_Para2);
    ASSERT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), 500);

    int liveDuringRun = 0;
    QTimer::singleShot(1500, [&] {
        liveDuringRun = CtrlInt(panelPara2, PARA2_SLIDEpower);
        Click(panelMain, MAIN_BTNStop);
    });
    Click(panelMain, MAIN_BTNRun);
    ASSERT_NE(liveDuringRun, 500) << "the slider followed the sensor's light power";
    const int shownAfterRun = CtrlInt(panelPara2, PARA2_SLIDEpower);

    Click(panelMain, MAIN_BTNSend);
    EXPECT_EQ(StatusLine(), "Transmission successful - Line Ok!");
    EXPECT_EQ(LastPowerWritten(log), 500);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), shownAfterRun) << "the live display stays";
    CloseCom(connection.comPort);
}

}  // namespace
}  // namespace lt::testing
