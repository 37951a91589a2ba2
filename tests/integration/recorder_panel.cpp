// The Recorder panel around a recording: the file choice, the overwrite question, files
// that cannot be written, the RS-232 mode, the duration preview and the service entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "params/parameter_set.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

// Calls the Recorder panel's callbacks directly and checks what they leave on the panel, in
// recordFilePath and on disk. Popups are answered in advance: a test queues its answers in the
// order the program will ask, runs the callback, and then reads the questions from PopupLog. Each
// test starts with recordFilePath pointing to RECORD.DAT in its temporary directory. Whether a
// recording ran is judged by the sample commands the simulated sensor received.
class RecorderPanel : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Start();
    }

    static void ChooseFile() {
        CC_PICBTNrecfile(panelRecorder, RECORDER_PICBTNrecfile, EVENT_COMMIT);
    }
    static std::string FileBox() { return Text(panelRecorder, RECORDER_RecordFileBox); }
};

TEST_F(RecorderPanel, ChoosingTheFileAsksBeforeDeletingAnExistingOne) {
    const std::string chosen = TempDir() + "/series.dat";

    // A new file: taken and shown.
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, chosen});
    ChooseFile();
    ASSERT_FALSE(PopupLog().empty());
    EXPECT_EQ(PopupLog().back().title, "T-VEK-Series Recorder-File:");
    EXPECT_EQ(PopupLog().back().text, "RECORD.DAT");
    EXPECT_EQ(recordFilePath, chosen);
    EXPECT_EQ(FileBox(), chosen);

    // An existing file, overwrite declined: the path is taken, the file stays, the box
    // keeps what it showed.
    const std::string other = TempDir() + "/other.dat";
    WriteBytes(other, "keep");
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, other});
    // Answers are used up in the order queued: the file dialog takes the first, the overwrite
    // question the second, where 0 declines and 1 accepts.
    QueuePopupAnswer({0, ""});
    ChooseFile();
    EXPECT_EQ(PopupLog().back().text, "Output-File already exist! - Overwrite ?");
    EXPECT_EQ(recordFilePath, other);
    EXPECT_EQ(ReadBytes(other), "keep");
    EXPECT_EQ(FileBox(), chosen);

    // Overwrite accepted: deleted and shown.
    QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, other});
    QueuePopupAnswer({1, ""});
    ChooseFile();
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(FileBox(), other);

    // Cancelled: nothing changes.
    QueuePopupAnswer({VAL_NO_FILE_SELECTED, ""});
    ChooseFile();
    EXPECT_EQ(recordFilePath, other);
}

TEST_F(RecorderPanel, AFileThatCannotBeWrittenIsRefusedWhenChosen) {
    const std::string before = recordFilePath;
    const std::string refused = TempDir() + "/no-such-folder/run.dat";
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, refused});
    ChooseFile();
    ASSERT_FALSE(PopupLog().empty());
    EXPECT_EQ(PopupLog().back().kind, "message");
    EXPECT_NE(PopupLog().back().text.find("write-protected"), std::string::npos);
    // A refused file leaves the old path in place, unlike a declined overwrite, which still takes
    // the new path.
    EXPECT_EQ(recordFilePath, before);
}

TEST_F(RecorderPanel, ALongPathKeepsItsFileNameInView) {
    const std::string deep = TempDir() + "/" + std::string(120, 'd') + "/last-run.dat";
    // The folder must exist, or the choice would be refused as unwritable and the long path would
    // never reach the box.
    std::filesystem::create_directories(std::filesystem::path(deep).parent_path());
    QueuePopupAnswer({VAL_NEW_FILE_SELECTED, deep});
    ChooseFile();
    EXPECT_EQ(recordFilePath, deep);
    const std::string shown = FileBox();
    EXPECT_LT(shown.size(), deep.size());
    // 12 is the length of "last-run.dat". Only the end is compared, which leaves open how the
    // front of the path is shortened.
    EXPECT_EQ(shown.substr(shown.size() - 12), "last-run.dat");
    std::string tooltip;
    GetCtrlAttribute(panelRecorder, RECORDER_RecordFileBox, ATTR_TOOLTIP_TEXT, &tooltip);
    EXPECT_EQ(tooltip, deep);
}

TEST_F(RecorderPanel, DecliningTheOverwriteAtStartLeavesFileAndPanelUntouched) {
    WriteBytes(RecordFile(), "earlier recording");
    const std::string boxBefore = RecorderStatus();
    SetSampling(0, 0.1, 3);
    QueuePopupAnswer({0, ""});

    PressStart();

    ASSERT_FALSE(PopupLog().empty());
    EXPECT_EQ(PopupLog().back().title, "ATTENTION !");
    EXPECT_EQ(PopupLog().back().text, "File already exist - overwrite ?");
    EXPECT_EQ(ReadBytes(RecordFile()), "earlier recording");
    EXPECT_EQ(RecorderStatus(), boxBefore);
    EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
    // Nothing empties this frame list between the two starts, so the zero here is what lets the 3
    // at the end be credited to the accepted recording.
    EXPECT_TRUE(FramesOf(CMD_RECORDER_SAMPLE).empty());

    // Accepted: the old file is replaced by the new recording.
    QueuePopupAnswer({1, ""});
    // The recording has run to its end when this returns, which is why file and frames can be
    // checked at once without waiting.
    PressStart();
    const std::string file = ReadBytes(RecordFile());
    EXPECT_EQ(file.rfind("Date:\t", 0), 0u);
    EXPECT_EQ(file.find("earlier"), std::string::npos);
    EXPECT_EQ(FramesOf(CMD_RECORDER_SAMPLE).size(), 3u);
}

// A path that cannot take a file is refused before anything starts.
TEST_F(RecorderPanel, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
    WriteBytes(TempDir() + "/plain-file", "x");
    // None of these relies on permission bits, which would not stop a test run as root. The last
    // one needs a system with /proc.
    const std::string paths[] = {
        TempDir() + "/no-such-folder/RECORD.DAT",  // the folder does not exist
        TempDir() + "/plain-file/RECORD.DAT",      // a file where the folder should be
        "/proc/RECORD.DAT",                        // a read-only file system
    };
    SetSampling(0, 0.1, 3);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The log and the status line are cleared in each round; otherwise the popup count would
        // grow and an old status text could satisfy the check below.
        ClearPopups();
        // Set directly, because the file dialog would already refuse such a path and the check
        // made at Start would not be reached.
        recordFilePath = path;
        SetStatus("");

        PressStart();

        // Exactly one popup, the refusal: the overwrite question is not asked for a path that
        // cannot be written.
        ASSERT_EQ(PopupLog().size(), 1u);
        EXPECT_EQ(PopupLog()[0].kind, "message");
        EXPECT_NE(PopupLog()[0].text.find(path), std::string::npos);
        EXPECT_NE(PopupLog()[0].text.find("does not exist or is write-protected"),
                  std::string::npos);
        EXPECT_EQ(StatusLine(), "Data-Recorder error - cannot write the data-file!");
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED), 0);
        EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
        EXPECT_TRUE(FramesOf(CMD_RECORDER_SAMPLE).empty());
    }
}

// settingsDimmed covers the increment and the sample count; othersDimmed covers the start button,
// file box, file button and sample counter. Mode 0 dims neither group, mode 1 only the first, mode
// 2 both.
struct ModeCase {
    int mode;
    int settingsDimmed;
    int othersDimmed;
    int triggerMode;  // shown on the Para2 trigger-mode ring
};

class Rs232ModeRing : public RecorderPanel, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Rs232ModeRing, AdaptsThePanel) {
    const ModeCase c = GetParam();
    // The stored mode (2) and the ring (0) start out different, so the result tells where it came
    // from: 2 was taken from the parameter set, 1 was put there by mode 1, and 0 would mean the
    // callback left the ring alone.
    parameterSet.std0[para0::kTriggerMode] = 2;
    SetCtrlVal(panelPara2, PARA2_DROPtrigmode, 0);
    SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, c.mode);

    CC_DROPrs232mode(panelRecorder, RECORDER_DROPrs232mode, EVENT_COMMIT);

    for (int control : {RECORDER_TimeIncrementSetting, RECORDER_SampleCountSetting})
        EXPECT_EQ(Attr(panelRecorder, control, ATTR_DIMMED), c.settingsDimmed) << control;
    for (int control : {RECORDER_CBTNStartRecord, RECORDER_RecordFileBox, RECORDER_PICBTNrecfile,
                        RECORDER_SamplesTakenIndicator})
        EXPECT_EQ(Attr(panelRecorder, control, ATTR_DIMMED), c.othersDimmed) << control;
    EXPECT_EQ(Attr(panelRecorder, RECORDER_PICBTNStopRecord, ATTR_DIMMED), 0)
        << "a recording stays stoppable";
    int trigger = -1;
    GetCtrlVal(panelPara2, PARA2_DROPtrigmode, &trigger);
    EXPECT_EQ(trigger, c.triggerMode);
}

INSTANTIATE_TEST_SUITE_P(RecorderPanel, Rs232ModeRing,
                         ::testing::Values(ModeCase{0, 0, 0, 2}, ModeCase{1, 1, 0, 1},
                                           ModeCase{2, 1, 1, 2}));

TEST_F(RecorderPanel, DurationPreviewShowsCountTimesIncrement) {
    auto duration = [] {
        // -1 cannot be part of a duration, so a control that was not read shows up in the
        // comparison.
        int d = -1, h = -1, m = -1, s = -1;
        GetCtrlVal(panelRecorder, RECORDER_DurationDays, &d);
        GetCtrlVal(panelRecorder, RECORDER_DurationHours, &h);
        GetCtrlVal(panelRecorder, RECORDER_DurationMinutes, &m);
        GetCtrlVal(panelRecorder, RECORDER_DurationSeconds, &s);
        return std::vector<int>{d, h, m, s};
    };
    SetSampling(0, 3599.5, 30000);  // 107985000 s: 1249 d 19 h 50 min 0 s
    CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);
    // Worked through: 1249 days are 107913600 s, leaving 71400 s; 19 hours take 68400 s of that,
    // and the remaining 3000 s are 50 minutes.
    EXPECT_EQ(duration(), (std::vector<int>{1249, 19, 50, 0}));

    SetSampling(0, 0.25, 1001);  // 250.25 s, truncated
    CC_NUMsample(panelRecorder, RECORDER_SampleCountSetting, EVENT_VAL_CHANGED);
    EXPECT_EQ(duration(), (std::vector<int>{0, 0, 4, 10}));

    // Out of the preview's range nothing changes.
    SetSampling(0, 0.25, 32000);
    CC_NUMsample(panelRecorder, RECORDER_SampleCountSetting, EVENT_VAL_CHANGED);
    SetSampling(0, 3600.0, 10);
    CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);
    // Each limit is tried with the other value in range. Had the preview been updated, 32000 times
    // 0.25 s would show 2 h 13 min 20 s, and 10 times 3600 s would show 10 h; the old 4 min 10 s
    // shows that both were ignored.
    EXPECT_EQ(duration(), (std::vector<int>{0, 0, 4, 10}));
}

TEST_F(RecorderPanel, TheServiceIncrementOpensTheXFlashWrite) {
    // Hidden and dimmed by hand first, so the checks at the end show a change made by the callback
    // and not a state the panel already had.
    SetCtrlAttribute(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelCalib, CALIB_NUMumSlope, ATTR_DIMMED, 1);
    // Values on both sides of 8146. The second would become 8146 if its fraction were cut off, so
    // the callback has to compare the full value and not a truncated one.
    for (double increment : {8145.0, 8146.5}) {
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, increment);
        CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);
        EXPECT_EQ(Attr(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE), 0) << increment;
    }

    // The exact value, entered through the same control and callback as an ordinary increment,
    // makes the write button visible and usable and also enables the slope field.
    SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, 8146.0);
    CC_NUMinctime(panelRecorder, RECORDER_TimeIncrementSetting, EVENT_VAL_CHANGED);

    EXPECT_EQ(Attr(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attr(panelCalib, CALIB_WriteXFLASH, ATTR_DIMMED), 0);
    EXPECT_EQ(Attr(panelCalib, CALIB_NUMumSlope, ATTR_DIMMED), 0);
}

}  // namespace
}  // namespace lt::testing
