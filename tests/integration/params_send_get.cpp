// SEND and GET to and from the sensor's RAM and EEPROM and parameter files, and the
// target radio buttons.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "connect/handshake.h"
#include "link/com232.h"
#include "link/identification.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;
namespace fs = std::filesystem;

namespace {

// The tests press SEND and GET through their button callbacks, against a simulated sensor on the
// serial line or parameter files in the temp directory. A test picks the target (1 RAM, 2 EEPROM,
// 3 file), queues the answers to the popups it expects, calls Send or Get, and then looks at the
// status line, the popup log, the frames the sensor took, the panel controls and `parameterSet`.
// Answers must be queued before the call, because the dialogs come up inside it. Each test starts
// with a connected, identified sensor.
class SendGet : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ConnectAndIdentify(connection.comPort);  // a standard sensor: sensor class 1
        // Both logs are emptied after connecting, so frame and popup counts in a test start from
        // what the test itself does.
        TakeSensorFrames();
        ClearPopups();
    }

    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    static void Send() { CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT); }
    static void Get() { CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT); }

    // Same order as the target numbers: RAM, EEPROM, file.
    static std::vector<int> Radios() {
        return {CtrlInt(panelMain, MAIN_RBTRam), CtrlInt(panelMain, MAIN_RBTEeprom),
                CtrlInt(panelMain, MAIN_RBTFile)};
    }

    // Binary mode keeps the line ends as they are on disk, so two reads can be compared byte for
    // byte. A file that cannot be opened gives an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before GET opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string FilePath(const char* name) { return (fs::path(TempDir()) / name).string(); }
};

TEST_F(SendGet, RadioGroupAlwaysKeepsOneTarget) {
    struct Click {
        int control;
        int target;
        std::vector<int> radios;
    };
    // Each row starts from the state the row before it left. Clicking the EEPROM or file button
    // while it is on turns it off and falls back to RAM, as the second file click shows; clicking
    // RAM while it is on leaves it on.
    const Click clicks[] = {
        {MAIN_RBTEeprom, 2, {0, 1, 0}}, {MAIN_RBTFile, 3, {0, 0, 1}},
        {MAIN_RBTFile, 1, {1, 0, 0}},   {MAIN_RBTRam, 1, {1, 0, 0}},
        {MAIN_RBTEeprom, 2, {0, 1, 0}}, {MAIN_RBTRam, 1, {1, 0, 0}},
        {MAIN_RBTEeprom, 2, {0, 1, 0}}, {MAIN_RBTEeprom, 1, {1, 0, 0}},
    };
    for (const Click& c : clicks) {
        QTest::mouseClick(CtrlWidget(panelMain, c.control), Qt::LeftButton);
        EXPECT_EQ(transferTarget, c.target);
        EXPECT_EQ(Radios(), c.radios);
    }
}

TEST_F(SendGet, SendToRamAndEeprom) {
    for (uint16_t target : {1, 2}) {
        SCOPED_TRACE(target);
        SelectTransferTarget(target);
        // The values differ per target, 701 for RAM and 702 for EEPROM, so a value left from the
        // first pass cannot pass for the second.
        SetCtrlVal(panelPara2, PARA2_NEDITTeach, 700 + target);
        SetCtrlVal(panelPara2, PARA2_NUMTriggThreshold, 300 + target);
        Send();
        const auto frames = Sensor().receivedFrames();
        ASSERT_EQ(frames.size(), 2u);
        // Byte 3 of a frame is the command: 1 writes RAM, 3 writes EEPROM. Byte 5 is the block
        // number, so block 0 must go out before block 1.
        const int command = target == 1 ? 1 : 3;
        EXPECT_EQ(frames[0].bytes[3], command);
        EXPECT_EQ(frames[0].bytes[5], 0);
        EXPECT_EQ(frames[1].bytes[3], command);
        EXPECT_EQ(frames[1].bytes[5], 1);
        EXPECT_GE(frames[1].time - frames[0].time, 0.1);
        const auto& block0 = target == 1 ? Sensor().ram(0) : Sensor().eeprom(0);
        const auto& block1 = target == 1 ? Sensor().ram(1) : Sensor().eeprom(1);
        EXPECT_EQ(block0[para0::kTeachValue], 700 + target);
        EXPECT_EQ(block1[para1::kTriggerThreshold], 300 + target);
        EXPECT_EQ(StatusLine(), "Transmission successful - Line Ok!");
        // `receivedFrames` only looks at the log. Without taking the frames here, the second pass
        // would count four instead of two.
        TakeSensorFrames();
    }
}

TEST_F(SendGet, SendGoesOnWithPara1AfterATimeOut) {
    SimulatedSensorLine().faults().silent = true;
    Send();
    // Two frames although nothing was answered: the time-out on the first block does not keep the
    // second from being sent.
    EXPECT_EQ(TakeSensorFrames().size(), 2u);
    EXPECT_EQ(StatusLine(), "Timeout-RS-232...");
    EXPECT_EQ(PopupStatus(), "Timeout-RS-232...");
}

TEST_F(SendGet, SendDuringRunLetsRunGoOn) {
    stopRequest = 0;
    Send();
    // SEND leaves `replyFlag` at 8 while `stopRequest` is 0, and at 1 once `stopRequest` is set.
    EXPECT_EQ(replyFlag, 8);
    stopRequest = 1;
    Send();
    EXPECT_EQ(replyFlag, 1);
}

TEST_F(SendGet, GetFromRamAndEeprom) {
    // The values go straight into the simulated memories, not through SEND, so the panel can only
    // have them from GET. 1111 and 2222 tell RAM from EEPROM.
    Sensor().ram(0)[para0::kTeachValue] = 1111;
    Sensor().eeprom(0)[para0::kTeachValue] = 2222;
    Sensor().eeprom(1)[para1::kTriggerThreshold] = 333;
    for (auto [target, teach] : {std::pair{1, 1111}, std::pair{2, 2222}}) {
        SelectTransferTarget(static_cast<uint16_t>(target));
        Get();
        const auto frames = TakeSensorFrames();
        ASSERT_EQ(frames.size(), 2u);
        // The read commands lie next to the write ones: 2 reads RAM, 4 reads EEPROM.
        EXPECT_EQ(FrameCommand(frames[0]), target == 1 ? 2 : 4);
        EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), teach);
        EXPECT_EQ(StatusLine(), "Parameter-frame received! - Line Ok!");
    }
    // EEPROM was read last, and 333 was put into its block 1 only, so this also shows that GET
    // brings the second block to the panel.
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NUMTriggThreshold), 333);
}

TEST_F(SendGet, SendToFile) {
    SelectTransferTarget(3);
    const std::string path = FilePath("T-VEK-PARA.ini");
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 640);

    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, path});
    Send();
    EXPECT_EQ(StatusLine(), "Parameter saved to file!");
    ASSERT_EQ(PopupLog().size(), 1u) << "a new file needs no confirmation";
    EXPECT_EQ(PopupLog()[0].kind, "file");
    EXPECT_EQ(PopupLog()[0].title, "T-VEK-LT-Series Parameter File");
    EXPECT_EQ(PopupLog()[0].text, "T-VEK-PARA.ini");
    const std::string written = ReadFile(path);
    EXPECT_NE(written.find("[PARA0]"), std::string::npos);
    EXPECT_NE(written.find("Teach-Value = 640"), std::string::npos);
    EXPECT_TRUE(TakeSensorFrames().empty());

    // Overwriting asks first; no leaves the file as it was.
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 650);
    ClearPopups();
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
    // An answer of 0 to the confirmation means no, 1 means yes. Answers are used in the order
    // queued: file dialog first, then the question.
    QueuePopupAnswer({0, ""});
    Send();
    EXPECT_EQ(StatusLine(), "Parameter not saved to file!");
    ASSERT_EQ(PopupLog().size(), 2u);
    EXPECT_EQ(PopupLog()[1].kind, "confirm");
    EXPECT_EQ(PopupLog()[1].title, "ATTENTION!");
    EXPECT_EQ(PopupLog()[1].text, "Parameter-File already exists - overwrite ?");
    // `written` still holds the text saved with 640, so nothing of the 650 may have reached the
    // file.
    EXPECT_EQ(ReadFile(path), written);

    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
    QueuePopupAnswer({1, ""});
    Send();
    EXPECT_EQ(StatusLine(), "Parameter saved to file!");
    EXPECT_NE(ReadFile(path).find("Teach-Value = 650"), std::string::npos);
}

TEST_F(SendGet, SendToFileCancelledOrFailing) {
    SelectTransferTarget(3);
    // A known text is set first, so the check proves that a cancelled dialog leaves the status
    // line untouched.
    SetStatus("Line Ok!");
    QueuePopupAnswer({VAL_NO_FILE_SELECTED, ""});
    Send();
    EXPECT_EQ(StatusLine(), "Line Ok!") << "a cancelled dialog is no failure";

    // The directory does not exist, so the file cannot be created; SEND must not create the
    // directory for it either.
    const std::string missingDir = FilePath("no-such-dir/T-VEK-PARA.ini");
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, missingDir});
    Send();
    EXPECT_EQ(StatusLine(), "Parameter saving to file failed!");
    EXPECT_FALSE(fs::exists(missingDir));

    // An existing target that cannot be replaced stays as it was.
    const std::string blocked = FilePath("blocked.ini");
    // A directory with something in it stands where the file should go, so neither writing nor
    // replacing can succeed even though the user says yes.
    fs::create_directory(blocked);
    WriteFile(blocked + "/inside", "kept");
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, blocked});
    QueuePopupAnswer({1, ""});
    Send();
    EXPECT_EQ(StatusLine(), "Parameter saving to file failed!");
    EXPECT_EQ(ReadFile(blocked + "/inside"), "kept");
}

TEST_F(SendGet, GetFromFile) {
    SelectTransferTarget(3);
    const std::string path = FilePath("in.ini");
    // Section and key are in another case than SEND writes them, and the lines end in a bare line
    // feed; GET must find the value all the same.
    WriteFile(path, "[para0]\nTEACH-VALUE = 300\nPower = 1500\n");
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
    Get();
    EXPECT_EQ(PopupLog()[0].title, "T-VEK-LT-Series-Parameter-File");
    EXPECT_EQ(StatusLine(), "Parameter read from file!");
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 300);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), 500) << "clamped when shown";
    EXPECT_TRUE(TakeSensorFrames().empty());

    // A full copy, so the comparison below notices a failed GET that has already changed part of
    // block 0.
    const ParameterSet before = parameterSet;
    QueuePopupAnswer({VAL_NO_FILE_SELECTED, ""});
    Get();
    EXPECT_EQ(StatusLine(), "Parameter read from file!") << "a cancelled dialog says nothing";
    // This file was never created: the dialog reports an existing file, but opening it fails.
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, FilePath("vanished.ini")});
    Get();
    EXPECT_EQ(StatusLine(), "Parameter not read from file!");
    EXPECT_EQ(parameterSet.std0, before.std0);
}

// A file without a single parameter of the sensor is no parameter file of it: GET says it
// was not read, and a message says why, instead of "read" with nothing changed.
TEST_F(SendGet, GetFromAFileHoldingNoParametersSaysWhy) {
    SelectTransferTarget(3);
    const ParameterSet before = parameterSet;
    // An empty file, a section whose name merely begins like PARA0 and holds a key that PARA0
    // knows, and control bytes around an equals sign. The second shows that section names must
    // match as a whole.
    for (const char* text : {"", "[PARA0-CL]\nTeach-Value = 300\n", "\x01\x02=\x03"}) {
        ClearPopups();
        const std::string path = FilePath("nothing.ini");
        WriteFile(path, text);
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        Get();
        EXPECT_EQ(StatusLine(), "Parameter not read from file!");
        ASSERT_EQ(PopupLog().size(), 2u);
        EXPECT_EQ(PopupLog()[1].kind, "message");
        EXPECT_NE(PopupLog()[1].text.find("holds no parameters of this sensor"), std::string::npos);
        EXPECT_EQ(parameterSet.std0, before.std0);
    }
}

TEST_F(SendGet, TheSettingsFileIsNeverSavedAsAParameterFile) {
    SelectTransferTarget(3);
    // The second spelling shows that the name is compared without regard to case.
    for (const char* name : {"LT-Zazir.ini", "lt-zazir.INI"}) {
        SCOPED_TRACE(name);
        const std::string path = FilePath(name);
        WriteFile(path, "[CONNECTION]\nCOM Port = 4\n");
        ClearPopups();
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        // The queued yes shows that the refusal does not depend on the user's answer: a message
        // comes up in place of the overwrite question.
        QueuePopupAnswer({1, ""});
        Send();
        EXPECT_EQ(StatusLine(), "Parameter not saved to file!");
        EXPECT_EQ(ReadFile(path), "[CONNECTION]\nCOM Port = 4\n");
        ASSERT_EQ(PopupLog().size(), 2u);
        EXPECT_EQ(PopupLog()[1].kind, "message");
        EXPECT_NE(PopupLog()[1].text.find("settings file"), std::string::npos);
    }
}

TEST_F(SendGet, FilesWithoutAnIdentifiedSensor) {
    // Takes back the identification that SetUp made.
    sensorClass = 0;
    sensorInfo = {};
    SelectTransferTarget(3);
    const std::string path = FilePath("none.ini");
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, path});
    Send();
    // A file without blocks would be no parameter file: no dialog, no file.
    EXPECT_EQ(StatusLine(), "Parameter not saved to file! - no sensor identified");
    EXPECT_TRUE(PopupLog().empty());
    EXPECT_FALSE(fs::exists(path));

    WriteFile(path, "[PARA0]\nTeach-Value = 300\n");
    const uint16_t teach = parameterSet.std0[para0::kTeachValue];
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
    Get();
    // The file holds a valid section and value, yet without an identified sensor GET must leave
    // the parameter set alone.
    EXPECT_EQ(parameterSet.std0[para0::kTeachValue], teach);
}

}  // namespace
